// Address labels and envelopes: the paper settings in QNDM.INI, the label
// form driven by its keys, and labels printed to PDF read back with
// pdftotext -bbox-layout (positions in points; 1 mm = 72 / 25.4 pt).
#include "core/ini_file.h"
#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/owner_info.h"
#include "printing/dm_font.h"
#include "printing/dm_page_setup.h"
#include "printing/dm_paper.h"
#include "printing/form_dm.h"
#include "tests/printing/print_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>

using namespace printing;
using namespace printing::test;

namespace {

constexpr double kPointsPerMM = 72.0 / 25.4;

// One row of the test table before encoding; add() puts each member into its GWM column. In these
// tests target "1" gives the office address, "2" the home address, "3" both as two labels, and "0"
// or an empty text gives no label.
struct Customer {
    QString code, name, target;
    QString officePostal, office1, office2, company, department, position;
    QString homePostal, home1, home2;
    QString stamp;
};

// Puts n into the code, name, both addresses and the company, so a word read back from the PDF
// leads to its record: n = 12 gives code "00012" and "직장12동". Department, position and postal
// codes are the same for every record and cannot tell two labels apart.
Customer customer(int n, const QString &target, const QString &stamp = {})
{
    return {QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')),
            QStringLiteral("고객%1").arg(n),
            target,
            QStringLiteral("132-195"),
            QStringLiteral("직장%1동").arg(n),
            QStringLiteral("직장%1호").arg(n),
            QStringLiteral("상호%1").arg(n),
            QStringLiteral("영업부"),
            QStringLiteral("과장"),
            QStringLiteral("06236"),
            QStringLiteral("자택%1동").arg(n),
            QStringLiteral("자택%1호").arg(n),
            stamp};
}

// Each test starts with an empty GWM.DBF and a printer directory that sends jobs to one PDF. The
// usual course is add(), placing the cursor, openForm(), print(), then reading the PDF back.
// Settings and owner data have to be written before the form that uses them is opened.
class Labels : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        pdf = folders.programFolder() + QStringLiteral("labels.pdf");
        setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf));
        const QString path = folders.dataFolder() + QStringLiteral("GWM.DBF");
        // Widths count bytes, and CP949 takes two for a Hangul syllable, so GWM01 has room for
        // five syllables. "132-195" fills GWM21 exactly, while the five-digit "06236" in GWM31
        // leaves two trailing blanks.
        gwdb::Table::create(path, {{"GWM01", 'C', 10}, {"GWM05", 'C', 10}, {"GWM21", 'C', 7},
                                   {"GWM22", 'C', 40}, {"GWM23", 'C', 40}, {"GWM24", 'C', 30},
                                   {"GWM25", 'C', 20}, {"GWM26", 'C', 20}, {"GWM31", 'C', 7},
                                   {"GWM32", 'C', 40}, {"GWM33", 'C', 40}, {"GWM39", 'C', 1},
                                   {"GWM99", 'C', 10}});
        table.setFolder(folders.dataFolder());
        table.setTableName(QStringLiteral("GWM.DBF"));
        table.open();
    }

    // Appends one record and leaves the table on it, so a test has to move the cursor itself
    // before printing from a given record.
    void add(const Customer &c)
    {
        gwdb::Table &t = table.table();
        t.appendBlank();
        // Columns are looked up by name below, so this list need not follow the order in which the
        // table was created.
        const QList<QPair<const char *, QString>> values = {
            {"GWM05", c.code},        {"GWM01", c.name},      {"GWM39", c.target},     {"GWM21", c.officePostal},
            {"GWM22", c.office1},     {"GWM23", c.office2},   {"GWM24", c.company},    {"GWM25", c.department},
            {"GWM26", c.position},    {"GWM31", c.homePostal}, {"GWM32", c.home1},     {"GWM33", c.home2},
            {"GWM99", c.stamp}};
        for (const auto &v : values)
            t.setText(t.fieldIndex(QString::fromLatin1(v.first)), cp949::encode(v.second));
        t.unlock();
    }

    // A label form over the table, shown, with paper settings written first.
    std::unique_ptr<TFormDM> openForm(std::function<void(PaperTable &)> settings = {})
    {
        // The whole paper table is loaded, changed and saved back, so settings the test does not
        // touch keep their values. This comes before the form is built because the form works from
        // the saved settings.
        if (settings) {
            PaperTable papers;
            LoadPaperTable(papers);
            settings(papers);
            SavePaperTable(papers);
        }
        auto form = std::make_unique<TFormDM>();
        form->SourceTable = &table;
        // With this on, GWM39 decides which addresses of a record are printed; the tests on
        // targets "0", "2" and "3" depend on it.
        form->UseTarget = true;
        // The selection F9 prints: records whose GWM99 holds this stamp. A test can replace the
        // condition after opening the form, as long as it does so before pressing F9.
        form->SelectFilter = gwdb::Condition::compare("GWM99", gwdb::CompareOp::Equal, QByteArray("SEL0000001"));
        form->show();
        // The application has a focus widget only while one of its windows is active; without this
        // press() would have no widget to send keys to.
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // Sends the key to whichever control has the focus, as the keyboard would. Keys that depend on
    // the control, such as Shift+F10 on a label line, need setFocus() on it first.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    // Presses a print key and answers the printer dialog with F5.
    void print(TFormDM &form, int key)
    {
        // The answer is queued before the key is pressed, because the dialog runs inside the key
        // press and press() returns only once it has been closed.
        prompts.answerDialog([](QDialog *d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("FormDMPageSetUp"));
            QTest::keyClick(gw::test::FocusedIn(d), Qt::Key_F5);
            return d->result();
        });
        press(key);
        // The form closes after a print key, even when there was nothing to print, so a second
        // print in the same test needs a new form.
        EXPECT_FALSE(form.isVisible());
    }

    // Reads the count from the output of pdfinfo. If the tool or the PDF is missing, the pattern
    // captures nothing, toInt() gives 0 and the caller's comparison fails.
    int pageCount() const
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
        return re.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
    }

    // Matches the whole word. The pointer leads into the caller's list and is valid only as long
    // as that list; a temporary list may be passed only where the result is just tested for null.
    static const PdfWord *find(const QList<PdfWord> &words, const QString &text)
    {
        for (const PdfWord &w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
    // The first word holding text (pdftotext joins words a blank apart).
    static const PdfWord *findPart(const QList<PdfWord> &words, const QString &text)
    {
        for (const PdfWord &w : words)
            if (w.text.contains(text))
                return &w;
        return nullptr;
    }

    // The forms hold a plain pointer to this table. They are locals of the test body, so they are
    // gone before the fixture destroys it.
    gw::DataTable table;
    QString pdf;
};

} // namespace

