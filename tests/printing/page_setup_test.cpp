// The print dialog: defaults and geometry without a printer, per-report
// settings, presets, the printer choice by name and index, the refused
// zero pitch, and F8's template editor above the window the print came from.
#include "core/ini_file.h"
#include "printing/dm_page_setup.h"
#include "printing/prt_stat.h"
#include "printing/template_editor.h"
#include "tests/printing/print_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>

using namespace printing;
using namespace printing::test;

namespace {

// Reads what a control shows, whichever of the three kinds it is. An unknown name gives "<no
// control>", so a renamed control shows up as a failed comparison and not as a crash.
QString text(QWidget *form, const char *name)
{
    if (auto *e = form->findChild<QLineEdit *>(QLatin1String(name)))
        return e->text();
    if (auto *c = form->findChild<QComboBox *>(QLatin1String(name)))
        return c->currentText();
    if (auto *l = form->findChild<QLabel *>(QLatin1String(name)))
        return l->text();
    return QStringLiteral("<no control>");
}

// Null when no control has this name; the callers use the result without checking it.
QWidget *control(QWidget *form, const char *name)
{
    return form->findChild<QWidget *>(QLatin1String(name));
}

} // namespace

// Tests of the print dialog follow one order: report name, presets and range first, then
// prepare(), which fills the controls from them and from the report's section in QNPRINT.INI. A
// test that needs stored settings therefore writes them before prepare().
class PageSetup : public PrintTest {
protected:
    // Gives a new object on every call, so a test can write settings before the dialog and look at
    // them afterwards without keeping a file object open between.
    gw::IniFile ini() const { return gw::IniFile(folders.programLog() + QStringLiteral("QNPRINT.INI")); }
};

TEST_F(PageSetup, FirstRunDefaultsWithoutPrinterAndAllKeysWrittenOnEsc)
{
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("GwmPrt#2"));
    form.setTargetList(QStringLiteral("ALL"), true);
    form.prepare();
    EXPECT_EQ(text(&form, "ComboBoxLPI"), QStringLiteral("8"));
    EXPECT_EQ(text(&form, "ComboBoxCPI"), QStringLiteral("12"));
    EXPECT_EQ(text(&form, "EditFSize"), QStringLiteral("8"));
    EXPECT_EQ(text(&form, "ComboBoxFName"), QStringLiteral("굴림체"));
    EXPECT_EQ(text(&form, "EditDupe"), QStringLiteral("1"));
    EXPECT_EQ(text(&form, "EditLeft"), QStringLiteral("2"));
    EXPECT_EQ(text(&form, "EditTop"), QStringLiteral("2"));
    EXPECT_EQ(text(&form, "EditBottom"), QStringLiteral("0"));
    EXPECT_EQ(text(&form, "ComboBoxTarget"), QStringLiteral("처음부터"));
    EXPECT_FALSE(form.findChild<QCheckBox *>(QStringLiteral("CheckBoxLandScape"))->isChecked());
    // The page size assumed without a printer, counted at 600 dots per inch: 6744 / 600 = 11.24
    // and 4676 / 600 = 7.7933 inches. The lines, characters and millimetres below follow from
    // these two.
    EXPECT_EQ(text(&form, "EditPixelY"), QStringLiteral("6744"));
    EXPECT_EQ(text(&form, "EditPixelX"), QStringLiteral("4676"));
    // 11.24 inches x 8 lines = 89.9, rounded to 90, and 7.7933 x 12 characters = 93.5, rounded to
    // 94. Both are shown padded to four places.
    EXPECT_EQ(text(&form, "EditMaxLine"), QStringLiteral("  90"));
    EXPECT_EQ(text(&form, "EditMaxChar"), QStringLiteral("  94"));
    // 11.24 x 25.4 = 285.5 mm, just under the half and so 285; 7.7933 x 25.4 = 197.9 mm gives 198.
    EXPECT_EQ(text(&form, "EditBoxMMY"), QStringLiteral("285"));
    EXPECT_EQ(text(&form, "EditBoxMMX"), QStringLiteral("198"));
    EXPECT_EQ(text(&form, "EditInchY"), QStringLiteral("11.24"));
    EXPECT_EQ(text(&form, "EditInchX"), QStringLiteral("7.79")); // 7.7933..., rounded
    // The title shows the report name in capitals, although it was given in mixed case.
    EXPECT_EQ(text(&form, "LabelTitle"), QStringLiteral("GWMPRT#2"));
    EXPECT_FALSE(control(&form, "BitBtnForm")->isEnabled()); // no template

    form.findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->click();
    // An empty mode means nothing was chosen, neither preview nor print. The settings are stored
    // all the same.
    EXPECT_EQ(form.mode(), QString());
    const QStringList keys = ini().keys(QStringLiteral("GwmPrt#2"));
    for (const char *key : {"LPI", "CPI", "FONTSIZE", "FONTNAME", "DUPEPAGE", "LEFTMARGIN", "LEFTMISE",
                            "TOPMARGIN", "TOPMISE", "BOTTOMMARGIN", "ORIENTATIONS", "PRINTERINDEX",
                            "PRINTERNAME", "LOOPMENU", "TEXTONLY", "TARGETMODE"})
        EXPECT_TRUE(keys.contains(QLatin1String(key), Qt::CaseInsensitive)) << key;
    // The section was written under the mixed-case name and is read here in capitals, so section
    // names must match regardless of case.
    EXPECT_EQ(ini().readString(QStringLiteral("GWMPRT#2"), QStringLiteral("FONTNAME")), QStringLiteral("굴림체"));
    EXPECT_EQ(ini().readString(QStringLiteral("GWMPRT#2"), QStringLiteral("TARGETMODE")),
              QStringLiteral("처음부터"));
}

