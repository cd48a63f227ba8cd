// The listing form driven by keys and control names: add, change and delete
// with their stored fields and phone keys, the area-code memory, the caller
// entry points, SMS, two listings saved in the same second, and another
// workstation (a second process on the same data folder) changing or
// deleting the listing on screen.
#include "listings/gwu_main.h"
#include "listings/gwu_main_all.h"

#include "core/ini_file.h"
#include "core/text_routines.h"
#include "listings/gwu_rules.h"
#include "foundation/entry_values.h"
#include "foundation/grid_view.h"
#include "foundation/sms_dialog_service.h"
#include "foundation/txedit.h"
#include "tests/listings/gwu_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/minimise.h"
#include "tests/support/second_process.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class CountingSms : public SmsDialogService {
public:
    void openSmsDialog(const SmsDialogRequest &r) override { requests << r.directNumber; }
    QStringList requests;
};

class GwuForm : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        RegisterSmsDialogService(&sms);
        form = std::make_unique<TFormGWUMain>();
        form->show();
        ASSERT_TRUE(form->tablesOpen());
    }
    void TearDown() override
    {
        form.reset();
        RegisterSmsDialogService(nullptr);
        ListingFixture::TearDown();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    QComboBox *combo(const char *name) { return form->findChild<QComboBox *>(QLatin1String(name)); }
    QPlainTextEdit *memo(const char *name) { return form->findChild<QPlainTextEdit *>(QLatin1String(name)); }
    void key(int k) { QTest::keyClick(FocusedIn(form.get()), Qt::Key(k)); }
    QString mode() { return form->findChild<QGroupBox *>(QStringLiteral("GroupBoxMain"))->title(); }
    QString listCell(int row, int column)
    {
        auto *view = form->findChild<GridTableView *>(QStringLiteral("DBGridGWUTV"));
        return view->dataModel()->index(row, column).data().toString();
    }
    // The designation on the grid's current row, as the grid shows it.
    QString currentRowDesignation()
    {
        auto *view = form->findChild<GridTableView *>(QStringLiteral("DBGridGWUTV"));
        const int f = view->rowsModel()->filterRow(view->tree()->currentIndex());
        if (f < 0)
            return QStringLiteral("(no row)");
        return listCell(view->filterModel()->mapToSource(view->filterModel()->index(f, 0)).row(), 1).trimmed();
    }

    // F2, the designation typed into the focused field, the rest set, F12.
    void addListing(const QString &designation, const QString &firstPhone = {}, const QString &price = {})
    {
        key(Qt::Key_F2);
        ASSERT_EQ(mode(), QStringLiteral("자료입력"));
        TypeText(FocusedIn(form.get()), designation);
        edit("xEdit80")->SetText(QStringLiteral("아파트"));
        combo("ComboBox81")->setEditText(QStringLiteral("매매"));
        memo("Memo12")->setPlainText(QStringLiteral("101동 1203호\n84㎡"));
        memo("Memo13")->setPlainText(price);
        if (!firstPhone.isEmpty())
            edit("xEdit34")->SetText(firstPhone);
        key(Qt::Key_F12);
        ASSERT_EQ(mode(), QStringLiteral("자료조회"));
    }

    // A memo text as the engine reads it back (dbfread shows memo pointers only).
    QString memoOf(const QString &key, const char *memoField)
    {
        DataTable t;
        OpenListingTable(t);
        const quint32 recno = FindListing(t, key);
        return recno && t.cursor().go(recno) ? cp949::decode(t.cursor().memo(memoField)) : QStringLiteral("?");
    }

    CountingSms sms;
    std::unique_ptr<TFormGWUMain> form;
};

} // namespace

TEST(ListingRules, ThousandsSeparatorsCountBytesAndEndRunsAtCommasLettersAndBreaks)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("120000000"), QStringLiteral("120,000,000")},
        {QStringLiteral("1억2000만"), QStringLiteral("1억2,000만")},
        {QStringLiteral("3억5000"), QStringLiteral("3억5,000")},
        {QStringLiteral("12,000"), QStringLiteral("12,000")},
        {QStringLiteral("999"), QStringLiteral("999")},
        {QStringLiteral("1억"), QStringLiteral("1억")},         // 3 bytes: unchanged
        {QStringLiteral("1000"), QStringLiteral("1,000")},
        {QStringLiteral("보증금 5000\r\n월 1500000"), QStringLiteral("보증금 5,000\r\n월 1,500,000")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(InsertThousandsSeparators(in), out) << in.toStdString();
}