TEST_F(Labels, FreshSettingsAndEveryKeyOfEveryPaperSaved)
{
    PaperTable papers;
    LoadPaperTable(papers);
    // Paper numbers count from 1 while the table is indexed from 0: number 1 is papers[0], and
    // number 19, used further down, is papers[18].
    EXPECT_EQ(ReadPaperNo(), 1);
    const PaperData &l25 = papers[0];
    EXPECT_EQ(l25.Code, QStringLiteral("L25"));
    EXPECT_EQ(l25.columnCount(), 2);
    EXPECT_EQ(l25.rowCount(), 5);
    EXPECT_EQ(l25.value("TOPMARGIN"), QStringLiteral("0"));
    EXPECT_EQ(l25.value("FONTNAMET1"), QStringLiteral("굴림체"));
    EXPECT_EQ(l25.value("FONTSIZET3"), QStringLiteral("10"));
    EXPECT_EQ(l25.value("FONTSIZET4"), QStringLiteral("12"));
    EXPECT_EQ(l25.value("FONTSIZEF4"), QStringLiteral("12"));
    EXPECT_EQ(l25.value("TOIS"), QStringLiteral(" 귀하"));
    EXPECT_EQ(l25.value("FROMIS"), QStringLiteral(" 보냄"));
    EXPECT_EQ(l25.value("COMPOK"), QStringLiteral("Y"));
    EXPECT_EQ(l25.value("SEQOK"), QStringLiteral("N"));
    EXPECT_EQ(l25.value("SENDOK"), QStringLiteral("N"));
    EXPECT_EQ(papers[16].Code, QStringLiteral("D21"));
    EXPECT_TRUE(papers[16].sideBySide());
    EXPECT_EQ(papers[21].Code, QStringLiteral("TIN"));
    EXPECT_TRUE(papers[21].direct());

    // Opening and closing the form saves all 29 keys of all 22 papers.
    auto form = openForm();
    // Nothing was changed in the form, so what the file holds afterwards are the defaults, written
    // out in full on closing.
    press(Qt::Key_Escape);
    const gw::IniFile ini(folders.programLog() + QStringLiteral("QNDM.INI"));
    // An assertion, since the loop below compares each section with this list and would prove
    // little if the list itself were short.
    ASSERT_EQ(PaperSettingKeys().size(), 29);
    for (const PaperData &p : papers) {
        const QStringList keys = ini.keys(p.Code);
        EXPECT_EQ(keys.size(), 29) << p.Code.toStdString();
        for (const QString &key : PaperSettingKeys())
            EXPECT_TRUE(keys.contains(key, Qt::CaseInsensitive)) << p.Code.toStdString() << key.toStdString();
    }
    EXPECT_EQ(ini.readString("L25", "FONTSIZET4"), QStringLiteral("12"));
    EXPECT_EQ(ini.readInteger("SET", "PAPERNO", 0), 1);

    // Grid and kind come from the program: a section cannot change them.
    gw::IniFile(PaperSettingsPath()).writeString("L25", "Columns", "4");
    // There are 22 papers, so 23 lies just past the last number and the 0 written below just
    // before the first; both are read as paper 1.
    gw::IniFile(PaperSettingsPath()).writeInteger("SET", "PAPERNO", 23);
    LoadPaperTable(papers);
    // The section now says 4 columns, yet the loaded paper still has 2.
    EXPECT_EQ(papers[0].columnCount(), 2);
    EXPECT_EQ(ReadPaperNo(), 1);
    gw::IniFile(PaperSettingsPath()).writeInteger("SET", "PAPERNO", 0);
    EXPECT_EQ(ReadPaperNo(), 1);
}

