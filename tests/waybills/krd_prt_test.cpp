// The waybill printers: every courier form to a text file equals its golden
// file; the large address words and the area code go to the printer only;
// the template lines' weight and the continuous paper kept in QNPRINT.INI;
// area-code patterns.
#include "waybills/krd_batch.h"
#include "waybills/krd_prt.h"

#include "core/ini_file.h"
#include "tests/waybills/krd_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/paper_check.h"

#include <QProcess>
#include <QTemporaryDir>
#include <functional>

using namespace gw;
using namespace gw::test;

namespace {

// Gives each test two customers, a set of sender and parcel settings and one batch already copied
// into the waybill table, with the cursor on its first row. The table and the key are shared by
// the helpers, so a test that makes another batch must store the new key itself.
class WaybillPrint : public WaybillFixture {
protected:
    void SetUp() override
    {
        WaybillFixture::SetUp();
        // The first customer has a name, an address in two parts and a six-digit postal code with
        // a hyphen. The second has no name, only a company, and a five-digit code, so the company
        // has to stand in for the name and the postal boxes have one digit too few.
        addCustomers({
            {{"GWM01", QStringLiteral("홍길동")}, {"GWM12", QStringLiteral("010-1234-5678")},
             {"GWM31", QStringLiteral("135-080")}, {"GWM32", QStringLiteral("서울시 강남구 역삼동 ")},
             {"GWM33", QStringLiteral("123-4번지")}, {"CID34", QStringLiteral("025551234")}},
            {{"GWM01", QString()}, {"GWM24", QStringLiteral("대한상사")},
             {"GWM31", QStringLiteral("48058")}, {"GWM32", QStringLiteral("부산시")}},
        });
        setSettings({{"PRTSEND", "Y"}, {"PRTNAME", QStringLiteral("우리가게")}, {"PRTPOST", "100-200"},
                     {"PRTJUSO1", QStringLiteral("서울시 중구 명동 1")}, {"PRTTEL1", "02-777-8888"},
                     {"PRTTEL2", "010-9999-0000"}, {"CTRYCHK", "Y"}, {"KPSKGYN", "Y"}, {"KPSKG", "5KG"},
                     {"KPSCMYN", "Y"}, {"KPSCM", "60CM"}, {"KPSPAYYN", "Y"}, {"KPSPAY", "1"}});
        OpenWaybillTable(waybills);
        key = batch();
        ASSERT_TRUE(LimitToWaybillBatch(waybills, key));
    }

    // A new batch of the stamped customers; its key.
    QString batch()
    {
        DataTable source;
        openSource(source);
        // The address choice stays at its default 0, so the home fields are copied. Fee 1 stores
        // "착불", and the 3000 reaches KRD35 only because feeApplied is set too.
        WaybillChoices choices;
        choices.fee = 1;
        choices.date = QStringLiteral("2026.12.17");
        choices.note = QStringLiteral("파손주의");
        choices.feeApplied = true;
        choices.feeAmount = 3000;
        return CopyWaybillBatch(waybills, source.cursor(), choices);
    }

    std::unique_ptr<TKRPrtBase> printer(int labelSel)
    {
        // The form number is written to the settings and read back, so the choice takes the same
        // way as in the program. The other settings from SetUp stay as they are.
        setSettings({{"LABELSEL", QString::number(labelSel)}});
        auto p = MakeWaybillPrinter(ReadWaybillSettings());
        // Numbers without a form give a null printer, which is handed back for the test to check.
        if (p) {
            p->Table = &waybills;
            p->PrintDate = QStringLiteral("2026.12.17");
        }
        return p;
    }

    DataTable waybills;
    QString key;
};

} // namespace

