// The multi-condition scope stamps exactly the customers each condition kind
// means (prefix equality, part-text search, quotes in values, open numeric
// bounds, year-excluded anniversaries across the year end, solar and lunar,
// receivables, mobile only), refuses a year-excluded range with a bad date,
// and remembers its ticks; the list asks to show only the matches. The list
// print equals a golden CP949 file and writes XLS.TXT.
#include "tests/customers/customer_list_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/file_bytes.h"
#include "tests/support/minimise.h"
#include "tests/support/typed_dates.h"

#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "customers/gwm_prt2.h"
#include "customers/gwmain_all_scope.h"
#include "engine/engine_settings.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QFile>
#include <QInputMethodEvent>

using namespace gw;
using namespace gw::test;

namespace {

// Stamp key that runScope hands to its dialogs. Tests that need several separate sets of stamps
// build their own keys instead.
const QString kKey = QStringLiteral("6C17102030");

using testsupport::readAll;

// Three customers and a second open table on them, for driving the scope dialog directly. The rows
// are chosen so that each condition kind has both matches and near misses: VIPX shares its first
// letters with VIP, the second customer's 강남동 stands where the first has 강남구, and the balances are
// 100, -50 and absent.
class CustomerScope : public CustomerListFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because addCustomers and the table opened below work in
        // what it sets up.
        CustomerListFixture::SetUp();
        // The lunar field carries a sign before month and day. The third customer has -01.05
        // beside the second's +01.05, so the same digits must match in a lunar search and stay out
        // of a solar one.
        addCustomers({
            {{"GWM05", "1"}, {"GWM01", "홍길동"}, {"GWM04", "VIP"}, {"GWM24", "삼성전자"}, {"GWM18", "hong@x.com"},
             {"GWM50", "1990.12.25"}, {"GWM50LUN", "+12.25"}, {"GWM55", "1500"}, {"GWM58", "100"},
             {"CID12", "01012345678"}, {"GWM65", "01012345678"}, {"GWM22", "서울시 강남구"}, {"GWM39", "1"},
             {"GWM88", "단골 O'Neil"}, {"GWM12", "010-1234-5678"}, {"GWM34", "02-555-1234"}, {"CID34", "025551234"},
             {"CID27", "01099998888"}},
            {{"GWM05", "2"}, {"GWM01", "홍길순"}, {"GWM04", "VIPX"}, {"GWM24", "엘지"}, {"GWM50", "1985.01.05"},
             {"GWM50LUN", "+01.05"}, {"GWM55", "500"}, {"GWM58", "-50"}, {"CID12", "0111234567"},
             {"GWM65", "0111234567"}, {"GWM80", "T"}, {"GWM32", "부산시 강남동"}, {"GWM39", "2"}},
            {{"GWM05", "3"}, {"GWM01", "김철수"}, {"GWM04", "일반"}, {"GWM50", "1970.03.10"}, {"GWM50LUN", "-01.05"},
             {"GWM22", "강남구"}, {"GWM39", "2"}},
        });
        OpenCustomerTable(target);
    }
    void TearDown() override
    {
        // Closed before the base fixture takes its own things down, the reverse of the order in
        // SetUp.
        target.close();
        CustomerListFixture::TearDown();
    }

    using Setter = std::function<void(QDialog *)>;
    // Returns an action to be applied later, so a case can list its ticks before a dialog exists.
    // The lambda keeps only the pointer to the name, which holds because callers pass string
    // literals. The name must exist in the dialog, since the result of findChild is used
    // unchecked.
    static Setter tick(const char *box) { return [box](QDialog *d) { d->findChild<QCheckBox *>(box)->setChecked(true); }; }
    // Puts the text in from code, with no key presses or focus moves. Tests about typing or
    // leaving a field send real events instead.
    static Setter set(const char *edit, const QString &text)
    {
        return [edit, text](QDialog *d) { d->findChild<TxEdit *>(edit)->SetText(text); };
    }

    // Runs the dialog with the setters, OK; returns the dialog's result.
    int runScope(TFormGWMainAllScope &scope, const QList<Setter> &setters)
    {
        // Table and key are given before show and before OK, as the stamping needs both.
        scope.TargetTable = &target;
        scope.SelectionKey = kKey;
        scope.show();
        for (const Setter &s : setters)
            s(&scope);
        // The dialog is shown, not executed, so no nested event loop runs. The click calls its
        // handler directly and the result can be read on the next line.
        scope.findChild<QPushButton *>("BitBtnOK")->click();
        return scope.result();
    }

    // Shared by the dialogs that one test opens in turn, so a filter left on it by one run would
    // narrow the next.
    DataTable target;
};

} // namespace