TEST_F(Labels, PositionsFromTheMillimetres)
{
    // L25 has two columns, so records 1 and 2 share the first row and record 3 starts the second.
    // That gives one sideways and one downward distance to measure.
    for (int i = 1; i <= 3; ++i)
        add(customer(i, QStringLiteral("1")));
    // Adding left the table on the last record, and F8 prints from the current record to the end;
    // without this step only record 3 would be printed.
    table.cursor().first();
    auto form = openForm();
    // Margins typed into the form: 10 mm from the top, 15 mm from the left.
    auto type = [](const char *edit, const char *text) {
        QWidget *w = QApplication::activeWindow()->findChild<QWidget *>(QLatin1String(edit));
        w->setFocus();
        // Selects the old text so that typing replaces it; otherwise the digits would be added to
        // the margin already there.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, QLatin1String(text));
    };
    type("xEditTopMargin", "10");
    type("xEditLeftMargin", "15");
    print(*form, Qt::Key_F8);
    ASSERT_EQ(pageCount(), 1);
    const QList<PdfWord> words = pdfWords(pdf);
    const PdfWord *first = find(words, QStringLiteral("직장1동"));
    const PdfWord *second = find(words, QStringLiteral("직장2동"));
    const PdfWord *third = find(words, QStringLiteral("직장3동"));
    ASSERT_TRUE(first && second && third);
    // 15 mm is 42.5 points.
    EXPECT_NEAR(first->xMin, 15 * kPointsPerMM, 1.5);
    // 10 mm is 28.3 points. The tolerance is wider than sideways because yMin is the top of the
    // word's box, which depends on the font as well as on the margin.
    EXPECT_NEAR(first->yMin, 10 * kPointsPerMM, 2.5);
    EXPECT_NEAR(second->xMin, (15 + 105) * kPointsPerMM, 1.5); // half the page width further
    EXPECT_NEAR(second->yMin, first->yMin, 0.5);
    EXPECT_NEAR(third->xMin, first->xMin, 0.5);
    EXPECT_NEAR(third->yMin - first->yMin, 297.0 / 5 * kPointsPerMM, 1.0); // a fifth of the page lower
    // Company line on; the postal code spaced out.
    EXPECT_TRUE(findPart(words, QStringLiteral("상호1")));
    EXPECT_TRUE(find(words, QStringLiteral("영업부")));
    // The code is printed as "1 3 2 - 1 9 5", so the hyphen stands as a word of its own and gives
    // the height of the postal code line.
    const PdfWord *postal = find(words, QStringLiteral("-"));
    ASSERT_TRUE(postal);
    // Records 1 and 2 lie in the same row, so the line at this height holds both their codes,
    // joined here without blanks.
    EXPECT_EQ(joined(wordsAt(words, postal->yMin, 1.0)), QStringLiteral("132-195132-195"));
    // The margin typed into the form was also saved, not just used for this print.
    EXPECT_EQ(gw::IniFile(PaperSettingsPath()).readString("L25", "TOPMARGIN"), QStringLiteral("10"));
}