TEST_F(WaybillPrint, EveryCourierFormToATextFileEqualsItsGoldenFile)
{
    for (int sel = 0; sel <= 10; ++sel) {
        auto p = printer(sel);
        ASSERT_TRUE(p) << sel;
        const QString out = data + QStringLiteral("waybill%1.txt").arg(sel);
        answerTextFile(out);
        // Puts the cursor back on the batch's first row, so each form starts from the same waybill
        // wherever the run before left it.
        LimitToWaybillBatch(waybills, key);
        p->Execute();
        // The form number is part of the golden file's name, so forms whose reports share a name
        // still have a file each. Form 0 is compared with the report name followed by "_0.txt".
        ExpectGolden(readAll(out), QStringLiteral(GW_TEST_SOURCE_DIR "/golden/") + p->reportName()
                                       + QStringLiteral("_%1.txt").arg(sel));
    }
    // The numbers run from 0 to 10; the two after them must give no printer.
    EXPECT_FALSE(printer(11));
    EXPECT_FALSE(printer(12));
    for (const QString &m : prompts.messages())
        EXPECT_TRUE(m.startsWith(QStringLiteral("보고서가 텍스트 화일로 생성되었습니다."))) << m.toStdString();
}

// Every courier form from a printer on its own continuous paper, three
// waybills, the last with the longest address words a customer's address
// holds: every character of each waybill on the paper, nothing printed
// over anything else (the large address words included).
TEST_F(WaybillPrint, EveryCourierFormComesOutWholeOnItsPaper)
{
    addCustomers({{{"GWM01", QStringLiteral("남궁민수")}, {"GWM31", QStringLiteral("63535")},
                   {"GWM32", QStringLiteral("제주특별자치도 서귀포시 안덕면 사계로 12")},   // 40 bytes, all of GWM32
                   {"GWM33", QStringLiteral("산방산아래마을 가동 나동 다동 라동 마동1")},
                   {"CID34", QStringLiteral("0647941234")}}});
    // The new batch holds all three customers. The batch of two made in SetUp is still in the
    // table, and only the key keeps it off the paper.
    key = batch();
    for (int sel = 0; sel <= 10; ++sel) {
        auto p = printer(sel);
        ASSERT_TRUE(p) << sel;
        SCOPED_TRACE(p->reportName().toStdString());
        // The scope is set inside the callback, so the cursor is on the first waybill at the
        // moment printing begins.
        const PaperRun run = printOnPaper(prompts, data, [&] {
            LimitToWaybillBatch(waybills, key);
            p->Execute();
        });
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        // One page for each waybill: a form that ran past its paper, or two that shared one, would
        // change the count.
        EXPECT_EQ(testsupport::pdfPages(run.pdf).size(), 3);
    }
}

TEST_F(WaybillPrint, FeeOfThreeThousandAndPostalDigits)
{
    auto p = printer(8);
    const printing::TemplateFields f = p->fields();
    auto value = [&](const char *k) {
        for (const auto &[key, v] : f)
            if (key == k)
                return cp949::decode(v);
        return QStringLiteral("<none>");
    };
    // The amount gets its thousands comma and is filled with blanks on the left to seven
    // characters.
    EXPECT_EQ(value(".COST1"), QStringLiteral("  3,000"));
    EXPECT_EQ(value(".SHOP"), QStringLiteral("[ 2026.12.17 ]"));
    // Each postal digit has a field of its own. 135-080 loses its hyphen and becomes six
    // full-width digits, %1 to %6.
    EXPECT_EQ(value("%1") + value("%2") + value("%3") + value("%4") + value("%5") + value("%6"),
              QStringLiteral("１３５０８０"));
    EXPECT_EQ(value(".KG999"), QStringLiteral("5KG"));
    EXPECT_EQ(value(".PAY00"), QString());
    EXPECT_EQ(value(".PAY01"), QStringLiteral("★★★"));
    // fields() reads the table's current row, so moving the cursor is enough for the same printer
    // to give the second waybill.
    waybills.cursor().next();
    const printing::TemplateFields second = p->fields();
    // Joins the values of all fields whose name starts with a percent sign, in the order the
    // printer lists them. 48058 fills five boxes and leaves a blank in the sixth, hence the space
    // at the end of the expected text.
    QString digits;
    for (const auto &[key, v] : second)
        if (key.startsWith('%'))
            digits += cp949::decode(v);
    EXPECT_EQ(digits, QStringLiteral("４８０５８ "));   // a five-digit code keeps its fourth digit
}