TEST_F(PageSetup, PresetsAndFixedRangeLockTheirControlsAndAreStored)
{
    // A stored value that disagrees with the preset of 6 below, to show that the preset wins and
    // then replaces it in the file.
    ini().writeString(QStringLiteral("R1"), QStringLiteral("LPI"), QStringLiteral("10"));
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("R1"));
    // Font size 11, 6 lines per inch, no fixed characters per inch, landscape on. A 0 leaves the
    // choice to the user, which is why ComboBoxCPI stays enabled while the others are locked.
    form.setPresets(11, 6, 0, true, false, false);
    // "ONE" stands for the current record, and false locks the range so the user cannot change it.
    form.setTargetList(QStringLiteral("ONE"), false);
    form.prepare();
    EXPECT_EQ(text(&form, "ComboBoxLPI"), QStringLiteral("6"));
    EXPECT_FALSE(control(&form, "ComboBoxLPI")->isEnabled());
    EXPECT_TRUE(control(&form, "ComboBoxCPI")->isEnabled());
    EXPECT_EQ(text(&form, "EditFSize"), QStringLiteral("11"));
    EXPECT_FALSE(control(&form, "EditFSize")->isEnabled());
    EXPECT_EQ(text(&form, "ComboBoxTarget"), QStringLiteral("현재위치"));
    EXPECT_FALSE(control(&form, "ComboBoxTarget")->isEnabled());
    EXPECT_TRUE(form.findChild<QCheckBox *>(QStringLiteral("CheckBoxLandScape"))->isChecked());
    EXPECT_FALSE(control(&form, "CheckBoxLandScape")->isEnabled());
    form.reject();
    EXPECT_EQ(ini().readInteger(QStringLiteral("R1"), QStringLiteral("LPI"), 0), 6);
    // Landscape is stored as 0. The fallback is 1, so a missing key would fail the check.
    EXPECT_EQ(ini().readInteger(QStringLiteral("R1"), QStringLiteral("ORIENTATIONS"), 1), 0);
    EXPECT_EQ(ini().readString(QStringLiteral("R1"), QStringLiteral("TARGETMODE")), QStringLiteral("현재위치"));
}

TEST_F(PageSetup, PrintWithoutPrinterFallsBackToPreview)
{
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("R2"));
    form.setTargetList(QStringLiteral("ALL"), false);
    form.prepare();
    // The printer setup button comes first: without a printer it gives a message and leaves the
    // dialog open for the print button.
    form.findChild<QPushButton *>(QStringLiteral("BitBtnPrtSetting"))->click();
    form.findChild<QPushButton *>(QStringLiteral("BitBtnPrtAll"))->click();
    // The user pressed print, but with no printer the dialog ends as a preview.
    EXPECT_EQ(form.mode(), QStringLiteral("SCR"));
    ASSERT_EQ(prompts.messages().size(), 2); // F3 and F5 both say so
    EXPECT_TRUE(prompts.messages()[1].startsWith(QStringLiteral("현재 설치되어있는 프린터가 없거나")));
}