TEST_F(GwuForm, AddChangeDeleteStoreFieldsPhoneKeysPriceAndAreaCode)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("매물등록"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LabelDAY"))->text(), QStringLiteral("토"));
    EXPECT_EQ(form->WorkDate, QStringLiteral("2026.03.14"));
    EXPECT_EQ(form->AreaCode, QStringLiteral(" 02"));

    // Untouched phones: the mobile "010" with no keys, the default area code alone stores nothing.
    addListing(QStringLiteral("래미안"), {}, QStringLiteral("3억5000"));
    EXPECT_TRUE(session().cidPopupEnabled());
    EXPECT_EQ(form->AreaCode, QStringLiteral(" 02"));
    QJsonArray gwu = records(QStringLiteral("GWU.DBF"));
    ASSERT_EQ(gwu.size(), 1);
    EXPECT_EQ(field(gwu, 0, "GWU01"), QStringLiteral("6314102030"));
    EXPECT_EQ(field(gwu, 0, "GWU10"), QStringLiteral("2026.03.14"));
    EXPECT_EQ(field(gwu, 0, "GWU11"), QStringLiteral("래미안"));
    EXPECT_EQ(field(gwu, 0, "GWU80"), QStringLiteral("아파트"));
    EXPECT_EQ(field(gwu, 0, "GWU81"), QStringLiteral("매매"));
    EXPECT_EQ(memoOf(QStringLiteral("6314102030"), "GWU13"), QStringLiteral("3억5,000"));
    EXPECT_EQ(memoOf(QStringLiteral("6314102030"), "GWU12"), QStringLiteral("101동 1203호\n84㎡"));
    EXPECT_EQ(field(gwu, 0, "GWU90"), QStringLiteral("N"));
    EXPECT_EQ(field(gwu, 0, "GWM12"), QStringLiteral("010"));
    for (const char *f : {"CID12", "CID12N", "GWM34", "GWM34B", "CID34", "CID34N", "GWU40", "GWU20"})
        EXPECT_EQ(field(gwu, 0, f), QString()) << f;
    EXPECT_EQ(listCell(0, 6), QString());   // the list shows the mobile empty

    // A "031" phone sets the area code; two saves in the same second get two keys.
    addListing(QStringLiteral("자이"), QStringLiteral("031-123-4567"));
    EXPECT_EQ(form->AreaCode, QStringLiteral("031"));
    gwu = records(QStringLiteral("GWU.DBF"));
    ASSERT_EQ(gwu.size(), 2);
    EXPECT_EQ(field(gwu, 1, "GWM34"), QStringLiteral("031-123-4567"));
    EXPECT_EQ(field(gwu, 1, "CID34"), QStringLiteral("0311234567"));
    EXPECT_EQ(field(gwu, 1, "CID34N"), QStringLiteral("4567"));
    EXPECT_NE(field(gwu, 0, "GWU01"), field(gwu, 1, "GWU01"));
    EXPECT_EQ(field(gwu, 1, "GWU01"), QStringLiteral("6314102031"));

    // The next new listing starts with the remembered area code; Esc cancels it.
    key(Qt::Key_F2);
    EXPECT_EQ(edit("xEdit34")->Text().left(3), QStringLiteral("031"));
    key(Qt::Key_Escape);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));

    // Change the current listing (the second, on its row) with F3 / F12.
    ASSERT_EQ(form->currentKey(), QStringLiteral("6314102031"));
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_FALSE(form->clockRunning());
    edit("xEdit12")->SetText(QStringLiteral("010-9876-5432"));
    edit("xEdit40")->SetText(QStringLiteral("2026.05.01"));
    key(Qt::Key_F12);
    gwu = records(QStringLiteral("GWU.DBF"));
    EXPECT_EQ(field(gwu, 1, "GWM12"), QStringLiteral("010-9876-5432"));
    EXPECT_EQ(field(gwu, 1, "CID12"), QStringLiteral("01098765432"));
    EXPECT_EQ(field(gwu, 1, "CID12N"), QStringLiteral("5432"));
    EXPECT_EQ(field(gwu, 1, "GWU40"), QStringLiteral("2026.05.01"));
    EXPECT_TRUE(form->clockRunning());

    // Delete with its question naming the listing: the marker, then the
    // delete mark.
    prompts.answerYes();
    key(Qt::Key_F4);
    EXPECT_EQ(prompts.questions().value(0),
              QStringLiteral("등록일자 : 2026.03.14\r부동산표시 : 자이\r물건구분 : 아파트 (매매)\r동/호수 : 101동 1203호\r\r"
                             "현재 자료를 정말로 삭제하겠습니까 ?"));
    gwu = records(QStringLiteral("GWU.DBF"));
    ASSERT_EQ(gwu.size(), 1);
    const QJsonArray deleted = records(QStringLiteral("GWU.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(field(deleted, 0, "GWU01"), QStringLiteral("<삭제자료>"));

    // Closing writes the area code into the data folder's GWUMAIN.INI.
    form->close();
    EXPECT_EQ(IniFile(data + QStringLiteral("LOG/GWUMAIN.INI")).readString(QStringLiteral("SET"), QStringLiteral("DDD")),
              QStringLiteral("031"));
}

TEST_F(GwuForm, RightsStopAddChangeAndDelete)
{
    appendListings({{{"GWU01", "6314090000"}, {"GWU10", "2026.03.14"}, {"GWU90", "N"}}});
    form->showWaiting();
    refused = {QStringLiteral("ADD"), QStringLiteral("REP"), QStringLiteral("DEL")};
    for (int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
        key(k);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(records(QStringLiteral("GWU.DBF")).size(), 1);
}

TEST_F(GwuForm, OpenForCallerWithKeyEditsItAndCancelReturnsToWaitingList)
{
    appendListings({{{"GWU01", "6314090000"}, {"GWU10", "2026.03.01"}, {"GWU90", "N"}},
                    {{"GWU01", "6314090001"}, {"GWU10", "2026.03.02"}, {"GWU90", "N"}},
                    {{"GWU01", "6314090002"}, {"GWU10", "2026.03.03"}, {"GWU90", "Y"}}});
    EXPECT_TRUE(OpenListingForCaller(QStringLiteral("6314090001"), QStringLiteral("0212345678"), {}, false) == false);
    RegisterListingFormService(form.get());
    EXPECT_TRUE(OpenListingForCaller(QStringLiteral("6314090001"), QStringLiteral("0212345678"), {}, false));
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(form->listedRows(), 1);
    EXPECT_EQ(form->currentKey(), QStringLiteral("6314090001"));
    EXPECT_TRUE(form->OpenedForCaller);
    EXPECT_FALSE(session().cidPopupEnabled());
    key(Qt::Key_Escape);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(form->listCaption(), QStringLiteral("매물자료"));
    EXPECT_EQ(form->listedRows(), 2);
    EXPECT_FALSE(form->OpenedForCaller);
    RegisterListingFormService(nullptr);
}

TEST_F(GwuForm, OpenForCallerWithBlankKeyPlacesTheNumberAfterTheAddCheck)
{
    form->OpenListingForCaller({}, QStringLiteral("01055556666"), QStringLiteral("김중개"), false);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit12")->Text().trimmed(), QStringLiteral("010-5555-6666"));
    EXPECT_EQ(edit("xEdit20")->Text().trimmed(), QString());
    EXPECT_EQ(FocusedIn(form.get()), edit("xEdit11"));
    key(Qt::Key_Escape);

    form->OpenListingForCaller({}, QStringLiteral("01055556666"), QStringLiteral("김중개"), true);
    EXPECT_EQ(edit("xEdit34")->Text().trimmed(), QStringLiteral("010-5555-6666"));
    EXPECT_EQ(combo("ComboBox30")->currentText(), QStringLiteral("(거래처)"));
    EXPECT_EQ(edit("xEdit20")->Text().trimmed(), QStringLiteral("김중개"));
    EXPECT_EQ(KeepDigits(edit("xEdit12")->Text()), QStringLiteral("010"));
    key(Qt::Key_Escape);

    refused = {QStringLiteral("ADD")};
    form->OpenListingForCaller({}, QStringLiteral("0311234567"), {}, false);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_FALSE(form->OpenedForCaller);
    EXPECT_TRUE(form->clockRunning());
}

TEST_F(GwuForm, SmsNeedsAFullMobileAndShowListingKeepsTheListOnAMissingKey)
{
    appendListings({{{"GWU01", "6314090000"}, {"GWU10", "2026.03.01"}, {"GWU90", "N"}, {"GWM12", "010"}},
                    {{"GWU01", "6314090001"}, {"GWU10", "2026.03.02"}, {"GWU90", "N"}, {"GWM12", "010-1111-2222"}}});
    form->showWaiting();
    ASSERT_EQ(form->currentKey(), QStringLiteral("6314090000"));
    key(Qt::Key_F7);
    EXPECT_EQ(prompts.messages().value(0),
              QStringLiteral("핸드폰번호 : 010\r\r핸드폰 번호가 정확하지 않습니다. 확인요망"));
    EXPECT_TRUE(sms.requests.isEmpty());

    form->ShowListing(QStringLiteral("6314090001"));
    EXPECT_EQ(form->listCaption(), QStringLiteral("검색자료"));
    EXPECT_EQ(form->currentKey(), QStringLiteral("6314090001"));
    key(Qt::Key_F7);
    EXPECT_EQ(sms.requests, QStringList{QStringLiteral("010-1111-2222")});
    EXPECT_TRUE(session().cidPopupEnabled());

    form->showWaiting();
    prompts.clear();
    form->ShowListing(QStringLiteral("6314099999"));
    EXPECT_EQ(form->listCaption(), QStringLiteral("매물자료"));
    EXPECT_EQ(form->currentKey(), QStringLiteral("6314090000"));
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(GwuForm, AStampTakenOnAnotherWorkstationGivesTheNextFreeStamp)
{
    // Another workstation saved at the same second and the one after.
    appendListings({{{"GWU01", "6314102030"}, {"GWU90", "N"}}, {{"GWU01", "6314102031"}, {"GWU90", "N"}}});
    DataTable other;
    OpenListingTable(other);
    QString key;
    AppendListing(other, now, [](gwdb::Table &) {}, &key);
    EXPECT_EQ(key, QStringLiteral("6314102032"));
    other.close();
    addListing(QStringLiteral("힐스테이트"));
    QStringList keys;
    for (const auto &r : records(QStringLiteral("GWU.DBF")))
        keys << r.toObject().value(QStringLiteral("GWU01")).toString();
    EXPECT_EQ(keys.size(), 4);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 4);
}

TEST_F(GwuForm, AChangeSurvivesMinimiseAndRestoreAndSavesIntoItsListing)
{
    appendListings({{{"GWU01", "6314090000"}, {"GWU10", "2026.03.01"}, {"GWU90", "N"}},
                    {{"GWU01", "6314090001"}, {"GWU10", "2026.03.02"}, {"GWU90", "N"}}});
    form->ShowListing(QStringLiteral("6314090001"));
    ASSERT_EQ(form->currentKey(), QStringLiteral("6314090001"));
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    edit("xEdit12")->setFocus();
    edit("xEdit12")->SetText(QStringLiteral("010-2222-3333"));
    MinimiseAndRestore(form.get());
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(form->currentKey(), QStringLiteral("6314090001"));
    EXPECT_EQ(edit("xEdit12")->Text().trimmed(), QStringLiteral("010-2222-3333"));
    key(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QJsonArray gwu = records(QStringLiteral("GWU.DBF"));
    ASSERT_EQ(gwu.size(), 2);
    EXPECT_EQ(field(gwu, 0, "GWM12"), QString());
    EXPECT_EQ(field(gwu, 1, "GWM12"), QStringLiteral("010-2222-3333"));

    // A listing being added likewise.
    key(Qt::Key_F2);
    TypeText(FocusedIn(form.get()), QStringLiteral("Hill"));
    MinimiseAndRestore(form.get());
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    key(Qt::Key_F12);
    EXPECT_EQ(records(QStringLiteral("GWU.DBF")).size(), 3);
}

// A listing another workstation deleted after the list was read: F3, F4 and
// a save of a change begun before refuse it in the listing's words, and
// write nothing.
TEST_F(GwuForm, AListingDeletedElsewhereIsRefusedInTheListingsWords)
{
    const QString gone = QStringLiteral("다른 작업자가 삭제한 매물자료입니다. 처리할수 없습니다. 확인요망");
    int n = 0;
    for (int k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F12}) {
        SCOPED_TRACE(k);
        const QString listing = QStringLiteral("631409000%1").arg(n++);
        appendListings({{{"GWU01", listing}, {"GWU10", "2026.03.01"}, {"GWU90", "N"}}});
        form->showWaiting();
        ASSERT_EQ(form->currentKey(), listing);
        if (k == Qt::Key_F12) {
            key(Qt::Key_F3);
            edit("xEdit20")->SetText(QStringLiteral("김중개"));
        }
        {
            DataTable other;
            OpenListingTable(other);
            RecordForm::MarkAndDeleteRecord(other.table(), FindListing(other, listing),
                                            other.table().fieldIndexOrThrow(u"GWU01"));
        }
        prompts.clear();
        key(k);
        EXPECT_EQ(prompts.messages(), QStringList{gone});
        EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('|').toStdString();
        EXPECT_EQ(records(QStringLiteral("GWU.DBF")).size(), 0);
        EXPECT_EQ(field(records(QStringLiteral("GWU.DBF"), true), n - 1, "GWU20"), QString());
        if (k == Qt::Key_F12) {
            EXPECT_EQ(mode(), QStringLiteral("자료수정"));
            key(Qt::Key_Escape);
        }
        EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    }
}

// The other workstation: its overview of the waiting listings, the one
// named ticked and marked 계약완료.
TEST(GwuFormChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    session().edition = 3;
    TFormGWUMainALL overview;
    overview.show();
    QAbstractItemModel *rows = overview.rows();
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->index(r, TFormGWUMainALL::ColKey).data().toString() == args.value(0))
            rows->setData(rows->index(r, TFormGWUMainALL::ColCheck), true, Qt::EditRole);
    prompts.answerYes();
    overview.findChild<QPushButton *>(QStringLiteral("SpeedButton_Y"))->click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("1 건 계약완료로 변경되었습니다")});
    TellParent("done");
}