TEST_F(Labels, TargetThreeGivesOfficeThenHomeAndZeroIsSkipped)
{
    // Targets "0", "3" and "2" make three labels in all: office 2, home 2 and home 3. The record
    // with "0" leaves no gap, so office 2 and home 2 fill the first row and home 3 starts the
    // second.
    add(customer(1, QStringLiteral("0")));
    add(customer(2, QStringLiteral("3")));
    add(customer(3, QStringLiteral("2")));
    table.cursor().first();
    auto form = openForm();
    print(*form, Qt::Key_F8);
    const QList<PdfWord> words = pdfWords(pdf);
    EXPECT_FALSE(find(words, QStringLiteral("직장1동")));
    EXPECT_FALSE(find(words, QStringLiteral("자택1동")));
    const PdfWord *office = find(words, QStringLiteral("직장2동"));
    const PdfWord *home = find(words, QStringLiteral("자택2동"));
    const PdfWord *next = find(words, QStringLiteral("자택3동"));
    ASSERT_TRUE(office && home && next);
    EXPECT_LT(office->xMin, home->xMin); // neighbouring labels of one row
    EXPECT_NEAR(office->yMin, home->yMin, 0.5);
    // A row of L25 is 297 / 5 = 59.4 mm or about 168 points high, so 50 points is more than lines
    // of one label row would differ here and well below a full row.
    EXPECT_GT(next->yMin, office->yMin + 50); // the next row
    EXPECT_FALSE(find(words, QStringLiteral("직장3동")));
    // The home label keeps an empty company line: its name sits as low as
    // the office label's.
    const QList<PdfWord> names = [&] {
        QList<PdfWord> out;
        for (const PdfWord &w : words)
            if (w.text.contains(QStringLiteral("고객2")))
                out << w;
        return out;
    }();
    // One name from the office label and one from the home label of record 2; the comparison below
    // needs both.
    ASSERT_EQ(names.size(), 2);
    EXPECT_NEAR(names[0].yMin, names[1].yMin, 0.5);
    // Record 3 is printed with its home address only, and the company belongs to the office
    // address.
    EXPECT_FALSE(findPart(words, QStringLiteral("상호3")));
}

TEST_F(Labels, ElevenRecordsOnTwoByFiveFillOnePageAndOneLabel)
{
    // 2 columns by 5 rows make 10 labels to a page, so record 11 is the first that needs a second
    // page.
    for (int i = 1; i <= 11; ++i)
        add(customer(i, QStringLiteral("1")));
    table.cursor().first();
    auto form = openForm();
    print(*form, Qt::Key_F8);
    ASSERT_EQ(pageCount(), 2);
    const QList<PdfWord> second = pdfWords(pdf, 2);
    EXPECT_TRUE(find(second, QStringLiteral("직장11동")));
    // Together with the next check this places the break exactly between records 10 and 11.
    EXPECT_FALSE(find(second, QStringLiteral("직장10동")));
    EXPECT_TRUE(find(pdfWords(pdf, 1), QStringLiteral("직장10동")));
    EXPECT_EQ(table.cursor().recno(), 1u); // the list keeps its place
}