TEST_F(PageSetup, ZeroPitchIsRefused)
{
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("R3"));
    form.setTargetList(QStringLiteral("ALL"), false);
    form.prepare();
    // Shown because the test also checks that a refused pitch leaves the dialog open.
    form.show();
    // Besides a plain 0 this tries a text that is no number. Either would leave no usable spacing
    // for lines or characters.
    const struct {
        const char *box;
        const char *value;
    } cases[] = {{"ComboBoxLPI", "0"}, {"ComboBoxCPI", "x"}};
    for (const auto &c : cases) {
        form.findChild<QComboBox *>(QLatin1String(c.box))->setCurrentText(QLatin1String(c.value));
        form.findChild<QPushButton *>(QStringLiteral("BitBtnScr"))->click();
        EXPECT_EQ(form.mode(), QString()) << c.box;
        EXPECT_TRUE(form.isVisible()) << c.box;
        // Puts a valid pitch back, so that each round has just one wrong box and the last click
        // can succeed.
        form.findChild<QComboBox *>(QLatin1String(c.box))->setCurrentText(QStringLiteral("8"));
    }
    EXPECT_EQ(prompts.messages().size(), 2);
    form.findChild<QPushButton *>(QStringLiteral("BitBtnScr"))->click();
    EXPECT_EQ(form.mode(), QStringLiteral("SCR"));
}

TEST_F(PageSetup, EngineTakesTheDialogsChoices)
{
    // The callback changes the controls while the dialog is open, then the named button is
    // pressed. It is queued first because Setup() runs the dialog and returns only after it
    // closes.
    answerSetup(QStringLiteral("BitBtnScr"), [](QDialog *d) {
        setBox(d, "EditBottom", QStringLiteral("10"));
        setBox(d, "EditDupe", QStringLiteral("3장")); // the number is read out of the text
        setBox(d, "ComboBoxCPI", QStringLiteral("15"));
        d->findChild<QCheckBox *>(QStringLiteral("CheckBoxLoopMenu"))->click();
    });
    TxPrtOn prt;
    prt.Scope = QStringLiteral("ALL");
    // A starting row other than 0, to show that the range "ALL" sends the engine back to the first
    // row.
    prt.CurrentRow = 7;
    ASSERT_TRUE(prt.Setup(QStringLiteral("R4")));
    EXPECT_EQ(prt.Mode, QStringLiteral("SCR"));
    EXPECT_EQ(prt.CurrentRow, 0);
    EXPECT_EQ(prt.MaxLine, 90);
    // The bottom margin is counted in lines: 90 lines less the 10 entered leave 80 for printing.
    EXPECT_EQ(prt.LastLine, 80);
    EXPECT_EQ(prt.MaxChar, 117); // 7.7933 inches x 15 = 116.9
    EXPECT_EQ(prt.Copies, 3);
    EXPECT_EQ(prt.PixelsY, 6744);
    EXPECT_EQ(prt.RepeatDialog, QStringLiteral("Y"));
    EXPECT_EQ(prt.Target, QStringLiteral("처음부터"));
    EXPECT_EQ(ini().readString(QStringLiteral("R4"), QStringLiteral("LOOPMENU")), QStringLiteral("Y"));
}

// A printer list that changes while the program runs, as printers are
// added and removed on the desk.
class ChangingPrinters : public PdfPrinterDirectory {
public:
    using PdfPrinterDirectory::PdfPrinterDirectory;
    QStringList printerNames() const override { return names; }
    // value(0) gives an empty name when the list is empty, where taking the first element would
    // not be allowed.
    QString defaultPrinterName() const override { return names.value(0); }
    // Public so a test can change it between dialogs while the directory stays installed.
    QStringList names;
};