// A listing being changed is marked done on another workstation, and the
// change is saved over it: the waiting list no longer holds it, and the
// grid's current row, the listing on screen and the one F4 deletes stay
// one listing, which the delete question names.
TEST_F(GwuForm, ASavedListingMarkedDoneElsewhereStaysOnItsRowAndF4NamesAndDeletesIt)
{
    const QString first = QStringLiteral("6314090000");
    const QString second = QStringLiteral("6314090001");
    appendListings({{{"GWU01", first}, {"GWU10", "2026.03.01"}, {"GWU11", "한빛"}, {"GWU80", "아파트"},
                     {"GWU90", "N"}, {"GWU12", "101동 1203호\r\n84㎡"}},
                    {{"GWU01", second}, {"GWU10", "2026.03.02"}, {"GWU11", "푸른숲"}, {"GWU80", "빌라"},
                     {"GWU81", "전세"}, {"GWU90", "N"}, {"GWU12", "2동 301호\r\n59㎡"}}});
    form->showWaiting();
    key(Qt::Key_Down);
    ASSERT_EQ(form->currentKey(), second);
    key(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    edit("xEdit20")->SetText(QStringLiteral("김중개"));
    {
        SecondProcess other(QStringLiteral("GwuFormChild.OtherWorkstation"), {second});
        ASSERT_TRUE(other.waitForLine("done")) << other.output().constData();
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }

    // The other changed only the status, which this edit left alone: F12
    // stores the entry over it and keeps the status.
    prompts.clear();
    key(Qt::Key_F12);
    ASSERT_EQ(mode(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('|').toStdString();
    EXPECT_EQ(field(records(QStringLiteral("GWU.DBF")), 1, "GWU20"), QStringLiteral("김중개"));
    EXPECT_EQ(field(records(QStringLiteral("GWU.DBF")), 1, "GWU90"), QStringLiteral("Y"));

    // The grid shows every listing, on the saved one, and that is the
    // listing on screen.
    EXPECT_EQ(form->listCaption(), QStringLiteral("전체자료"));
    EXPECT_EQ(currentRowDesignation(), QStringLiteral("푸른숲"));
    EXPECT_EQ(edit("xEdit11")->Text().trimmed(), QStringLiteral("푸른숲"));
    EXPECT_EQ(form->currentKey(), second);

    prompts.clear();
    prompts.answerYes();
    key(Qt::Key_F4);
    EXPECT_EQ(prompts.questions(),
              QStringList{QStringLiteral("등록일자 : 2026.03.02\r부동산표시 : 푸른숲\r물건구분 : 빌라 (전세)\r"
                                         "동/호수 : 2동 301호\r\r현재 자료를 정말로 삭제하겠습니까 ?")});
    const QJsonArray left = records(QStringLiteral("GWU.DBF"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(field(left, 0, "GWU01"), first);
    EXPECT_EQ(currentRowDesignation(), edit("xEdit11")->Text().trimmed());
}

// Keys into the mobile, entered with its preset "010" selected from the
// third character: the whole number typed there keeps the preset once; one
// digit too many is refused with a message and nothing is stored.
TEST_F(GwuForm, AWholeMobileTypedOverItsPresetKeepsThePresetOnce)
{
    const struct {
        const char *typed, *stored;   // stored null: refused
    } cases[] = {{"01012345678", "010-1234-5678"}, {"098765432", "010-9876-5432"}, {"0123456789", nullptr}};
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        key(Qt::Key_F2);
        ASSERT_EQ(mode(), QStringLiteral("자료입력"));
        TypeText(FocusedIn(form.get()), QStringLiteral("매물"));
        edit("xEdit80")->SetText(QStringLiteral("아파트"));
        combo("ComboBox81")->setEditText(QStringLiteral("매매"));
        edit("xEdit12")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();   // the preset's selection
        QTest::keyClicks(FocusedIn(form.get()), QString::fromLatin1(c.typed));
        key(Qt::Key_F12);
        if (!c.stored) {
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("휴대폰 번호가 너무 깁니다.\r휴대폰 번호는 "
                                                                     "010-1234-5678처럼 11자리까지 입력하십시오. 확인 요망")});
            EXPECT_EQ(mode(), QStringLiteral("자료입력"));
            continue;
        }
        ASSERT_EQ(mode(), QStringLiteral("자료조회")) << prompts.messages().join('|').toStdString();
        const QJsonArray gwu = records(QStringLiteral("GWU.DBF"));
        ASSERT_EQ(gwu.size(), ++stored);
        EXPECT_EQ(field(gwu, stored - 1, "GWM12"), QString::fromLatin1(c.stored));
    }
    EXPECT_EQ(records(QStringLiteral("GWU.DBF")).size(), 2);
}

// A question about values changed on two workstations names each by what
// the user sees beside it: a box beside a field (the phone's type, the
// kind of deal) goes by that field's label, and no control is ever named
// by its internal name.
TEST_F(GwuForm, EveryEntryControlIsNamedByWhatTheUserSees)
{
    EXPECT_EQ(ControlCaption(combo("ComboBox30")), QStringLiteral("전화번호"));
    EXPECT_EQ(ControlCaption(combo("ComboBox31")), QStringLiteral("전화번호"));
    EXPECT_EQ(ControlCaption(combo("ComboBox81")), QStringLiteral("물건구분"));
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!qobject_cast<TxEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QPlainTextEdit *>(w))
            continue;
        if (w->objectName().isEmpty() || w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        const QString caption = ControlCaption(w);
        EXPECT_NE(caption, w->objectName()) << w->objectName().toStdString();
        EXPECT_FALSE(caption.startsWith(QLatin1String("ComboBox")) || caption.startsWith(QLatin1String("xEdit")))
            << w->objectName().toStdString();
    }
}