TEST_F(Labels, SenderBlockOnlyOnDirectPapersAndTheCodeInTheNameLine)
{
    gw::TUserInformation owner;
    owner.addr1 = QStringLiteral("보내는주소");
    owner.addr2 = QStringLiteral("보내는번지");
    owner.addr3 = QStringLiteral("보내는상호");
    owner.call = QStringLiteral("02-555-1234");
    // Stored before the form is opened, as the sender block is taken from the saved owner data.
    gw::WriteOwnerInfo(owner);
    add(customer(12, QStringLiteral("1")));
    table.cursor().first();

    // L25 (indirect) with SENDOK and SEQOK on.
    auto form = openForm([](PaperTable &p) {
        // papers[0] is L25. SENDOK is set although the paper is indirect, to show that the kind of
        // paper overrules the setting.
        p[0].setValue("SENDOK", "Y");
        p[0].setValue("SEQOK", "Y");
    });
    print(*form, Qt::Key_F7);
    QList<PdfWord> words = pdfWords(pdf);
    EXPECT_FALSE(find(words, QStringLiteral("보내는주소")));
    const PdfWord *name = findPart(words, QStringLiteral("고객12"));
    ASSERT_TRUE(name);
    // The line reads position, name, code in brackets and the closing TOIS text. It appears twice
    // because L25 has two labels side by side, and the blanks between the words are lost in
    // joining.
    EXPECT_EQ(joined(wordsAt(words, name->yMin, 1.0)), QStringLiteral("과장고객12(00012)귀하과장고객12(00012)귀하"));
    // F7 fills every label of the page with the current record.
    int names = 0;
    // Each comparison adds 0 or 1. The name stands once on a label, so the sum is the number of
    // labels: 2 x 5 = 10.
    for (const PdfWord &w : words)
        names += w.text.contains(QStringLiteral("고객12"));
    EXPECT_EQ(names, 10);

    // FRE (direct) with SENDOK: the owner's four lines above the address.
    QFile::remove(pdf);
    // The setting is saved for paper 19, but L25 is still the chosen paper when the form opens, so
    // it has to be selected in the box below.
    form = openForm([](PaperTable &p) { p[18].setValue("SENDOK", "Y"); });
    auto *box = form->findChild<QComboBox *>(QStringLiteral("ComboBoxSelPaper"));
    // press() types into the focused control, so the box needs the focus before the Down keys; 18
    // steps lead from index 0 to index 18.
    box->setFocus();
    for (int i = 0; i < 18; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(box->currentIndex(), 18);
    // Raises the signal that stands for a user's choice, so the form takes over the paper now
    // shown in the box.
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 18));
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("CheckBoxSendOK"))->isEnabled());
    print(*form, Qt::Key_F7);
    words = pdfWords(pdf);
    const PdfWord *from = find(words, QStringLiteral("보내는주소"));
    const PdfWord *to = find(words, QStringLiteral("직장12동"));
    ASSERT_TRUE(from && to);
    EXPECT_LT(from->yMin, to->yMin);
    EXPECT_TRUE(find(words, QStringLiteral("02-555-1234")));
    // Index 18 in the box is stored as paper number 19.
    EXPECT_EQ(ReadPaperNo(), 19);
}