// Each print dialog reads the printers when it opens: one added after the
// program started is offered and printed on, one taken away is not.
TEST_F(PageSetup, PrintersAreReadWhenTheDialogOpens)
{
    QTemporaryDir dir;
    auto printers = std::make_shared<ChangingPrinters>(dir.filePath(QStringLiteral("p.pdf")));
    // The test and the dialogs share this one object, so changing its names later is seen without
    // installing a new directory.
    setPrinterDirectory(printers);
    // Each step gives the printers, the mode the print button must end in and the name the dialog
    // must show.
    const struct {
        QStringList names;
        const char *mode;
        const char *shown;
    } steps[] = {
        {{}, "SCR", ""},                                 // none yet: F5 says so and previews
        {{QStringLiteral("PDF")}, "PRT", "PDF"},         // added: printed on
        {{QStringLiteral("PDF"), QStringLiteral("Laser")}, "PRT", "PDF"},
        {{}, "SCR", ""},                                 // taken away again
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.names.join(',').toStdString());
        printers->names = step.names;
        prompts.clear();
        // A new dialog for each step, since the printers are read on opening.
        TFormPageSetUp form;
        form.setReportName(QStringLiteral("P"));
        form.setTargetList(QStringLiteral("ALL"), false);
        form.prepare();
        EXPECT_EQ(text(&form, "EditName"), QLatin1String(step.shown));
        form.findChild<QPushButton *>(QStringLiteral("BitBtnPrtAll"))->click();
        EXPECT_EQ(form.mode(), QLatin1String(step.mode));
        // One message when there is no printer to print on, none otherwise.
        EXPECT_EQ(prompts.messages().size(), step.names.isEmpty() ? 1 : 0);
        // The label dialog reads the same list but differs when it is empty: it offers "PDF" where
        // the report dialog shows no name.
        TFormDMPageSetUp labels(QStringLiteral("L25"));
        EXPECT_EQ(text(&labels, "EditName"), step.names.isEmpty() ? QStringLiteral("PDF") : QLatin1String(step.shown));
    }
}

TEST_F(PageSetup, PrinterChosenByNameThenIndexThenDefault)
{
    QTemporaryDir dir;
    // The default "B" is neither the first nor the last name, so a result of "B" cannot come from
    // picking an end of the list.
    auto printers = std::make_shared<PdfPrinterDirectory>(dir.filePath(QStringLiteral("p.pdf")),
                                                          QStringList{"A", "B", "C"}, QStringLiteral("B"));
    setPrinterDirectory(printers);
    // Stored name and index, the printer expected, and what is stored after printing. In the first
    // case name and index disagree: "C" wins over index 0, and the index is corrected to 2.
    const struct {
        const char *name;
        int index;
        const char *chosen;
        int storedIndex;
        const char *storedName;
    } cases[] = {
        {"C", 0, "C", 2, "C"},  // the name wins while the printer exists
        {"Z", 0, "A", 0, "A"},  // unknown name: the index
        {"", 7, "B", -1, ""},   // index out of range: the default printer
        {"", -1, "B", -1, ""},  // no choice: the default printer
    };
    for (const auto &c : cases) {
        // Written before the dialog is built, as prepare() makes the choice from these two keys.
        ini().writeString(QStringLiteral("P"), QStringLiteral("PRINTERNAME"), QLatin1String(c.name));
        ini().writeInteger(QStringLiteral("P"), QStringLiteral("PRINTERINDEX"), c.index);
        TFormPageSetUp form;
        form.setReportName(QStringLiteral("P"));
        form.setTargetList(QStringLiteral("ALL"), false);
        form.prepare();
        EXPECT_EQ(form.printerName(), QLatin1String(c.chosen)) << c.name << c.index;
        EXPECT_EQ(text(&form, "EditName"), QLatin1String(c.chosen));
        form.findChild<QPushButton *>(QStringLiteral("BitBtnPrtAll"))->click();
        EXPECT_EQ(form.mode(), QStringLiteral("PRT"));
        // A printer found only as the default is stored as an empty name and -1, so the report
        // keeps following the default. One found by name or index is stored with both.
        EXPECT_EQ(ini().readString(QStringLiteral("P"), QStringLiteral("PRINTERNAME")), QLatin1String(c.storedName));
        // The fallback 99 is none of the expected values, so a key that was not written fails the
        // check.
        EXPECT_EQ(ini().readInteger(QStringLiteral("P"), QStringLiteral("PRINTERINDEX"), 99), c.storedIndex);
    }
    // The page of the chosen printer: A4 at 600 dpi.
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("P"));
    form.prepare();
    EXPECT_EQ(text(&form, "EditPixelY"),
              QString::number(QPageSize(QPageSize::A4).sizePixels(600).height()));
    EXPECT_EQ(text(&form, "EditV"), QStringLiteral("600"));
}