TEST_F(CustomerScope, EachConditionKindStampsExactlyItsCustomers)
{
    // One row of the table: the actions on the dialog, the codes (GWM05) expected to be stamped,
    // and whether the run must report itself as a receivables scope.
    struct Case {
        const char *name;
        QList<Setter> setters;
        QStringList expected;
        bool receivables = false;
    };
    // Receivables means a balance other than zero: 100 and -50 both match. A customer with no
    // amount falls under an open lower bound, so 3 matches up to 600. The solar range 12.20 to
    // 01.10 takes +12.25 and +01.05 but not -01.05. Lunar 01.05 of 2026 is 21 February, inside the
    // February range, which also holds the lunar new year of 17 February.
    const QList<Case> cases = {
        {"name begins with", {tick("CheckBox01"), set("xEdit01", "홍길")}, {"1", "2"}},
        {"class equal (prefix)", {tick("CheckBox04"), set("xEdit04", "VIP")}, {"1", "2"}},
        {"company part", {tick("CheckBox24"), set("xEdit24", "전자")}, {"1"}},
        {"e-mail part", {tick("CheckBox18"), set("xEdit18", "hong")}, {"1"}},
        {"phone digits", {tick("CheckBox65"), set("xEdit65", "2345678")}, {"1"}},
        {"quote in a value", {tick("CheckBox88"), set("xEdit88", "O'Neil")}, {"1"}},
        {"open upper bound", {tick("CheckBox55"), set("xEditF55", "1,000"), set("xEditT55", "")}, {"1"}},
        {"open lower bound", {tick("CheckBox55"), set("xEditF55", ""), set("xEditT55", "600")}, {"2", "3"}},
        {"home address", {tick("CheckBox32"), set("xEdit32", "강남")}, {"2"}},
        {"DM address", {tick("CheckBoxDM"), set("xEditDM", "강남")}, {"1", "2"}},
        {"receivables", {tick("CheckBox58")}, {"1", "2"}, true},
        {"solar days across the year end",
         {tick("CheckBox50"), tick("CheckBox50X"), set("xEditF50", "2025.12.20"), set("xEditT50", "2026.01.10")},
         {"1", "2"}},
        {"lunar days across the year end",
         {tick("CheckBox50"), tick("CheckBox50X"), set("xEditF50", "2026.02.01"), set("xEditT50", "2026.02.28")},
         {"3"}},
        {"anniversary with the year",
         {tick("CheckBox50"), set("xEditF50", "1980.01.01"), set("xEditT50", "1989.12.31")},
         {"2"}},
        {"two conditions", {tick("CheckBox01"), set("xEdit01", "홍"), tick("CheckBox58"), tick("CheckBox24"),
                            set("xEdit24", "엘")}, {"2"}, true},
    };
    int second = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh key for each case (K1, K2 and so on) keeps the stamps of earlier cases, which
        // stay in the table, out of this case's result.
        const QString key = QStringLiteral("K%1").arg(++second);
        TFormGWMainAllScope scope;
        scope.TargetTable = &target;
        // The dialog remembers ticks and texts here. Without the removal before show, the previous
        // case's conditions would be added to this one's.
        QFile::remove(folders.programLog() + QStringLiteral("GWTYPE.INI"));
        scope.SelectionKey = key;
        scope.show();
        for (const Setter &s : c.setters)
            s(&scope);
        scope.findChild<QPushButton *>("BitBtnOK")->click();
        EXPECT_EQ(scope.result(), QDialog::Accepted);
        EXPECT_EQ(stamped(key), c.expected);
        // The count the dialog reports must agree with the stamps really found in the table, since
        // the list quotes a count in its question.
        EXPECT_EQ(scope.MatchCount, c.expected.size());
        // The flag follows the receivables box even when other conditions are ticked with it, as
        // in the last case.
        EXPECT_EQ(scope.ReceivablesOnly, c.receivables);
        // The dialog must hand the shared table back unfiltered, or the next case would search
        // only part of the customers.
        EXPECT_FALSE(target.cursor().hasFilter());
    }
    // Checked once after the loop: no case, the quote in O'Neil and the blank bounds included, may
    // have raised a message.
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

