// The lines window of one party driven by keys: numbering (also against
// another workstation adding a document meanwhile), continue, the line
// arithmetic, refused amounts, the commands that need a line, and the print
// command's number checks.
#include "documents/gwd_list.h"

#include "documents/gwscope02.h"
#include "core/ini_file.h"
#include "foundation/form_dbf_to_xls.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/screen_fit.h"
#include "tests/support/focused.h"
#include "tests/support/asked_after_merge.h"
#include "tests/support/second_process.h"
#include "tests/support/typed_dates.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

const QString kParty = QStringLiteral("         1");

class DocListWindow : public DocFixture {
protected:
    void open(const QString &key = kParty)
    {
        OpenDocumentTable(party);
        party.cursor().setOrder(QByteArrayLiteral("GWD01"));
        party.cursor().seek(cp949::encode(key));
        form = std::make_unique<TFormGWDocList>();
        form->PartyKey = key;
        form->PartyTable = &party;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(ScreenFitProblems(form.get()), QStringList());
    }
    void TearDown() override
    {
        form.reset();
        party.close();
        DocFixture::TearDown();
    }
    TxEdit *edit(const char *name) { return form->edit(name); }
    bool enabled(const char *name) { return form->findChild<QPushButton *>(QLatin1String(name))->isEnabled(); }
    QJsonArray lines() { return records(QStringLiteral("GWDL.DBF")); }

    DataTable party;
    std::unique_ptr<TFormGWDocList> form;
};

} // namespace