TEST_F(PageSetup, F8OpensTheTemplateInTheBuiltInEditorAboveTheWindowThePrintCameFrom)
{
    // The template carries the report's name: report "ED" below finds ED.TXT, and that enables the
    // template button.
    const QString path = sysFile(QStringLiteral("ED.TXT"));
    writeFile(path, cp949::encode(QStringLiteral("첫줄 .TITLE\r\n둘째줄\r\n")));
    // The print dialog runs with the window that started the print as its
    // parent, as the prompts run it; that window stays on top.
    QWidget opener;
    opener.setWindowFlag(Qt::WindowStaysOnTopHint);
    opener.show();
    auto *form = new TFormPageSetUp;
    // The flags are passed again because setting a parent without them would turn the dialog into
    // a child control inside the opener.
    form->setParent(&opener, form->windowFlags());
    form->setReportName(QStringLiteral("ED"));
    form->setTargetList(QStringLiteral("ALL"), false);
    form->prepare();
    form->show();
    ASSERT_TRUE(control(form, "BitBtnForm")->isEnabled());
    QTest::keyClick(gw::test::FocusedIn(form), Qt::Key_F8);
    EXPECT_EQ(form->mode(), QString());
    EXPECT_FALSE(form->isVisible());
    // Deleted before the editor is looked for, so the editor has to live without the dialog that
    // asked for it. It also leaves the opener's children before the opener itself is destroyed.
    delete form;

    TemplateEditor *editor = nullptr;
    QElapsedTimer clock;
    clock.start();
    // The editor opens from the event loop and not inside the key press, so events are processed
    // until it appears, for five seconds at most.
    while (!editor && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<TemplateEditor *>(w))
                editor = e;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // Its own window, standing above the opener (and usable while a modal
    // opener is still open), not closed with it.
    EXPECT_EQ(editor->parentWidget(), nullptr);
    ASSERT_NE(editor->windowHandle(), nullptr);
    // The link to the opener exists between the native windows only. It keeps the editor above the
    // opener, while the missing widget parent keeps it from being destroyed along with it.
    EXPECT_EQ(editor->windowHandle()->transientParent(), opener.windowHandle());
    auto *memo = editor->findChild<QPlainTextEdit *>(QStringLiteral("MemoTemplate"));
    // The file's CR LF line ends appear as single line feeds in the editor, and save() turns them
    // back, as the comparison with the file below shows.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("첫줄 .TITLE\n둘째줄\n"));
    // This syllable exists in CP949 but not in the smaller KS X 1001 set, so saving has to use the
    // full code page.
    memo->setPlainText(QStringLiteral("바뀐줄 똠\n"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readAll(path), cp949::encode(QStringLiteral("바뀐줄 똠\r\n")));
    // A character CP949 cannot hold is refused; the file stays.
    memo->setPlainText(QStringLiteral("웃음 😀"));
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(readAll(path), cp949::encode(QStringLiteral("바뀐줄 똠\r\n")));
    // The one message comes from the refused save; the successful save before it said nothing.
    EXPECT_EQ(prompts.messages().size(), 1);
    // The editor has no parent that would delete it.
    delete editor;
}

TEST_F(PageSetup, MinimisedDialogPrintsAtOnce)
{
    QTemporaryDir dir;
    setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(dir.filePath(QStringLiteral("m.pdf"))));
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("MIN"));
    // The last flag asks for the minimised dialog, which prints without waiting for a button.
    form.setPresets(0, 0, 0, false, false, true);
    form.setTargetList(QStringLiteral("ONE"), false);
    form.prepare();
    QElapsedTimer clock;
    clock.start();
    // No button is pressed and the form is never shown by the test. The printing starts from the
    // event loop after prepare(), so events are processed until a mode is set or five seconds have
    // passed.
    while (form.mode().isEmpty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(form.mode(), QStringLiteral("PRT"));
}

TEST_F(PageSetup, StatusWindowCancelsOnF12)
{
    TFormPrtStat stat;
    stat.setJobTitle(QStringLiteral("고객목록"));
    stat.show();
    // The page count starts at 1 before any page has been reported.
    EXPECT_EQ(stat.statusText(), QStringLiteral("현재 인쇄중인 페이지 : 1"));
    QTest::keyClick(&stat, Qt::Key_F12);
    // The key only sets this flag, hides the window and changes the text; the window object itself
    // stays and can still be asked for its state.
    EXPECT_TRUE(stat.Cancelled);
    EXPECT_TRUE(stat.isHidden());
    EXPECT_EQ(stat.statusText(), QStringLiteral("인쇄가 취소되었습니다."));
}

// A printer of 300 dots per inch on a 101 mm square page.
class SquarePrinter : public PdfPrinterDirectory {
public:
    using PdfPrinterDirectory::PdfPrinterDirectory;
    // Takes the base class's PDF printer and changes only resolution and page, so both dialogs get
    // sizes that are easy to work out.
    std::unique_ptr<QPrinter> createPrinter(const QString &name) const override
    {
        auto printer = PdfPrinterDirectory::createPrinter(name);
        printer->setResolution(300);
        printer->setPageSize(QPageSize(QSizeF(101, 101), QPageSize::Millimeter));
        return printer;
    }
};