TEST_F(CustomerScope, MobileOnlyNothingTickedAndRefusedDates)
{
    {
        TFormGWMainAllScope scope;
        scope.MobileOnly = true;
        // Answers are queued before the action that asks, because the question comes up inside the
        // click on OK.
        prompts.answerYes();
        EXPECT_EQ(runScope(scope, {}), QDialog::Accepted);
        EXPECT_EQ(prompts.questions(), QStringList{QStringLiteral("체크된 조건이 없습니다.\r\r전체 고객을 선택하시겠습니까?")});
        // Mobile only still narrows a run with nothing ticked. The first customer's 01012345678
        // counts, the second's 0111234567 does not, and the third has no number.
        EXPECT_EQ(stamped(kKey), QStringList{"1"});
    }
    {
        TFormGWMainAllScope scope;
        scope.SelectionKey = QStringLiteral("NONE");
        // Answering No still closes the dialog as accepted, with zero matches. A caller therefore
        // has to look at MatchCount and not only at the result.
        prompts.answerNo();
        EXPECT_EQ(runScope(scope, {}), QDialog::Accepted);
        EXPECT_EQ(scope.MatchCount, 0);
    }
    {
        TFormGWMainAllScope scope;
        scope.TargetTable = &target;
        scope.SelectionKey = QStringLiteral("BAD");
        scope.show();
        // Box 51 takes the second anniversary as a condition and 51X leaves the year out of it.
        // The lower bound, 30 February, does not exist.
        tick("CheckBox51")(&scope);
        tick("CheckBox51X")(&scope);
        set("xEditF51", "2026.02.30")(&scope);
        set("xEditT51", "2026.03.01")(&scope);
        scope.findChild<QPushButton *>("BitBtnOK")->click();
        // A refused range leaves the dialog open for correction, and the check comes before any
        // stamping, so the key BAD is found on no customer.
        EXPECT_TRUE(scope.isVisible());
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("기념일-2의 날짜가 올바르지 않습니다. 확인 요망")});
        EXPECT_TRUE(stamped(QStringLiteral("BAD")).isEmpty());
        scope.findChild<QPushButton *>("BitBtnCancel")->click();
    }
    // The ticks and texts were remembered; the receivables box is not.
    const IniFile ini(folders.programLog() + QStringLiteral("GWTYPE.INI"));
    EXPECT_EQ(ini.readString("FormGWMainAllScope", "CHECK51"), "Y");
    // Stored as typed, although the range was refused and the dialog then cancelled.
    EXPECT_EQ(ini.readString("FormGWMainAllScope", "xEditF51"), "2026.02.30");
    // No step here touches this field, so the value a bound opens with is stored as well.
    EXPECT_EQ(ini.readString("FormGWMainAllScope", "xEditT57"), "9,999,999,999");
    EXPECT_FALSE(ini.valueExists("FormGWMainAllScope", "CHECK58"));
}