TEST_F(WaybillPrint, LargeAddressWordsAndAreaCodeGoToThePrinterOnly)
{
    QTemporaryDir dir;
    printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(dir.filePath("w.pdf"), PdfPrinterDirectory::Page::Default));
    // Row 1 does not occur in the first customer's address. Rows 2 and 3 both do, as "강남?" and
    // "강남구" each match "강남구", so getting A77 and not A99 shows that the earlier row is taken.
    const AreaCodeTable codes = ParseAreaCodes(cp949::encode(
        QStringLiteral("STEP\tPART\tCOMMON\tCLOTH\r\n1\t부산*\tB01\tX\r\n2\t강남?\tA77\tY\r\n3\t강남구\tA99\tZ\r\n")));
    QList<std::tuple<int, int, QString, int>> drawn;
    auto p = printer(0);
    // The printer is given the table's address, so the table has to live at least as long as the
    // printer. It is declared first and therefore destroyed later.
    p->AreaCodes = &codes;
    // Takes the place of the real drawing and records row, column, text and size, so that the
    // large words can be compared as plain values.
    p->DrawLarge = [&](int row, int col, const QString &text, int points) { drawn.append({row, col, text, points}); };
    auto run = [&](const char *button) {
        // The answer is a callback that presses the named button once the print dialog is up, so
        // it has to be set before Execute().
        prompts.answerDialog([button](QDialog *d) {
            d->findChild<QPushButton *>(QLatin1String(button))->click();
            return d->result();
        });
        LimitToWaybillBatch(waybills, key);
        p->Execute();
    };
    run("BitBtnPrtAll");
    using D = std::tuple<int, int, QString, int>;
    // The first three words of the address stand at rows 3, 5 and 7 in 20 points, and the area
    // code follows at row 9 in 24 points, all at column 69.
    EXPECT_EQ(drawn, (QList<D>{D{3, 69, QStringLiteral("서울시"), 20}, D{5, 69, QStringLiteral("강남구"), 20},
                               D{7, 69, QStringLiteral("역삼동"), 20}, D{9, 69, QStringLiteral("A77"), 24}}));
    // The recorder stays attached for the text-file run. Emptying the list first means that
    // whatever it holds afterwards can only come from that run.
    drawn.clear();
    answerTextFile(data + QStringLiteral("w.txt"));
    LimitToWaybillBatch(waybills, key);
    p->Execute();
    EXPECT_TRUE(drawn.isEmpty());
    // The directory set above points into this test's temporary folder, which is removed when the
    // test ends, so it must not stay in force for the tests after it.
    printing::setPrinterDirectory(nullptr);
}

TEST_F(WaybillPrint, TemplateLinesPrintBoldButOnTheYellowCapForms)
{
    // The fonts of the printed PDF: the template lines alone (the large
    // words go elsewhere), bold on the 현대택배 form, regular on 옐로우캡.
    QTemporaryDir dir;
    // Prints the batch to a PDF of its own for each form and returns the font list of the pdffonts
    // tool, which has to be installed where the tests run.
    const auto fontsOf = [&](int labelSel) {
        const QString pdf = dir.filePath(QStringLiteral("w%1.pdf").arg(labelSel));
        printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf, PdfPrinterDirectory::Page::Default));
        auto p = printer(labelSel);
        // An empty hook swallows the large words; otherwise their font would be listed too and the
        // check for bold would say nothing about the template lines.
        p->DrawLarge = [](int, int, const QString &, int) {};
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnPrtAll"))->click();
            return d->result();
        });
        LimitToWaybillBatch(waybills, key);
        p->Execute();
        printing::setPrinterDirectory(nullptr);
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {pdf});
        fonts.waitForFinished();
        return QString::fromUtf8(fonts.readAllStandardOutput());
    };
    const QString bold = fontsOf(0);
    EXPECT_TRUE(bold.contains(QStringLiteral("Bold"))) << bold.toStdString();
    const QString regular = fontsOf(4);
    // Guards the check after it: an empty list, as from a missing tool, also contains no "Bold"
    // and would pass there unnoticed.
    EXPECT_TRUE(regular.contains(QStringLiteral("NanumGothicCoding"))) << regular.toStdString();
    EXPECT_FALSE(regular.contains(QStringLiteral("Bold"))) << regular.toStdString();
}