// Both print dialogs: the inches rounded to the hundredth and shown whole;
// the group "프린트 해상도(DPI)" holds dots per inch, the page's dots stand
// with its size.
TEST_F(PageSetup, InchesRoundedAndTheResolutionGroupHoldsDotsPerInch)
{
    QTemporaryDir dir;
    setPrinterDirectory(std::make_shared<SquarePrinter>(dir.filePath(QStringLiteral("p.pdf"))));
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("P"));
    form.prepare();
    TFormDMPageSetUp labels(QStringLiteral("L25"));
    // The casts give both addresses one type, which the list in braces needs.
    for (QDialog *dialog : {static_cast<QDialog *>(&form), static_cast<QDialog *>(&labels)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // The fields get their real widths only when the dialog is laid out, and the check for
        // clipped texts below depends on them.
        dialog->show();
        QApplication::processEvents();
        // The inches come from the whole dots and not from the paper size: 101 / 25.4 = 3.976
        // would be shown as 3.98.
        EXPECT_EQ(text(dialog, "EditInchY"), QStringLiteral("3.97")); // 1192 dots at 300 dpi: 3.9733...
        EXPECT_EQ(text(dialog, "EditInchX"), QStringLiteral("3.97"));
        EXPECT_EQ(gw::test::ClippedFields(dialog).filter(QStringLiteral("EditInch")), QStringList());
        // The group is found by its title, the text the user sees.
        QGroupBox *dpi = nullptr;
        for (QGroupBox *g : dialog->findChildren<QGroupBox *>())
            if (g->title() == QStringLiteral("프린트 해상도(DPI)"))
                dpi = g;
        ASSERT_TRUE(dpi);
        QStringList shown;
        for (QLineEdit *e : dpi->findChildren<QLineEdit *>())
            shown << e->text();
        // Only the first two fields are compared; both must hold the resolution and not the 1192
        // dots of the page.
        EXPECT_EQ(shown.mid(0, 2), (QStringList{QStringLiteral("300"), QStringLiteral("300")}));
        EXPECT_EQ(text(dialog, "EditPixelY"), QStringLiteral("1192"));
    }
}

// A report's fixed lines and characters per inch, font size and range show
// their values in the greyed boxes: the text stands out from the box (a
// rendering with the value differs from one without it in dark ink).
TEST_F(PageSetup, FixedValuesShowInTheirGreyedBoxes)
{
    TFormPageSetUp form;
    form.setReportName(QStringLiteral("R9"));
    // Font size, lines and characters per inch are all fixed, so each of these boxes is greyed,
    // and the locked range below greys the fourth.
    form.setPresets(11, 6, 15, false, false, false);
    form.setTargetList(QStringLiteral("ONE"), false);
    form.prepare();
    form.show();
    QApplication::processEvents();
    // Draws the control with its value, empties it, draws it again and puts the value back. Frame
    // and background are equal in both pictures and cancel out, so only the pixels of the text are
    // counted.
    const auto ink = [](QWidget *w, const std::function<void(const QString &)> &setText, const QString &value) {
        const QImage with = w->grab().toImage();
        setText(QString());
        const QImage without = w->grab().toImage();
        setText(value);
        int dark = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                dark += qAbs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) > 96;
        return dark;
    };
    for (const char *name : {"ComboBoxLPI", "ComboBoxCPI", "ComboBoxTarget"}) {
        SCOPED_TRACE(name);
        auto *box = form.findChild<QComboBox *>(QLatin1String(name));
        EXPECT_FALSE(box->isEnabled());
        // Copied before the measurement, which empties the box and needs the value to restore it.
        const QString value = box->currentText();
        EXPECT_GT(ink(box, [box](const QString &t) { box->setEditText(t); }, value), 10) << value.toStdString();
    }
    auto *size = form.findChild<QLineEdit *>(QStringLiteral("EditFSize"));
    EXPECT_FALSE(size->isEnabled());
    EXPECT_EQ(size->text(), QStringLiteral("11"));
    // The font size stands in a line edit, so it is emptied through setText() and not through the
    // combo box's edit text; the measure and the limit of 10 pixels are the same.
    EXPECT_GT(ink(size, [size](const QString &t) { size->setText(t); }, size->text()), 10);
}