// Enter in an empty field with a pick list opens the list; in a filled one it
// moves on. Neither closes the dialog; Esc does.
TEST_F(CustomerScope, EnterInAnEmptyPickFieldOpensItsListAndNeverCloses)
{
    auto list = openList<TFormGWMainALL>();
    int picks = 0;
    bool openAfterEnter = false;
    // The two dialog answers are used in the order queued. This one drives the scope dialog, and
    // the next serves the pick list that opens inside it while this one is still running, so both
    // must be queued before the click below.
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        d->findChild<TxEdit *>("xEdit04")->setFocus();
        // The focused widget is looked up again for every key, because Enter can move the focus.
        // This first Enter falls in an empty field and opens the pick list.
        QTest::keyClick(FocusedIn(d), Qt::Key_Return);
        QTest::keyClicks(FocusedIn(d), QStringLiteral("VIP"));
        // The field now holds VIP, so this Enter only moves on. A second pick list would raise the
        // count above 1.
        QTest::keyClick(FocusedIn(d), Qt::Key_Return);
        // Noted before Esc, which closes the dialog and would hide whether Enter had closed it
        // already.
        openAfterEnter = d->isVisible();
        QTest::keyClick(FocusedIn(d), Qt::Key_Escape);
        return d->result();
    });
    prompts.answerDialog([&](QDialog *d) {
        ++picks;
        EXPECT_EQ(d->objectName(), QStringLiteral("TFormTable"));
        // The pick list is cancelled, so the field is still empty when VIP is typed.
        return int(QDialog::Rejected);
    });
    click(list.get(), "SpeedButtonScope");
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join("|").toStdString();
    EXPECT_TRUE(list->isVisible());
}

TEST_F(CustomerScope, ListAsksToShowOnlyTheMatchesTypedIntoTheDialog)
{
    auto list = openList<TFormGWMainALL>();
    prompts.answerDialog([](QDialog *d) {
        d->show();
        d->findChild<QCheckBox *>("CheckBox01")->setChecked(true);
        auto *name = d->findChild<TxEdit *>("xEdit01");
        name->setFocus();
        // Korean text reaches a field as a commit from the input method and not as single key
        // presses, so the test sends it the same way.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("홍길"));
        QApplication::sendEvent(name, &typed);
        // F12 runs the scope while the name field still has the focus. The text must count without
        // the field being left first.
        QTest::keyClick(gw::test::FocusedIn(d), Qt::Key_F12);
        return d->result();
    });
    prompts.answerYes();
    click(list.get(), "SpeedButtonScope");
    EXPECT_EQ(prompts.questions(),
              QStringList{QStringLiteral("전체 3개중에\r2개의 자료가 선택되었습니다.\r\r선택된 자료만 보시겠습니까?")});
    // Yes to the question leaves only the two matches in the list.
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(stamped(list->SelectionKey), (QStringList{"1", "2"}));
    EXPECT_EQ(label(list.get(), "LabelMain"), QStringLiteral("전체자료"));
}

TEST_F(CustomerScope, ListPrintEqualsTheGoldenFileAndWritesTheMobileNumbers)
{
    RegisterLedgerTemplate();
    DataFolderInitializer::run(data);
    DataFolderInitializer::remove(QStringLiteral("GWMprt#2.txt"));
    auto list = openList<TFormGWMainALL>();
    // Space marks the record the list stands on. Customer 2 stays unmarked and so out of the
    // print.
    for (quint32 r : {1u, 3u}) {
        list->goRecord(r);
        key(list->grid(), Qt::Key_Space);
    }
    const QString out = folders.programFolder() + QStringLiteral("list.txt");
    // Queues the answers for the print dialog and for the file name, then clicks. The click comes
    // last because both are asked for while it runs.
    auto printTo = [&](const QString &file) {
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        prompts.answerFile(file);
        click(list.get(), "SpeedButtonPrt");
    };
    printTo(out);
    const QByteArray printed = readAll(out);
    test::ExpectGolden(printed, QStringLiteral(GW_TEST_SOURCE_DIR "/golden/gwm_list.txt"));
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join(',').toStdString();
    const QString numbers = data + QStringLiteral("LOG/XLS.TXT");
    // Both numbers belong to customer 1, from CID12 and CID27, so one customer can give several
    // lines. The number in CID34, 025551234, is not a mobile one and is left out, and customer 3
    // adds nothing.
    EXPECT_EQ(readAll(numbers), cp949::encode(QStringLiteral("전화번호\r\n01012345678\r\n01099998888\r\n")));

    // A print of customers without a mobile number keeps the earlier file.
    now = now.addSecs(1);
    // Drops the earlier marks, so that only customer 3, who has no mobile number, is printed.
    click(list.get(), "SpeedButtonClearl");
    list->goRecord(3);
    key(list->grid(), Qt::Key_Space);
    printTo(folders.programFolder() + QStringLiteral("list2.txt"));
    // Shows that the second print did take place, so the unchanged number file below is not just
    // the result of nothing having run.
    EXPECT_FALSE(readAll(folders.programFolder() + QStringLiteral("list2.txt")).isEmpty());
    EXPECT_EQ(readAll(numbers), cp949::encode(QStringLiteral("전화번호\r\n01012345678\r\n01099998888\r\n")));
}

