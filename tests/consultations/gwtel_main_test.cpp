// The consultation desk driven by its control names and keys over a
// temporary data folder with a set clock: the automatic customer, the
// duplicate-number check, the customer update, the caller entry and the
// delete; GWT.DBF and GWM.DBF read back by python3-dbfread.
#include "consultations/gwtel_main.h"

#include "core/clock.h"
#include "core/text_routines.h"
#include "data/tables_service.h"
#include "foundation/txedit.h"
#include "consultations/gwmscan2.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

// Adds typing into controls by name and a scripted customer lookup to the desk fixture. A name has
// to be that of a TxEdit on the open form, so open() comes before edit(), set() and
// newReception().
class GwTelMain : public ConsultDeskFixture {
protected:
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    void set(const char *name, const QString &text) { edit(name)->SetText(text); }
    // F2 with the lookup answered "new customer" for a typed text.
    void newReception(const QString &typed, int kind = TFormGWMScan2::ByName)
    {
        // The answer is queued before F2 because the lookup runs while the key press is handled;
        // press() comes back only once the dialog has its result.
        prompts.answerDialog([typed, kind](QDialog *d) {
            auto *scan = qobject_cast<TFormGWMScan2 *>(d);
            // The kind is also the number at the end of the radio button's name, so the scope
            // constants and the control names have to stay in step.
            scan->findChild<QRadioButton *>(QStringLiteral("RadioButtonScope%1").arg(kind))->setChecked(true);
            scan->findChild<TxEdit *>(QStringLiteral("xEditSeek"))->SetText(typed);
            scan->search();
            scan->chooseNew();
            return int(scan->result());
        });
        press(Qt::Key_F2);
    }
    void writeSettings(bool autoCustomer)
    {
        // Only the one setting is changed; the rest keep the values a new GwTelSettings starts
        // with. Call this before open(), so that the desk finds the stored value whenever it reads
        // it.
        GwTelSettings s;
        s.autoCustomer = autoCustomer;
        s.write();
    }
};

} // namespace

TEST_F(GwTelMain, NewReceptionCreatesTheCustomerAndSavesWithItsCode)
{
    open();
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    newReception(QStringLiteral("홍길동"));
    EXPECT_EQ(caption(), QStringLiteral("자료입력"));
    // The caller popup is off while an entry is being typed and on again once it is saved, which
    // is checked after F12 below.
    EXPECT_FALSE(session().cidPopupEnabled());
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("홍길동"));
    // Date and time come from the fixture's clock, 2026-03-09 14:25:31; the time is cut to
    // minutes, hence 14:25.
    EXPECT_EQ(edit("xEdit07")->Text(), QStringLiteral("2026.03.09"));
    EXPECT_EQ(edit("xEdit50")->Text(), QStringLiteral("14:25"));
    set("xEdit12", QStringLiteral("010-1234-5678"));
    set("xEdit32", QStringLiteral(" 서울시 중구 "));
    set("xEdit51", QStringLiteral("  김상담"));
    press(Qt::Key_F12);
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    EXPECT_TRUE(session().cidPopupEnabled());

    // The first automatic customer gets number 1, stored right-aligned behind blanks. The padding
    // is part of the code, so comparisons have to include it.
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    EXPECT_EQ(field(gwm, 0, "GWM05"), QStringLiteral("         1"));
    EXPECT_EQ(field(gwm, 0, "GWM01"), QStringLiteral("홍길동"));
    EXPECT_EQ(field(gwm, 0, "GWM07"), QStringLiteral("2026.03.09"));
    EXPECT_EQ(field(gwm, 0, "GWM12"), QStringLiteral("010-1234-5678"));
    // The search keys are derived from the number as typed: 010-1234-5678 loses its hyphens for
    // CID12, and the last four digits, 5678, go to CID12N.
    EXPECT_EQ(field(gwm, 0, "CID12"), QStringLiteral("01012345678"));
    EXPECT_EQ(field(gwm, 0, "CID12N"), QStringLiteral("5678"));
    EXPECT_EQ(field(gwm, 0, "GWM22"), QStringLiteral("서울시 중구"));
    EXPECT_EQ(field(gwm, 0, "GWM39"), QStringLiteral("1"));
    // GWM65 joins the digits of the customer's numbers into one text. With only the mobile filled
    // it equals CID12; after the edit below it becomes 01012345678 followed by 025551234.
    EXPECT_EQ(field(gwm, 0, "GWM65"), QStringLiteral("01012345678"));
    EXPECT_EQ(field(gwm, 0, "GWM66"), QStringLiteral("서울시 중구"));
    EXPECT_EQ(field(gwm, 0, "GWM70"), QStringLiteral("2026.03.09"));

    const QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    ASSERT_EQ(gwt.size(), 1);
    // The reception points to its customer by the same padded code as GWM05, so both tables have
    // to be written with one value.
    EXPECT_EQ(field(gwt, 0, "GWT05"), QStringLiteral("         1"));
    EXPECT_EQ(field(gwt, 0, "GWT51"), QStringLiteral("김상담"));
    EXPECT_EQ(field(gwt, 0, "GWT41"), QStringLiteral("처리대기"));
    EXPECT_EQ(field(gwt, 0, "GWT12"), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(field(gwt, 0, "CID12N"), QStringLiteral("5678"));
    // The test never types into the requested date; the entry filled in today's date by itself.
    EXPECT_EQ(field(gwt, 0, "GWT52"), QStringLiteral("2026.03.09"));

    // Editing rewrites the customer's fields and search keys.
    press(Qt::Key_F3);
    EXPECT_EQ(caption(), QStringLiteral("자료수정"));
    set("xEdit01", QStringLiteral("홍길순"));
    set("xEdit34", QStringLiteral("02-555-1234"));
    press(Qt::Key_F12);
    const QJsonArray edited = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(field(edited, 0, "GWM01"), QStringLiteral("홍길순"));
    // The number typed into xEdit34 reaches the customer as GWM27, with a blank in front of the
    // two-digit area code. The search keys drop that blank along with the hyphens.
    EXPECT_EQ(field(edited, 0, "GWM27"), QStringLiteral(" 02-555-1234"));
    EXPECT_EQ(field(edited, 0, "CID27N"), QStringLiteral("1234"));
    EXPECT_EQ(field(edited, 0, "GWM65"), QStringLiteral("01012345678025551234"));
    // The edit rewrites the reception in place; a second row here would mean that F12 had appended
    // instead.
    EXPECT_EQ(records(QStringLiteral("GWT.DBF")).size(), 1);
    // The consultant is remembered for the next reception.
    newReception(QStringLiteral("새고객"));
    // The remembered name is the trimmed one, although it was typed with two leading blanks.
    EXPECT_EQ(edit("xEdit51")->Text(), QStringLiteral("김상담"));
    press(Qt::Key_Escape);
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
}