TEST_F(DocListWindow, FirstNumberThenContinueKeepsItForFourLines)
{
    addParty(kParty, QStringLiteral("가나상사"));
    open();
    EXPECT_FALSE(enabled("SpeedButtonRep"));
    EXPECT_FALSE(enabled("SpeedButtonTax"));
    press(form.get(), Qt::Key_F2);
    ASSERT_EQ(mode(form.get()), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit02")->Text(), QStringLiteral("         1"));
    EXPECT_EQ(QApplication::focusWidget(), edit("xEdit02"));
    for (const QString &item : {QStringLiteral("볼펜"), QStringLiteral("연필"), QStringLiteral("공책")}) {
        typeInto(edit("xEdit13"), item);
        press(form.get(), Qt::Key_F2);   // continue
        ASSERT_EQ(mode(form.get()), QStringLiteral("자료입력"));
        EXPECT_EQ(edit("xEdit02")->Text(), QStringLiteral("         1"));
    }
    typeInto(edit("xEdit13"), QStringLiteral("지우개"));
    press(form.get(), Qt::Key_F12);
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    const QJsonArray rows = lines();
    ASSERT_EQ(rows.size(), 4);
    for (const QJsonValue &r : rows) {
        EXPECT_EQ(field(r, "LST01"), kParty);
        EXPECT_EQ(field(r, "LST02"), QStringLiteral("         1"));
        EXPECT_EQ(field(r, "LST10") + field(r, "LST11") + field(r, "LST12"), QStringLiteral("20261217"));
    }
    // The window keeps no lock on the lines it added.
    for (quint32 r = 1; r <= 4; ++r)
        EXPECT_TRUE(EditableElsewhere(data + QStringLiteral("GWDL.DBF"), r, "LST13")) << r;
    // The commands needing a line follow the count after the save.
    EXPECT_TRUE(enabled("SpeedButtonRep"));
    EXPECT_TRUE(enabled("SpeedButtonTax"));
    // The next document gets the next number.
    press(form.get(), Qt::Key_F2);
    EXPECT_EQ(edit("xEdit02")->Text(), QStringLiteral("         2"));
    press(form.get(), Qt::Key_Escape);
}

// The line's 월 and 일 are one date with its year, checked as every date
// is, whichever way the day is left: a day its month has not is refused
// with one message and nothing is stored; a month or day of one digit is
// stored with its leading zero.
TEST_F(DocListWindow, TheLinesMonthAndDayAreCheckedAsOneDate)
{
    addParty(kParty, QStringLiteral("가나상사"));
    open();
    QStringList stored;
    for (const char *day : {"30", "5"}) {
        const bool refused = qstrcmp(day, "30") == 0;
        for (LeaveBy way : kLeaveWays) {
            SCOPED_TRACE(std::string(day) + " " + leaveName(way));
            press(form.get(), Qt::Key_F2);
            ASSERT_EQ(mode(form.get()), QStringLiteral("자료입력"));
            edit("xEdit13")->SetText(QStringLiteral("볼펜"));
            prompts.clear();
            TypeDateAndLeave(edit("xEdit11"), edit("xEdit10"), QStringLiteral("2"), LeaveBy::Tab);
            TypeDateAndLeave(edit("xEdit12"), edit("xEdit13"), QString::fromLatin1(day), way);
            if (refused) {
                EXPECT_EQ(prompts.messages(),
                          QStringList{QStringLiteral("2026.02.30 : 없는 날짜입니다.\r2026년 2월은 1일부터 28일까지 있습니다. 확인 요망")});
                EXPECT_EQ(QApplication::focusWidget(), edit("xEdit12"));
                EXPECT_EQ(mode(form.get()), QStringLiteral("자료입력"));
                press(form.get(), Qt::Key_Escape);
                continue;
            }
            if (way != LeaveBy::F12)
                press(form.get(), Qt::Key_F12);
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
            EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
            stored << QStringLiteral("20260205");
        }
    }
    QStringList dates;
    for (const QJsonValue &r : lines())
        dates << field(r, "LST10") + field(r, "LST11") + field(r, "LST12");
    EXPECT_EQ(dates, stored);
}

// The other workstation: its own lines window on the party (args: the
// party's number, then the child's own), where work enters and saves a
// line; nothing is asked and no message shown.
namespace {

void InSecondLinesWindow(const std::function<void(TFormGWDocList &, const QStringList &)> &work)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    RecordForm::setRightChecker([](const QString &) { return true; });
    const QString key = QStringLiteral("%1").arg(args.value(0), 10);
    DataTable party;
    OpenDocumentTable(party);
    party.cursor().setOrder(QByteArrayLiteral("GWD01"));
    party.cursor().seek(cp949::encode(key));
    {
        TFormGWDocList form;
        form.PartyKey = key;
        form.PartyTable = &party;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        work(form, args.mid(1));
        QTest::keyClick(FocusedIn(&form), Qt::Key_F12);
        EXPECT_TRUE(form.isBrowsing());
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('/').toStdString();
    RecordForm::setRightChecker({});
}

} // namespace

// F2 and a line saved under the number it proposes.
TEST(DocNumberChild, SecondWorkstation)
{
    InSecondLinesWindow([](TFormGWDocList &form, const QStringList &) {
        QTest::keyClick(FocusedIn(&form), Qt::Key_F2);
        form.edit("xEdit13")->SetText(QStringLiteral("연필"));
    });
}

// F3 on the party's line, "edit=text" each typed in turn (args), F12 in
// the last edit typed into.
TEST(DocLineChild, SecondWorkstation)
{
    InSecondLinesWindow([](TFormGWDocList &form, const QStringList &entries) {
        QTest::keyClick(FocusedIn(&form), Qt::Key_F3);
        for (const QString &entry : entries) {
            const qsizetype at = entry.indexOf(QLatin1Char('='));
            TxEdit *e = form.edit(entry.left(at).toLatin1().constData());
            e->setFocus();   // leaving the edit before works out what follows from it
            e->SetText(entry.mid(at + 1));
        }
    });
}

// F2 here and on another workstation propose the same number for a new
// document; the other saves first. This save asks: yes takes the next free
// number, no keeps the number knowingly and the two lines make one document.
TEST_F(DocListWindow, AProposedNumberSavedElsewhereSinceF2IsAskedAbout)
{
    struct Case {
        const char *party;
        bool nextNumber;
        QString mine;   // this line's stored number
    };
    const Case cases[] = {
        {"1", true, QStringLiteral("         2")},
        {"2", false, QStringLiteral("         1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.party);
        prompts.clear();
        const QString key = QStringLiteral("%1").arg(QLatin1String(c.party), 10);
        addParty(key, QStringLiteral("가나상사"));
        form.reset();
        party.close();
        open(key);
        press(form.get(), Qt::Key_F2);
        ASSERT_EQ(edit("xEdit02")->Text(), QStringLiteral("         1"));
        typeInto(edit("xEdit13"), QStringLiteral("볼펜"));
        {
            SecondProcess other(QStringLiteral("DocNumberChild.SecondWorkstation"), {QLatin1String(c.party)});
            ASSERT_TRUE(other.finish()) << other.output().constData();
        }
        c.nextNumber ? prompts.answerYes() : prompts.answerNo();
        press(form.get(), Qt::Key_F12);
        ASSERT_EQ(prompts.questions().size(), 1);
        EXPECT_EQ(prompts.questions().at(0),
                  QStringLiteral("제안된 문서번호를 다른 작업자가 먼저 사용하였습니다.\r문서번호 : 1\r\r"
                                 "다음 빈 문서번호(2)로 저장하겠습니까 ?\r"
                                 "(아니오: 문서번호 1 그대로 저장하여 같은 문서로 합칩니다)"));
        EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
        QStringList stored;
        for (const QJsonValue &r : lines())
            if (field(r, "LST01") == key)
                stored << field(r, "LST02") + QLatin1Char(':') + field(r, "LST13");
        EXPECT_EQ(stored, (QStringList{QStringLiteral("         1:연필"), c.mine + QStringLiteral(":볼펜")}));
        EXPECT_EQ(edit("xEdit02")->Text(), c.mine);
    }
}

// A line of 10,000 x 2 edited here (the unit price) while another
// workstation saves its own change of the line. The supply amount and the
// VAT follow from the inputs: never compared, worked out again from the
// line as it is stored. An input the other changed only is merged without a
// question (also when both sides' supply amounts came out the same); the
// unit price changed on both sides is asked about by its caption alone,
// and after No the save stores this price with the other's quantity and
// the amounts that follow from both.
TEST_F(DocListWindow, ALineEditedOnTwoWorkstationsStoresAmountsThatFollowItsInputs)
{
    struct Case {
        const char *party;
        QStringList theirs;
        QString asked;   // the captions named; empty: no question
        QString quantity;
        QString supply;
        QString vat;
    };
    const Case cases[] = {
        {"1", {QStringLiteral("xEdit16=4")}, {}, QStringLiteral("4"), QStringLiteral("80000"), QStringLiteral("8000")},
        {"2", {QStringLiteral("xEdit16=3")}, {}, QStringLiteral("3"), QStringLiteral("60000"), QStringLiteral("6000")},
        {"3", {QStringLiteral("xEdit15=30000"), QStringLiteral("xEdit16=3")}, QStringLiteral("단가"),
         QStringLiteral("3"), QStringLiteral("60000"), QStringLiteral("6000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.party);
        prompts.clear();
        const QString key = QStringLiteral("%1").arg(QLatin1String(c.party), 10);
        addParty(key, QStringLiteral("가나상사"));
        addLine(key, QStringLiteral("         1"), QStringLiteral("볼펜"), 10000, 2);
        form.reset();
        party.close();
        open(key);
        press(form.get(), Qt::Key_F3);
        ASSERT_EQ(mode(form.get()), QStringLiteral("자료수정"));
        typeInto(edit("xEdit15"), QStringLiteral("20000"));
        typeInto(edit("xEdit16"), QStringLiteral("2"));
        {
            SecondProcess other(QStringLiteral("DocLineChild.SecondWorkstation"), QStringList{QLatin1String(c.party)} + c.theirs);
            ASSERT_TRUE(other.finish()) << other.output().constData();
        }
        prompts.answerNo();
        press(form.get(), Qt::Key_F12);   // in the quantity, as leaving it would
        ASSERT_TRUE(AskedAfterMerge(prompts.questions(), c.asked));
        if (!c.asked.isEmpty()) {
            ASSERT_EQ(mode(form.get()), QStringLiteral("자료수정"));
            press(form.get(), Qt::Key_F12);
            EXPECT_EQ(prompts.questions().size(), 1);
        }
        EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
        QStringList stored;
        for (const QJsonValue &r : lines())
            if (field(r, "LST01") == key)
                stored << field(r, "LST15") + QLatin1Char('x') + field(r, "LST16") + QLatin1Char('=') +
                              field(r, "LST17") + QLatin1Char('+') + field(r, "LST19");
        EXPECT_EQ(stored, QStringList{QStringLiteral("20000x") + c.quantity + QLatin1Char('=') + c.supply +
                                      QLatin1Char('+') + c.vat});
    }
}

// A line another program stored in another form than this window writes it
// (a month of one digit, texts with leading blanks): while this window
// changes its quantity, the lines window of another workstation changes one
// of those values. Nobody is asked, both changes are kept, what nobody
// touched is stored as it was, and the amounts follow the inputs.
TEST_F(DocListWindow, ValuesInAnotherFormStayAsStoredAndAnothersChangeOfThemAreKept)
{
    struct Case {
        const char *party;
        QStringList theirs;   // the other window's typing (DocLineChild: "edit=text")
        // The line as stored afterwards: day, month, item, size.
        const char *day;
        const char *month;
        const char *item;
        const char *size;
    };
    const Case cases[] = {
        {"1", {QStringLiteral("xEdit12=06")}, "06", "3", " 볼펜", "  A4"},
        {"2", {QStringLiteral("xEdit13=연필")}, "05", "3", "연필", "  A4"},
        {"3", {QStringLiteral("xEdit11=04")}, "05", "04", " 볼펜", "  A4"},
        {"4", {QStringLiteral("xEdit14=B5")}, "05", "3", " 볼펜", "B5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.party);
        prompts.clear();
        const QString key = QStringLiteral("%1").arg(QLatin1String(c.party), 10);
        addParty(key, QStringLiteral("가나상사"));
        appendRows(OpenDocumentLineTable,
                   {{{"LST01", key}, {"LST02", QStringLiteral("         1")}, {"LST10", QStringLiteral("2026")},
                     {"LST11", QStringLiteral("3")}, {"LST12", QStringLiteral("05")}, {"LST13", QStringLiteral(" 볼펜")},
                     {"LST14", QStringLiteral("  A4")}, {"LST15", QStringLiteral("1000")}, {"LST16", QStringLiteral("2")},
                     {"LST17", QStringLiteral("2000")}, {"LST18", QStringLiteral("10")}, {"LST19", QStringLiteral("200")}}});
        form.reset();
        party.close();
        open(key);
        press(form.get(), Qt::Key_F3);
        ASSERT_EQ(mode(form.get()), QStringLiteral("자료수정"));
        typeInto(edit("xEdit16"), QStringLiteral("3"));
        {
            SecondProcess other(QStringLiteral("DocLineChild.SecondWorkstation"), QStringList{QLatin1String(c.party)} + c.theirs);
            ASSERT_TRUE(other.finish()) << other.output().constData();
        }
        press(form.get(), Qt::Key_F12);
        EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
        EXPECT_EQ(prompts.questions(), QStringList());
        EXPECT_EQ(prompts.messages(), QStringList());
        for (const QJsonValue &r : records(QStringLiteral("GWDL.DBF"))) {
            if (field(r, "LST01") != key)
                continue;
            EXPECT_EQ(field(r, "LST11"), QString::fromUtf8(c.month));
            EXPECT_EQ(field(r, "LST12"), QString::fromUtf8(c.day));
            EXPECT_EQ(field(r, "LST13"), QString::fromUtf8(c.item));
            EXPECT_EQ(field(r, "LST14"), QString::fromUtf8(c.size));
            EXPECT_EQ(field(r, "LST16"), QStringLiteral("3"));
            EXPECT_EQ(field(r, "LST17"), QStringLiteral("3000"));
            EXPECT_EQ(field(r, "LST19"), QStringLiteral("300"));
        }
    }
}

TEST_F(DocListWindow, LineArithmeticOnLeavingTheFields)
{
    addParty(kParty, QStringLiteral("가나상사"));
    open();
    press(form.get(), Qt::Key_F2);
    typeInto(edit("xEdit15"), QStringLiteral("1500"));
    typeInto(edit("xEdit16"), QStringLiteral("3"));
    press(form.get(), Qt::Key_Return);   // leaves the quantity
    EXPECT_EQ(edit("xEdit17")->Text().trimmed(), QStringLiteral("4,500"));
    EXPECT_EQ(edit("xEdit19")->Text().trimmed(), QStringLiteral("0"));   // not until the amount or rate is left
    typeInto(edit("xEdit18"), QStringLiteral("10"));
    press(form.get(), Qt::Key_Return);   // leaves the rate
    EXPECT_EQ(edit("xEdit19")->Text().trimmed(), QStringLiteral("450"));
    typeInto(edit("xEdit17"), QStringLiteral("12345"));
    press(form.get(), Qt::Key_Return);   // leaves the supply amount
    EXPECT_EQ(edit("xEdit19")->Text().trimmed(), QStringLiteral("1,234"));
    typeInto(edit("xEdit18"), QStringLiteral("0"));
    press(form.get(), Qt::Key_Return);
    EXPECT_EQ(edit("xEdit19")->Text().trimmed(), QStringLiteral("0"));
    // A VAT typed after the rate stays as typed.
    typeInto(edit("xEdit19"), QStringLiteral("77"));
    press(form.get(), Qt::Key_F12);
    const QJsonArray rows = lines();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(field(rows[0], "LST17"), QStringLiteral("12345"));
    EXPECT_EQ(field(rows[0], "LST19"), QStringLiteral("77"));
}

TEST_F(DocListWindow, F12InTheSupplyAmountStoresTheVatLeavingItWouldWorkOut)
{
    addParty(kParty, QStringLiteral("가나상사"));
    open();
    press(form.get(), Qt::Key_F2);
    typeInto(edit("xEdit13"), QStringLiteral("볼펜"));
    typeInto(edit("xEdit18"), QStringLiteral("10"));
    typeInto(edit("xEdit17"), QStringLiteral("20000"));
    // Saved while the cursor is still in the supply amount.
    press(form.get(), Qt::Key_F12);
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    const QJsonArray rows = lines();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(field(rows[0], "LST17"), QStringLiteral("20000"));
    EXPECT_EQ(field(rows[0], "LST19"), QStringLiteral("2000"));
}

// Saved while the caret is still in the quantity: a VAT the supply amount
// has moved away from (a new line whose VAT was never worked out, an edited
// line whose quantity changed) is worked out again as leaving the supply
// amount would; a VAT typed by hand, or the stored VAT of a line whose
// supply amount stayed, stays as it is.
TEST_F(DocListWindow, F12InTheQuantityWorksOutTheVatOfAMovedSupplyAmount)
{
    addParty(kParty, QStringLiteral("가나상사"));
    // A stored line whose VAT was typed by hand (not 10 % of 2,000).
    addLine(kParty, QStringLiteral("         1"), QStringLiteral("연필"), 1000, 2);
    {
        DataTable t;
        OpenDocumentLineTable(t);
        t.table().editRecord(1, [&] { t.table().setInteger(t.table().fieldIndexOrThrow(u"LST19"), 150); });
        t.close();
    }
    open();
    struct Case {
        const char *what;
        bool adding;
        QString price;      // empty: left as it is
        QString quantity;
        QString vat;        // typed by hand after the quantity was left; empty: none
        qint64 supply;
        qint64 storedVat;
    };
    // The stored line is the current one when the window opens.
    const Case cases[] = {
        {"edited line, supply amount as stored", false, {}, QStringLiteral("2"), {}, 2000, 150},
        {"edited line, quantity alone", false, {}, QStringLiteral("3"), {}, 3000, 300},
        {"edited line, VAT typed by hand", false, {}, QStringLiteral("4"), QStringLiteral("55"), 4000, 55},
        {"new line", true, QStringLiteral("2000"), QStringLiteral("2"), {}, 4000, 400},
        {"new line, VAT typed by hand", true, QStringLiteral("3000"), QStringLiteral("3"), QStringLiteral("55"), 9000, 55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        press(form.get(), c.adding ? Qt::Key_F2 : Qt::Key_F3);
        ASSERT_EQ(mode(form.get()), c.adding ? QStringLiteral("자료입력") : QStringLiteral("자료수정"));
        if (c.adding)
            typeInto(edit("xEdit13"), QStringLiteral("볼펜"));
        if (!c.price.isEmpty())
            typeInto(edit("xEdit15"), c.price);
        typeInto(edit("xEdit16"), c.quantity);
        if (!c.vat.isEmpty()) {
            typeInto(edit("xEdit19"), c.vat);
            typeInto(edit("xEdit16"), c.quantity);
        }
        press(form.get(), Qt::Key_F12);   // still in the quantity
        ASSERT_EQ(mode(form.get()), QStringLiteral("자료조회"));
        const QJsonArray rows = lines();
        const QJsonValue line = c.adding ? rows.last() : rows.first();
        EXPECT_EQ(field(line, "LST17"), QString::number(c.supply));
        EXPECT_EQ(field(line, "LST19"), QString::number(c.storedVat));
    }
}

TEST_F(DocListWindow, LargeEntriesMultiplyExactlyAndOverLongAmountsAreRefusedAtSave)
{
    addParty(kParty, QStringLiteral("가나상사"));
    open();
    press(form.get(), Qt::Key_F2);
    typeInto(edit("xEdit15"), QStringLiteral("999999"));
    typeInto(edit("xEdit16"), QStringLiteral("99999"));
    press(form.get(), Qt::Key_Return);
    EXPECT_EQ(edit("xEdit17")->Text().trimmed(), QStringLiteral("99,998,900,001"));
    press(form.get(), Qt::Key_Return);   // leaves the supply amount
    EXPECT_EQ(edit("xEdit19")->Text().trimmed(), QStringLiteral("9,999,890,000"));
    struct Case {
        const char *edit;
        QString value;
        QString message;
    };
    const Case cases[] = {
        {"xEdit17", QStringLiteral("99998900001"), QStringLiteral("[공급가액] 항목은 999,999,999까지 입력할 수 있습니다. 확인요망")},
        {"xEdit15", QStringLiteral("1000000"), QStringLiteral("[단가] 항목은 999,999까지 입력할 수 있습니다. 확인요망")},
        {"xEdit16", QStringLiteral("100000"), QStringLiteral("[수량] 항목은 99,999까지 입력할 수 있습니다. 확인요망")},
    };
    for (const Case &c : cases) {
        prompts.clear();
        typeInto(edit("xEdit15"), QStringLiteral("1"));
        typeInto(edit("xEdit16"), QStringLiteral("1"));
        typeInto(edit("xEdit17"), QStringLiteral("1"));
        typeInto(edit(c.edit), c.value);
        press(form.get(), Qt::Key_F12);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().first(), c.message);
        EXPECT_EQ(mode(form.get()), QStringLiteral("자료입력"));
    }
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(DocListWindow, DeletingTheLastLineDisablesTheLineCommands)
{
    addParty(kParty, QStringLiteral("가나상사"));
    addLine(kParty, QStringLiteral("         1"), QStringLiteral("볼펜"), 1000, 1);
    open();
    EXPECT_TRUE(enabled("SpeedButtonDel"));
    prompts.answerYes();
    press(form.get(), Qt::Key_F4);
    EXPECT_EQ(prompts.questions().value(0), QStringLiteral("현재 자료를 정말로 삭제하겠습니까 ?"));
    EXPECT_TRUE(lines().isEmpty());
    for (const char *name : {"SpeedButtonRep", "SpeedButtonDel", "SpeedButtonTax", "SpeedButtonTra"})
        EXPECT_FALSE(enabled(name)) << name;
}

TEST_F(DocListWindow, PrintingChecksTheNumberAgainstThisPartysLines)
{
    addParty(kParty, QStringLiteral("가나상사"));
    addParty(QStringLiteral("         2"), QStringLiteral("다라상사"));
    addLine(kParty, QStringLiteral("         1"), QStringLiteral("볼펜"), 1000, 1);
    addLine(QStringLiteral("         2"), QStringLiteral("         5"), QStringLiteral("연필"), 500, 2);
    open();
    struct Case {
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("5"), QStringLiteral("해당하는 문서번호가 없습니다.")},
        {QString(), QStringLiteral("문서번호는 필히 입력해야 합니다.")},
    };
    for (const Case &c : cases) {
        prompts.clear();
        QString date;
        bool summaryEnabled = true;
        prompts.answerDialog([&](QDialog *dialog) {
            auto *scope = qobject_cast<TFormGWScope02 *>(dialog);
            auto *number = scope->findChild<TxEdit *>(QStringLiteral("xEditNo"));
            QWidget *focused = FocusedIn(scope);
            date = scope->findChild<TxEdit *>(QStringLiteral("xEditDate"))->Text();
            summaryEnabled = scope->findChild<QCheckBox *>(QStringLiteral("CheckSummary"))->isEnabled();
            EXPECT_EQ(focused, number);
            number->selectAll();
            QTest::keyClick(number, Qt::Key_Delete);
            QTest::keyClicks(number, c.typed);
            QTest::keyClick(number, Qt::Key_F12);   // OK from inside the number
            EXPECT_EQ(scope->DocumentNo, QString(10 - c.typed.size(), QLatin1Char(' ')) + c.typed);
            return scope->result();
        });
        press(form.get(), Qt::Key_F10);   // the statement: no summary line
        EXPECT_EQ(date, QStringLiteral("2026.12.17"));
        EXPECT_FALSE(summaryEnabled);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().first(), c.message);
    }
}

TEST_F(DocListWindow, ExportSuggestsANameWithoutPathSeparatorsAndTicksTextCells)
{
    appendRows(OpenDocumentTable, {{{"GWD01", kParty}, {"GWD03", QStringLiteral("가/나\\다")},
                                    {"GWD12", QStringLiteral("1\t2")}}});
    addLine(kParty, QStringLiteral("         7"), QStringLiteral("볼펜"), 1000, 1);
    open();
    QString suggested;
    bool textCells = false;
    prompts.answerDialog([&](QDialog *dialog) {
        auto *xls = qobject_cast<DbfToXlsForm *>(dialog);
        suggested = xls ? xls->ExportFileName : QString();
        textCells = dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxCellType"))->isChecked();
        return int(QDialog::Rejected);
    });
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonXls"))->click();
    EXPECT_EQ(suggested, QStringLiteral("20261217-7 가_나_다(1_2)"));
    EXPECT_TRUE(textCells);
    // The export checks the print right.
    RecordForm::setRightChecker([](const QString &code) { return code != QLatin1String("PRT"); });
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonXls"))->click();
    EXPECT_EQ(prompts.shown().size(), 1);
}

TEST_F(DocListWindow, ALayoutOtherThanTheTwoPrintsNothing)
{
    IniFile(DocSettingsPath()).writeString(QStringLiteral("GWD"), QStringLiteral("TAXFORM"), QStringLiteral("7"));
    addParty(kParty, QStringLiteral("가나상사"));
    addLine(kParty, QStringLiteral("         1"), QStringLiteral("볼펜"), 1000, 1);
    open();
    prompts.answerDialog([](QDialog *dialog) {
        QTest::keyClick(FocusedIn(dialog), Qt::Key_F12);
        return dialog->result();
    });
    press(form.get(), Qt::Key_F9);
    // The options dialog and nothing after it: no print dialog, no message.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().text, QStringLiteral("FormGWScope02"));
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}