// A record locked elsewhere stops the stamping part-way. The dialog still
// closes with OK, says how many were stamped before the stop, and the list
// asks about exactly those, so they never join a later print unseen.
TEST_F(CustomerScope, StampingStoppedByALockClosesWithOkAndCountsWhatWasStamped)
{
    // Shortens the wait for a locked record so that the stop comes quickly. The setting belongs to
    // the engine and not to one table, so it is put back below before the first ASSERT can leave
    // the test.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    DataTable holder;
    OpenCustomerTable(holder);
    // Record 1 is stamped, record 2 is held by this other table and stops the run, and record 3 is
    // never reached. That gives the count of 1 expected below.
    holder.table().lockRecord(2);
    auto list = openList<TFormGWMainALL>();
    bool closed = false;
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        // Every box is cleared, so the run covers all customers whatever the dialog opened with.
        for (QCheckBox *box : d->findChildren<QCheckBox *>())
            box->setChecked(false);
        QTest::keyClick(FocusedIn(d), Qt::Key_F12);
        // Taken inside the answer, while the dialog is certain to exist.
        closed = !d->isVisible();
        return d->result();
    });
    prompts.answerYes();   // nothing ticked: every customer
    prompts.answerYes();   // show only the selected ones
    click(list.get(), "SpeedButtonScope");
    holder.table().unlock(2);
    gwdb::EngineSettings::setLockTimeoutMs(60000);

    EXPECT_TRUE(closed);
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].endsWith(
        QStringLiteral("\r\r자료 선택이 중단되었습니다. 중단되기 전까지 1개의 자료가 선택되었습니다.")))
        << prompts.messages()[0].toStdString();
    ASSERT_EQ(prompts.questions().size(), 2);
    EXPECT_EQ(prompts.questions()[1],
              QStringLiteral("전체 3개중에\r1개의 자료가 선택되었습니다.\r\r선택된 자료만 보시겠습니까?"));
    // The customer stamped before the stop keeps the stamp; nothing is rolled back.
    EXPECT_EQ(stamped(list->SelectionKey), QStringList{"1"});
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join('|').toStdString();

    // Nothing of ours stays locked: another holder edits the stamped record
    // and the one the stop left alone.
    for (quint32 recno : {1u, 2u})
        holder.table().editRecord(recno, [&] { holder.table().setText(holder.table().fieldIndex(u"GWM01"), "x"); });
}

// Leaving a code bound trims it and right-aligns it in 10, in both
// editions' dialogs; a date bound is left a whole date; a blank bound stays
// blank.
TEST_F(CustomerScope, LeavingCodeAndAnniversaryBoundsRightAlignsThem)
{
    for (const bool edition2 : {false, true}) {
        SCOPED_TRACE(edition2 ? "edition 2" : "edition 1");
        TFormGWMainAllScope scope(edition2, nullptr);
        scope.TargetTable = &target;
        scope.show();
        // Focus events reach a field only in the active window. Without this, leaving a field
        // would not trigger the formatting under test.
        QApplication::setActiveWindow(&scope);
        // The bounds are emptied first, because typing would otherwise be mixed with the text they
        // open with.
        for (const char *name : {"xEditF05", "xEditT05", "xEditF50", "xEditT52"})
            scope.findChild<TxEdit *>(name)->SetText(QString());
        // Types into the field, then moves the focus to another one so that the leaving code runs,
        // and returns the text that code left behind.
        auto leave = [&](const char *name, const QString &typed) {
            auto *e = scope.findChild<TxEdit *>(name);
            e->setFocus();
            QTest::keyClicks(e, typed);
            scope.findChild<TxEdit *>("xEdit88")->setFocus();
            return e->Text();
        };
        // Trimmed to two characters, then filled with eight spaces on the left to make 10. The
        // next one, 345, gets seven.
        EXPECT_EQ(leave("xEditF05", QStringLiteral(" 12 ")), QStringLiteral("        12"));
        EXPECT_EQ(leave("xEditT05", QStringLiteral("345")), QStringLiteral("       345"));
        EXPECT_EQ(leave("xEditF50", QStringLiteral("20240315")), QStringLiteral("2024.03.15"));
        auto *to52 = scope.findChild<TxEdit *>("xEditT52");
        // The blank text is read back from the field and not assumed to be an empty string, as a
        // date field may show its own form of blank.
        const QString blank = to52->Text();
        EXPECT_EQ(leave("xEditT52", QString()), blank);
        scope.reject();
    }
}