TEST_F(GwTelMain, WithoutAutomaticCustomerTheCustomerTableIsUntouched)
{
    writeSettings(false);
    QFile before(data + QStringLiteral("GWM.DBF"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The whole file is compared, header included, so even a write that leaves every record the
    // same would show. The bytes are taken before the desk opens its tables.
    const QByteArray bytes = before.readAll();
    before.close();
    open();
    newReception(QStringLiteral("010 9999 8888"), TFormGWMScan2::ByPhone);
    // The number typed with blanks is regrouped with hyphens and put into the mobile, because the
    // lookup was by phone.
    EXPECT_EQ(edit("xEdit12")->Text().trimmed(), QStringLiteral("010-9999-8888"));
    press(Qt::Key_F12);
    QFile after(data + QStringLiteral("GWM.DBF"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    const QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    ASSERT_EQ(gwt.size(), 1);
    // Without a customer there is no code to store, but the reception still gets its own digit key
    // from the mobile.
    EXPECT_EQ(field(gwt, 0, "GWT05"), QString());
    EXPECT_EQ(field(gwt, 0, "CID12"), QStringLiteral("01099998888"));
}

TEST_F(GwTelMain, AKnownMobileIsRefusedAndAMobileOf01SkipsTheCheck)
{
    // The known customer has only digit keys and no formatted number, so the refusal has to come
    // from comparing digits: 010-1234-5678 becomes 01012345678, which equals CID12.
    appendRows(&OpenCustomerTable, {{{"GWM05", "         7"}, {"GWM01", "기존"}, {"CID12", "01012345678"},
                                     {"CID27", "0212345678"}}});
    open();
    newReception(QStringLiteral("중복"));
    set("xEdit12", QStringLiteral("010-1234-5678"));
    press(Qt::Key_F12);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().contains(QStringLiteral("이미 존재하는 고객을 신규로 중복 저장할수 없습니다.")));
    // A refused save leaves the entry open with its text and writes no reception, so the user can
    // correct the number and press F12 again.
    EXPECT_EQ(caption(), QStringLiteral("자료입력"));
    EXPECT_EQ(records(QStringLiteral("GWT.DBF")).size(), 0);

    set("xEdit12", QStringLiteral("01"));
    set("xEdit34", QStringLiteral("02-1234-5678"));
    // 02-1234-5678 has the same digits as the known customer's CID27, yet this save goes through:
    // a mobile holding just 01 skips the duplicate check, and a second customer is created.
    press(Qt::Key_F12);
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    const QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    ASSERT_EQ(gwt.size(), 1);
    EXPECT_EQ(field(gwt, 0, "GWT12"), QStringLiteral("01"));
    // The bare 01 stays in GWT12 as typed but yields no search keys, so a search by digits does
    // not find it.
    EXPECT_EQ(field(gwt, 0, "CID12"), QString());
    EXPECT_EQ(field(gwt, 0, "CID12N"), QString());
    EXPECT_EQ(field(gwt, 0, "CID34"), QStringLiteral("0212345678"));
    EXPECT_EQ(records(QStringLiteral("GWM.DBF")).size(), 2);
}

TEST_F(GwTelMain, CallerEntryShowsPastRecordsFillsTheNumberAndKeepsAnEntryInProgress)
{
    appendRows(&OpenCustomerTable, {{{"GWM05", "         3"}, {"GWM01", "단골"}, {"GWM12", "010-2222-3333"},
                                     {"GWM24", "상회"}}});
    // Two of the three closed receptions belong to customer 3; the one of customer 9 is there to
    // show that the past list is filtered by code.
    appendRows(&OpenConsultArchiveTable, {{{"GWT05", "         3"}, {"GWT07", "2025.01.02"}, {"GWT98", " "}},
                                          {{"GWT05", "         9"}, {"GWT07", "2025.01.03"}},
                                          {{"GWT05", "         3"}, {"GWT07", "2025.02.04"}}});
    open();
    auto *sub = form->findChild<QGroupBox *>(QStringLiteral("GroupBoxSub"));
    auto *past = form->findChild<QTableView *>(QStringLiteral("DBGrid1"));

    // No desk is registered yet, so the request is turned down although the form is already open.
    ASSERT_TRUE(StartConsultationEntryForCaller(QString(), QStringLiteral("01099998888")) == false);
    RegisterConsultationEntryService(form.get());
    EXPECT_TRUE(StartConsultationEntryForCaller(QStringLiteral("         3"), QString()));
    EXPECT_EQ(caption(), QStringLiteral("자료입력"));
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(past->model()->rowCount(), 2);   // a blank number lists no other customer
    // The last of the two past receptions is the current row, not the first.
    EXPECT_EQ(past->currentIndex().row(), 1);
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("단골"));
    // The customer's GWM24 is carried into the notes behind its label.
    EXPECT_EQ(form->findChild<QPlainTextEdit *>(QStringLiteral("Memo88"))->toPlainText(),
              QStringLiteral("직장상호 : 상회"));

    // An entry in progress: No keeps it and nothing starts.
    set("xEdit10", QStringLiteral("주문 문의"));
    prompts.answerNo();
    EXPECT_FALSE(StartConsultationEntryForCaller(QString(), QStringLiteral("0212345678")));
    EXPECT_EQ(edit("xEdit10")->Text(), QStringLiteral("주문 문의"));
    // One question in all: the earlier start on an idle desk asked nothing, and only the entry in
    // progress led to one.
    EXPECT_EQ(prompts.questions().size(), 1);

    prompts.answerYes();
    EXPECT_TRUE(StartConsultationEntryForCaller(QString(), QStringLiteral("0212345678")));
    // A caller known only by number has no customer code, so there are no past receptions to show
    // and their box is hidden.
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(edit("xEdit34")->Text().trimmed(), QStringLiteral("02-1234-5678"));
    // A number beginning with 02 goes to xEdit34 and leaves the mobile at its preset. KeepDigits
    // removes the edit's separators, so only 01 remains to compare; a 010 number, tried next,
    // fills the mobile instead.
    EXPECT_EQ(KeepDigits(edit("xEdit12")->Text()), QStringLiteral("01"));
    EXPECT_EQ(form->currentCode(), QString());
    press(Qt::Key_Escape);

    EXPECT_TRUE(StartConsultationEntryForCaller(QString(), QStringLiteral("01099998888")));
    EXPECT_EQ(edit("xEdit12")->Text().trimmed(), QStringLiteral("010-9999-8888"));
    press(Qt::Key_Escape);

    // Without "ADD" nothing starts.
    RecordForm::setRightChecker([](const QString &code) { return code != QLatin1String("ADD"); });
    EXPECT_FALSE(StartConsultationEntryForCaller(QString(), QStringLiteral("01099998888")));
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    // The registration reaches beyond this test, so it is withdrawn before TearDown destroys the
    // form it points to.
    RegisterConsultationEntryService(nullptr);
}

TEST_F(GwTelMain, DeleteMarksTheRecordAndAsksFirst)
{
    appendRows(&OpenConsultTable, {{{"GWT07", "2026.03.01"}, {"GWT01", "삭제될"}}});
    open();
    prompts.answerNo();
    press(Qt::Key_F4);
    EXPECT_EQ(records(QStringLiteral("GWT.DBF")).size(), 1);
    prompts.answerYes();
    press(Qt::Key_F4);
    EXPECT_EQ(records(QStringLiteral("GWT.DBF")).size(), 0);
    // Passing true brings back the row marked deleted, which the plain call above no longer
    // returns. Its date in GWT07 has been overwritten with the deletion marker.
    const QJsonArray gone = records(QStringLiteral("GWT.DBF"), true);
    ASSERT_EQ(gone.size(), 1);
    EXPECT_EQ(field(gone, 0, "GWT07"), QStringLiteral("<삭제자료>"));
    // Nothing left: edit and delete say so.
    press(Qt::Key_F3);
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("처리할 접수자료가 없습니다. 확인요망"));
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
}

TEST_F(GwTelMain, FitsTheScreen)
{
    open();
    // The check returns a list of problems, so a failure prints what does not fit.
    EXPECT_EQ(ScreenFitProblems(form.get()), QStringList());
}

TEST_F(GwTelMain, LookupConditionsTakeTheTextAsData)
{
    appendRows(&OpenCustomerTable,
               {{{"GWM05", "         1"}, {"GWM01", "팩스"}, {"CID35", "0317775678"}, {"CID35N", "5678"}},
                {{"GWM05", "         2"}, {"GWM01", "휴대"}, {"CID12", "01011115678"}, {"CID12N", "5678"}},
                {{"GWM05", "         3"}, {"GWM01", "자택"}, {"CID34", "5551234"}, {"CID34N", "1234"}},
                {{"GWM05", "         4"}, {"GWM01", "따옴\"표"}, {"GWM24", "(주)가나\"다"}},
                {{"GWM05", "         5"}, {"GWM01", "회원"}, {"GWM19", "A-77"}}});
    DataTable gwm;
    OpenCustomerTable(gwm);
    // Counts the rows matching the condition the lookup dialog would build, without opening the
    // dialog.
    auto count = [&](int kind, const char *text) {
        return gwm.cursor().countMatching(TFormGWMScan2::searchCondition(kind, QString::fromUtf8(text)));
    };
    // Four digits are matched against the last-four keys of several phone fields: customer 1 by
    // CID35N and customer 2 by CID12N.
    EXPECT_EQ(count(TFormGWMScan2::ByPhone, "5678"), 2);
    // Hyphens in the typed text do not matter: 555-1234 is searched as 5551234 and finds CID34 of
    // customer 3.
    EXPECT_EQ(count(TFormGWMScan2::ByPhone, "555-1234"), 1);
    EXPECT_EQ(count(TFormGWMScan2::ByPhone, "1234"), 1);
    EXPECT_EQ(count(TFormGWMScan2::ByName, "따옴\""), 1);
    // This text stands in the middle of customer 4's GWM24, so a search by name also looks there
    // and not only at the beginning. The quote has to be matched as a character and must not end
    // the condition's string.
    EXPECT_EQ(count(TFormGWMScan2::ByName, "나\"다"), 1);
    EXPECT_EQ(count(TFormGWMScan2::ByMember, "A-77"), 1);
    // A percent sign is looked for literally. Taken as a wildcard it would match all five
    // customers.
    EXPECT_EQ(count(TFormGWMScan2::ByName, "%"), 0);
}

TEST_F(GwTelMain, PhonesSelectAfterThePresetWhileEditingAndTheCounterShowsTheView)
{
    appendRows(&OpenConsultTable, {{{"GWT07", "2026.03.01"}, {"GWT01", "대기1"}, {"GWT40", "0"}},
                                   {{"GWT07", "2026.03.02"}, {"GWT01", "대기2"}, {"GWT40", "0"}},
                                   {{"GWT07", "2026.03.03"}, {"GWT01", "완료"}, {"GWT40", "1"}}});
    open();
    auto *counter = form->findChild<QLabel *>(QStringLiteral("StaticTextRec"));
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonWait"))->click();
    // Waiting rows have GWT40 at 0, two of the three; the next button's view shows the one row at
    // 1.
    EXPECT_EQ(counter->text(), QStringLiteral("2"));
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonOrder"))->click();
    EXPECT_EQ(counter->text(), QStringLiteral("1"));

    newReception(QStringLiteral("선택"));
    set("xEdit12", QStringLiteral("010-1234-5678"));
    set("xEdit34", QStringLiteral("02-555-1234"));
    // The second value is where the selection starts. For the mobile it is 2, just after the
    // preset 01, so 0-1234-5678 is selected and typing replaces it while the preset stays.
    for (const auto &[name, from] : {std::pair{"xEdit12", 2}, std::pair{"xEdit34", 4}}) {
        SCOPED_TRACE(name);
        // Focus first goes to another control, so that the phone edit really receives it. Pending
        // events are then run before the check, so a selection made after the focus change is
        // counted too.
        edit("xEdit01")->setFocus();
        edit(name)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(edit(name)->selectionStart(), from);
        EXPECT_EQ(edit(name)->selectedText(), edit(name)->text().mid(from));
    }

    // Notes typed on two lines are stored with CR LF.
    auto *notes = form->findChild<QPlainTextEdit *>(QStringLiteral("Memo88"));
    notes->setPlainText(QStringLiteral("첫 줄\n둘째 줄"));
    press(Qt::Key_F12);
    EXPECT_EQ(caption(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    // The desk is closed before the test opens the same table itself to read the memo.
    form.reset();
    DataTable t;
    OpenConsultTable(t);
    gwdb::Cursor &c = t.cursor();
    c.setOrder(0);
    QString stored;
    // The row is looked up by name because the table also holds the three receptions appended at
    // the start.
    for (bool ok = c.first(); ok; ok = c.next())
        if (cp949::decode(c.text("GWT01")) == QStringLiteral("선택"))
            stored = cp949::decode(c.memo("GWT88"));
    EXPECT_EQ(stored, QStringLiteral("첫 줄\r\n둘째 줄"));
}

TEST_F(GwTelMain, DoneOnASavedReceptionStoresTodayForItsEmptyProcessingDate)
{
    // Saved through the desk, the empty processing date is the empty date
    // edit's text, which the table gives back right-trimmed.
    open();
    newReception(QStringLiteral("처리"));
    press(Qt::Key_F12);
    ASSERT_EQ(caption(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    QString shownDate;
    // The date is read before any key is sent, so it is what the dialog proposed and not the
    // result of choosing a state. Alt+2 then picks the done state and F12 confirms.
    prompts.answerDialog([&shownDate](QDialog *d) {
        shownDate = d->findChild<TxEdit *>(QStringLiteral("xEdit60"))->Text();
        QTest::keyClick(FocusedIn(d), Qt::Key_2, Qt::AltModifier);
        QTest::keyClick(FocusedIn(d), Qt::Key_F12);
        return d->result();
    });
    press(Qt::Key_F9);
    EXPECT_EQ(shownDate, QStringLiteral("2026.03.09"));
    const QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    ASSERT_EQ(gwt.size(), 1);
    EXPECT_EQ(field(gwt, 0, "GWT40"), QStringLiteral("1"));
    EXPECT_EQ(field(gwt, 0, "GWT41"), QStringLiteral("처리완료"));
    EXPECT_EQ(field(gwt, 0, "GWT60"), QStringLiteral("2026.03.09"));
    EXPECT_EQ(field(gwt, 0, "GWT61"), QStringLiteral("14:25"));
}

TEST_F(GwTelMain, AReceptionSavedWithoutARequestedDateShowsNoWeekday)
{
    open();
    newReception(QStringLiteral("요일"));
    edit("xEdit52")->setFocus();
    edit("xEdit52")->selectAll();
    // A new entry already holds today as its requested date, so it is cleared by key as a user
    // would do it. IsBlankDate does the check because an emptied date edit may still hold text of
    // its own.
    QTest::keyClick(edit("xEdit52"), Qt::Key_Delete);
    ASSERT_TRUE(IsBlankDate(edit("xEdit52")->Text())) << edit("xEdit52")->Text().toStdString();
    press(Qt::Key_F12);
    ASSERT_EQ(caption(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    auto *grid = form->findChild<QTableView *>(QStringLiteral("DBGridGWT"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // The heading is checked first, so that the empty cell below is known to be the weekday's and
    // not that of some other column that happens to be blank.
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("요"));
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QString());
}