TEST_F(WaybillPrint, TheContinuousPaperIsTheReportsDefault)
{
    QTemporaryDir dir;
    const auto pageSize = [&](int labelSel) {
        const QString pdf = dir.filePath(QStringLiteral("p%1.pdf").arg(labelSel));
        printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf, PdfPrinterDirectory::Page::Default));
        auto p = printer(labelSel);
        p->DrawLarge = [](int, int, const QString &, int) {};
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnPrtAll"))->click();
            return d->result();
        });
        LimitToWaybillBatch(waybills, key);
        p->Execute();
        printing::setPrinterDirectory(nullptr);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished();
        // The label "Page size:" is ten characters long, so mid(10) starts at the value. The first
        // three words are kept, turning "595 x 337 pts" into "595 x 337".
        for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Page size:")))
                return line.mid(10).trimmed().section(QLatin1Char(' '), 0, 2);
        return QString();
    };
    // 현대택배 21cm x 11.9cm, stored as the report's paper; EMS 25cm x 15.19cm.
    EXPECT_EQ(pageSize(0), QStringLiteral("595 x 337"));
    IniFile settings(folders.programFolder() + QStringLiteral("LOG/QNPRINT.INI"));
    // The paper is stored in tenths of a millimetre, while the PDF counts points of 1/72 inch:
    // 2100 is 210 mm, or 595 points, and 1190 is 119 mm, or 337 points.
    EXPECT_EQ(settings.readString(QStringLiteral("KRPRT#90"), QStringLiteral("PAPERWIDTH")), QStringLiteral("2100"));
    EXPECT_EQ(settings.readString(QStringLiteral("KRPRT#90"), QStringLiteral("PAPERHEIGHT")), QStringLiteral("1190"));
    EXPECT_EQ(pageSize(6), QStringLiteral("709 x 431"));
    // A paper kept in the settings is the one used.
    settings.writeString(QStringLiteral("KRPRT#90"), QStringLiteral("PAPERHEIGHT"), QStringLiteral("1500"));
    // 1500 is 150 mm, or 425 points. The width is unchanged, so only the edited height may differ
    // from the first print.
    EXPECT_EQ(pageSize(0), QStringLiteral("595 x 425"));
}