// An anniversary bound typed short is the day meant, whichever way it is
// left (the key that runs the scope included), and stamps the customers of
// that day; a year typed short is refused with one message and nothing is
// stamped.
TEST_F(CustomerScope, AShortAnniversaryBoundIsTheDayMeant)
{
    int second = 0;
    for (const char *typed : {"1985.1.5", "85.1.5"}) {
        // Tells the two inputs apart by length: 1985.1.5 has 8 characters and is completed, 85.1.5
        // has 6 and is refused.
        const bool refused = qstrlen(typed) < 8;
        for (LeaveBy way : kLeaveWays) {
            SCOPED_TRACE(std::string(typed) + " " + leaveName(way));
            const QString key = QStringLiteral("S%1").arg(++second);
            // Removed for each round, or the ticks and bounds remembered from the round before
            // would come back.
            QFile::remove(folders.programLog() + QStringLiteral("GWTYPE.INI"));
            TFormGWMainAllScope scope;
            scope.TargetTable = &target;
            scope.SelectionKey = key;
            scope.show();
            // The box that leaves out the year stays unticked, so the whole date counts. With the
            // upper bound at 1985.01.05 too, the range is that single day.
            tick("CheckBox50")(&scope);
            set("xEditT50", QStringLiteral("1985.01.05"))(&scope);
            // Clears what was recorded earlier, so the lists checked below hold only what leaving
            // this field brings up.
            prompts.clear();
            auto *from = scope.findChild<TxEdit *>("xEditF50");
            TypeDateAndLeave(from, scope.findChild<TxEdit *>("xEdit88"), QString::fromUtf8(typed), way);
            if (refused) {
                // Month and day are filled out to two digits, but the year is not guessed: 85
                // stays with two blanks after it and the message asks for four digits.
                EXPECT_EQ(prompts.messages(),
                          QStringList{QStringLiteral("85  .01.05 : 없는 날짜입니다.\r년도를 네 자리로 입력하십시오. 확인 요망")});
                // The focus goes back to the refused field, and even F12 must not run the scope.
                EXPECT_EQ(QApplication::focusWidget(), from);
                EXPECT_NE(scope.result(), QDialog::Accepted);
                EXPECT_TRUE(stamped(key).isEmpty());
                continue;
            }
            EXPECT_EQ(from->Text(), QStringLiteral("1985.01.05"));
            // F12 has already run the scope and closed the dialog. The other ways only leave the
            // field, so OK is still to be pressed.
            if (way != LeaveBy::F12)
                scope.findChild<QPushButton *>("BitBtnOK")->click();
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
            EXPECT_EQ(scope.result(), QDialog::Accepted);
            EXPECT_EQ(stamped(key), QStringList{QStringLiteral("2")});
        }
    }
}

// The heading follows the scope: "미수자료" only for the receivables, else
// "전체자료", whatever order the list stood in.
TEST_F(CustomerScope, HeadingAfterAScopeFollowsTheReceivablesBoxNotTheOrder)
{
    auto list = openList<TFormGWMainALL>();
    // Runs the scope from the list with exactly one box ticked. The name text is set both times
    // but is a condition only when its own box is ticked.
    auto runWith = [&](bool receivables) {
        prompts.answerDialog([receivables](QDialog *d) {
            d->show();
            for (QCheckBox *box : d->findChildren<QCheckBox *>())
                box->setChecked(false);
            d->findChild<QCheckBox *>(receivables ? "CheckBox58" : "CheckBox01")->setChecked(true);
            d->findChild<TxEdit *>("xEdit01")->SetText(QStringLiteral("홍"));
            QTest::keyClick(FocusedIn(d), Qt::Key_F12);
            return d->result();
        });
        // No to the question whether to show only the matches, so the list keeps all its records.
        prompts.answerNo();
        click(list.get(), "SpeedButtonScope");
    };
    runWith(true);
    EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM58"));
    EXPECT_EQ(label(list.get(), "LabelMain"), QStringLiteral("미수자료"));
    now = now.addSecs(1);
    runWith(false);
    // The order is still GWM58 from the first run, yet the heading must change. A heading derived
    // from the order would stay at 미수자료.
    EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM58"));
    EXPECT_EQ(label(list.get(), "LabelMain"), QStringLiteral("전체자료"));
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join('|').toStdString();
}