TEST_F(Labels, SelectionPrintsOnlyStampedRecordsAndWithoutOneSaysSo)
{
    // Only records 1 and 4 pass both conditions: record 2 has no stamp, and record 3 is stamped
    // but its target "0" gives no label.
    add(customer(1, QStringLiteral("1"), QStringLiteral("SEL0000001")));
    add(customer(2, QStringLiteral("1")));
    add(customer(3, QStringLiteral("0"), QStringLiteral("SEL0000001")));
    add(customer(4, QStringLiteral("2"), QStringLiteral("SEL0000001")));
    // The cursor starts on the unstamped record, so the test shows that F9 does not depend on the
    // current record and returns to it afterwards.
    table.cursor().go(2);
    auto form = openForm();
    print(*form, Qt::Key_F9);
    const QList<PdfWord> words = pdfWords(pdf);
    EXPECT_TRUE(find(words, QStringLiteral("직장1동")));
    EXPECT_FALSE(find(words, QStringLiteral("직장2동")));
    EXPECT_FALSE(find(words, QStringLiteral("직장3동")));
    EXPECT_TRUE(find(words, QStringLiteral("자택4동")));
    EXPECT_EQ(table.cursor().recno(), 2u);
    // The selection must not stay on the shared cursor, or the list would go on showing just the
    // stamped records.
    EXPECT_FALSE(table.cursor().hasFilter());

    // Without removing the first PDF, the check at the end could not tell whether the second run
    // wrote one.
    QFile::remove(pdf);
    prompts.clear();
    form = openForm();
    // No record carries this stamp, so the selection is empty. That message differs from the one
    // for selected records that have no target.
    form->SelectFilter = gwdb::Condition::compare("GWM99", gwdb::CompareOp::Equal, QByteArray("NOBODY0000"));
    print(*form, Qt::Key_F9);
    EXPECT_EQ(prompts.messages(),
              QStringList({QStringLiteral("인쇄로 선택된 자료가 하나도 없으므로\r라벨을 인쇄할 수 없습니다.\r\r"
                                          "확인후 다시 작업하십시요.!\r\r")}));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(Labels, PrinterDialogCaptionNoPrinterOffersPdfAndCancelPrintsNothing)
{
    TFormDMPageSetUp setup(QStringLiteral("L25"));
    EXPECT_EQ(setup.windowTitle(), QStringLiteral("인쇄작업 ( L25 )"));
    EXPECT_EQ(setup.pageHeightMM(), 297);
    EXPECT_EQ(setup.pageWidthMM(), 210);
    EXPECT_EQ(gw::test::ScreenFitProblems(&setup), QStringList());
    // Hidden so that this window does not stand in the way of the form and dialogs opened next.
    setup.hide();

    setPrinterDirectory(std::make_shared<NoPrinters>());
    add(customer(1, QStringLiteral("1")));
    table.cursor().first();
    const QString chosen = folders.programFolder() + QStringLiteral("dm-out");
    // Queued ahead of the print, which asks for a file name when the output goes to PDF. The name
    // has no extension; the checks below expect ".pdf" to be added.
    prompts.answerFile(chosen);
    auto form = openForm();
    prompts.answerDialog([](QDialog *d) {
        // With no printer installed the dialog still offers an entry named "PDF", so F5 can print.
        EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("EditName"))->text(), QStringLiteral("PDF"));
        QTest::keyClick(gw::test::FocusedIn(d), Qt::Key_F5);
        return d->result();
    });
    press(Qt::Key_F7);
    ASSERT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".pdf")));
    EXPECT_TRUE(find(pdfWords(chosen + QStringLiteral(".pdf")), QStringLiteral("직장1동")));

    // Esc in the printer dialog: nothing printed, the form closes.
    form = openForm();
    // Queued by hand because print() would answer with F5.
    prompts.answerDialog([](QDialog *d) {
        QTest::keyClick(gw::test::FocusedIn(d), Qt::Key_Escape);
        return d->result();
    });
    press(Qt::Key_F8);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(Labels, LineFontChosenThroughTheFontDialogIsKept)
{
    auto form = openForm();
    EXPECT_EQ(gw::test::ScreenFitProblems(form.get()), QStringList());
    prompts.answerDialog([](QDialog *d) {
        EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("폰트(Font)지정 : ")));
        auto *size = d->findChild<QSpinBox *>(QStringLiteral("SpinEditFSize"));
        // The dialog opens with the line's current size, here the default 10 of line T2.
        EXPECT_EQ(size->value(), 10);
        EXPECT_EQ(size->maximum(), 72);
        d->findChild<QComboBox *>(QStringLiteral("ComboBoxFName"))->setCurrentText(QStringLiteral("NanumGothicCoding"));
        size->setFocus();
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        // 99 lies above the box's maximum of 72. How the box cuts it down is left open, so the
        // check below asks only that the size is not larger than 72.
        QTest::keyClicks(size, QStringLiteral("99"));
        QTest::keyClick(size, Qt::Key_F12);
        return d->result();
    });
    // The focused line decides whose font is set: with LineT2 focused, Shift+F10 changes
    // FONTNAMET2 and FONTSIZET2.
    form->findChild<QWidget *>(QStringLiteral("LineT2"))->setFocus();
    press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(form->papers()[0].value("FONTNAMET2"), QStringLiteral("NanumGothicCoding"));
    EXPECT_LE(form->papers()[0].number("FONTSIZET2"), 72);
    // The choice is held in the form's own table until now; closing the form writes it to the
    // file, which the next line reads.
    press(Qt::Key_Escape);
    EXPECT_EQ(gw::IniFile(PaperSettingsPath()).readString("L25", "FONTNAMET2"), QStringLiteral("NanumGothicCoding"));

    TFormDMFont font(QStringLiteral("주소"), QStringLiteral("굴림체"), QStringLiteral("10"));
    EXPECT_EQ(gw::test::ScreenFitProblems(&font), QStringList());
    // A missing font falls back to the monospace Korean font.
    EXPECT_TRUE(LabelFont(QStringLiteral("없는글꼴"), 10).families().contains(QStringLiteral("NanumGothicCoding")));
}