TEST(WaybillAreaCodes, PatternsAgainstAddresses)
{
    // In "강남*동" the star spans "구 역삼". "강?구" needs exactly one character in between, so "강구"
    // fails, and "##" needs two digits in a row, which "1A" does not give. The lone star matches
    // even an empty address.
    const struct {
        const char *pattern;
        const char *address;
        bool found;
    } cases[] = {
        {"강남구", "서울시 강남구 역삼동", true},
        {"강남*동", "서울시 강남구 역삼동", true},
        {"강?구", "서울시 강남구", true},
        {"강?구", "서울시 강구", false},
        {"##번지", "역삼동 12번지", true},
        {"##번지", "역삼동 1A번지", false},
        {"Seoul", "seoul", false},
        {"*", "", true},
        {"역삼동", "서울시 강남구", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WildcardFound(QString::fromUtf8(c.pattern), QString::fromUtf8(c.address)), c.found)
            << c.pattern << " in " << c.address;

    // First row in file order wins; the address is trimmed; values are cut
    // at their width without splitting a character.
    const AreaCodeTable rows = ParseAreaCodes(cp949::encode(
        QStringLiteral("PART\tCOMMON\tOTHER\r\n동\t가나\tq\r\n강남\tA01\r\n\tZZZ\r\n")));
    // The row without a pattern is kept and counted, which gives it step 3, although it can never
    // match. The second row has fewer cells than there are column names and is accepted too. "가나"
    // takes four bytes in CP949 and is cut to the three allowed, which leaves the one whole
    // character "가".
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].common, QStringLiteral("가"));
    EXPECT_EQ(rows[2].step, 3);
    // This address contains both "동" and "강남", so the earlier row decides. The next address has no
    // "동" and falls through to the second row.
    EXPECT_EQ(FindAreaCode(rows, QStringLiteral("  강남구 역삼동  ")), QStringLiteral("가"));
    EXPECT_EQ(FindAreaCode(rows, QStringLiteral("강남구")), QStringLiteral("A01"));
    EXPECT_EQ(FindAreaCode(rows, QStringLiteral("부산시")), QString());
}

// Short patterns and texts of a few letters, every one against a plain
// backtracking reference; then patterns full of stars against long
// addresses, which the reference would take hours for.
TEST(WaybillAreaCodes, StarsMatchAsAReferenceDoesAndNeverBacktrackWithoutEnd)
{
    // Held in a std::function because the lambda calls itself. It answers true as soon as the
    // pattern is used up, whatever text remains, and for a star it tries every possible length in
    // turn.
    std::function<bool(const QString &, qsizetype, const QString &, qsizetype)> here =
        [&](const QString &p, qsizetype i, const QString &t, qsizetype j) -> bool {
        if (i == p.size())
            return true;
        if (p[i] == u'*') {
            for (qsizetype k = j; k <= t.size(); ++k)
                if (here(p, i + 1, t, k))
                    return true;
            return false;
        }
        if (j >= t.size())
            return false;
        // isDigit() also accepts digits of other scripts, but the texts made below contain no
        // digit except 1, so it agrees with the matcher here.
        const bool one = p[i] == u'?' || (p[i] == u'#' ? t[j].isDigit() : p[i] == t[j]);
        return one && here(p, i + 1, t, j + 1);
    };
    auto reference = [&](const QString &p, const QString &t) {
        // The last start is the end of the text itself, so that an empty pattern, or one of stars
        // alone, is found in an empty text.
        for (qsizetype start = 0; start <= t.size(); ++start)
            if (here(p, 0, t, start))
                return true;
        return false;
    };
    const QString letters = QStringLiteral("가a1*?#");
    // A fixed seed repeats the same 4000 pairs on every run, so a failure can be reproduced. The
    // upper bits are used because the low bits of such a generator repeat after a short cycle.
    quint32 seed = 7;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return seed >> 16; };
    for (int n = 0; n < 4000; ++n) {
        QString p, t;
        for (int k = int(next() % 6); k > 0; --k)
            p += letters[int(next() % letters.size())];
        // Texts have up to seven characters from the first three letters only, so wildcard signs
        // occur in patterns and never in the text.
        for (int k = int(next() % 8); k > 0; --k)
            t += letters[int(next() % 3)];
        ASSERT_EQ(WildcardFound(p, t), reference(p, t)) << p.toStdString() << " in " << t.toStdString();
    }

    const QString address = QString(4000, u'가');
    // The address has no "나", so the match must fail, but only after the stars have been tried;
    // trying every way to share 4000 characters among them would practically never end.
    EXPECT_FALSE(WildcardFound(QStringLiteral("*가*가*가*가*가*가*가*가*나"), address));
    EXPECT_TRUE(WildcardFound(QStringLiteral("*가*가*가*가*가*가*가*가*"), address));
}