TEST_F(CustomerScope, ARestoreFromMinimisedKeepsWhatWasTickedAndTypedInBothEditions)
{
    for (const bool edition2 : {false, true}) {
        SCOPED_TRACE(edition2 ? "edition 2" : "edition 1");
        {
            TFormGWMainAllScope scope(edition2, nullptr);
            scope.show();
            QApplication::setActiveWindow(&scope);
            // Typed into whichever field has the focus on opening, which the check after the
            // restore shows to be xEditF05.
            QTest::keyClicks(FocusedIn(&scope), QStringLiteral("7"));
            QTest::mouseClick(scope.findChild<QCheckBox *>("CheckBox01"), Qt::LeftButton);
            scope.findChild<TxEdit *>("xEdit01")->setFocus();
            QTest::keyClicks(FocusedIn(&scope), QStringLiteral("Hong"));
            MinimiseAndRestore(&scope);
            // Trimmed before comparing, because a code bound is right-aligned with spaces once it
            // is left.
            EXPECT_EQ(scope.findChild<TxEdit *>("xEditF05")->Text().trimmed(), QStringLiteral("7"));
            EXPECT_TRUE(scope.findChild<QCheckBox *>("CheckBox01")->isChecked());
            EXPECT_EQ(scope.findChild<TxEdit *>("xEdit01")->Text(), QStringLiteral("Hong"));
            // Esc discards the run but not the entries: the reopened dialog below finds the tick
            // and the name again.
            QTest::keyClick(FocusedIn(&scope), Qt::Key_Escape);
            EXPECT_FALSE(scope.isVisible());
        }
        // The next opening starts from what was remembered.
        TFormGWMainAllScope again(edition2, nullptr);
        again.show();
        EXPECT_TRUE(again.findChild<QCheckBox *>("CheckBox01")->isChecked());
        EXPECT_EQ(again.findChild<TxEdit *>("xEdit01")->Text(), QStringLiteral("Hong"));
        again.reject();
    }
}

TEST_F(CustomerScope, ThePhoneNoteStandsBesideThePhoneEditInBothEditions)
{
    for (const bool edition2 : {false, true}) {
        SCOPED_TRACE(edition2 ? "edition 2" : "edition 1");
        TFormGWMainAllScope scope(edition2, nullptr);
        scope.show();
        const QString note = edition2 ? QStringLiteral("(휴대폰포함)") : QStringLiteral("(휴대폰팩스포함)");
        QLabel *label = nullptr;
        // Searched by its text, as the label's object name plays no part here. Only a visible
        // label counts.
        for (QLabel *l : scope.findChildren<QLabel *>())
            if (l->text() == note && l->isVisible())
                label = l;
        ASSERT_NE(label, nullptr);
        auto *edit = scope.findChild<TxEdit *>("xEdit65");
        ASSERT_TRUE(edit->isVisible());
        // Both rectangles are mapped to the dialog's coordinates. A widget's own position is
        // relative to its parent, so two with different parents could not be compared directly.
        const QRect noteRect(label->mapTo(&scope, QPoint(0, 0)), label->size());
        const QRect editRect(edit->mapTo(&scope, QPoint(0, 0)), edit->size());
        EXPECT_FALSE(noteRect.intersects(editRect))
            << "note " << noteRect.left() << ".." << noteRect.right() << ", edit " << editRect.left() << ".."
            << editRect.right();
        // The note's text fits its label.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(note));
        scope.reject();
    }
}