TEST(LabelTexts, SpacedPostalCode)
{
    EXPECT_EQ(SpacedPostalCode(QStringLiteral("132-195")), QStringLiteral("1 3 2 - 1 9 5"));
    // Trailing blanks, as a five-digit code leaves in a field seven wide, are dropped and not
    // spaced out.
    EXPECT_EQ(SpacedPostalCode(QStringLiteral("06236  ")), QStringLiteral("0 6 2 3 6"));
    // Seven characters are the limit; the rest is cut off.
    EXPECT_EQ(SpacedPostalCode(QStringLiteral("1234567890")), QStringLiteral("1 2 3 4 5 6 7"));
    EXPECT_EQ(SpacedPostalCode(QString()), QString());
}

namespace {

TEST_F(Labels, PaperChosenInThePrinterSetupIsKeptForPrinting)
{
    TFormDMPageSetUp setup(QStringLiteral("P02"));
    // F3 opens the system's printer setup from inside the dialog, so its answer has to be waiting
    // before the key is sent.
    prompts.answerDialog([](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("PrinterSetupDialog1"));
        // Changes the very printer the setup dialog works on, as a user's choice would. C5 is 162
        // x 229 mm, which the dialog must then report as its page.
        static_cast<QPrintDialog *>(d)->printer()->setPageSize(QPageSize(QPageSize::EnvelopeC5));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(gw::test::FocusedIn(&setup), Qt::Key_F3);
    EXPECT_EQ(setup.pageHeightMM(), 229);
    EXPECT_EQ(setup.pageWidthMM(), 162);

    QTest::keyClick(gw::test::FocusedIn(&setup), Qt::Key_F5);
    ASSERT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_EQ(setup.pageHeightMM(), 229);
    // Ownership passes to the caller, and the printer arrives with the chosen envelope still set,
    // so the labels are printed on that size.
    const std::unique_ptr<QPrinter> printer = setup.takePrinter();
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::EnvelopeC5);
}

} // namespace

// Records without a mailing target (new records store none) give no
// labels: F7 on such a record, F8 from it to the end and F9 over a
// selection of such records say so, and no print job is started.
TEST_F(Labels, NoRecordWithADmTargetSaysSoAndPrintsNothing)
{
    add(customer(1, QStringLiteral("1")));
    add(customer(2, QString(), QStringLiteral("SEL0000001")));
    add(customer(3, QStringLiteral("0"), QStringLiteral("SEL0000001")));
    const QString nothing = QStringLiteral("선택한 D.M.발송 대상에 해당하는 자료가 없어 인쇄할 라벨이 없습니다.");
    // Record 1 has a target but lies outside all three ranges: F7 takes record 2 alone, F8 records
    // 2 and 3, and F9 the stamped records 2 and 3.
    for (const int key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9}) {
        SCOPED_TRACE(key);
        prompts.clear();
        QFile::remove(pdf);
        table.cursor().go(2);
        auto form = openForm();
        print(*form, key);
        EXPECT_EQ(prompts.messages(), QStringList{nothing});
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(table.cursor().recno(), 2u);
    }
    // From the first record on, its label is printed.
    prompts.clear();
    // Starting one record earlier brings record 1 into the range of F8. One printable record is
    // enough, and the other two are passed over without a message.
    table.cursor().go(1);
    auto form = openForm();
    print(*form, Qt::Key_F8);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(find(pdfWords(pdf), QStringLiteral("직장1동")));
}
