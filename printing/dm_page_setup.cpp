/*
 * Lets the user choose printer and orientation for a label run and works out the page size the
 * label drawing needs. The constructor loads the stored choice, and applyGeometry is the centre:
 * it settles which printer applies, makes or keeps the QPrinter, sets the orientation and
 * refreshes sizes and boxes. The landscape box and the printer setup change the members and call
 * it again. Closing by any result passes through done, which recomputes once more and stores the
 * choice. The caller then reads the sizes and takes the printer.
 */
#include "printing/dm_page_setup.h"

#include "core/action.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "printing/dm_paper.h"
#include "printing/form_controls.h"
#include "printing/print_host.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace printing {

namespace {

const QString kSection = QStringLiteral("DMPRINT");
const QString kPdfName = QStringLiteral("PDF");

// With zero margins the paint rectangle measured in applyGeometry is the whole A4 sheet, 210 by
// 297 mm.
std::unique_ptr<QPrinter> pdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    return printer;
}

} // namespace

TFormDMPageSetUp::TFormDMPageSetUp(const QString &paperCode, QWidget *parent)
    : gw::Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormDMPageSetUp"));
    setWindowTitle(QStringLiteral("인쇄작업") + QStringLiteral(" ( ") + paperCode + QStringLiteral(" )"));
    setWindowFlag(Qt::Tool);

    // The resolution group shows dots per inch; the page's size in dots
    // stands with its inches and millimetres.
    m_dpiV = readOnlyBox("EditV");
    m_dpiH = readOnlyBox("EditH");
    m_pixelY = readOnlyBox("EditPixelY");
    m_pixelX = readOnlyBox("EditPixelX");
    m_inchY = readOnlyBox("EditInchY");
    m_inchX = readOnlyBox("EditInchX");
    m_mmY = readOnlyBox("EditBoxMMY");
    m_mmX = readOnlyBox("EditBoxMMX");
    m_name = readOnlyBox("EditName");
    auto *dpi = new QGroupBox(QStringLiteral("프린트 해상도(DPI)"));
    auto *dpiLayout = new QHBoxLayout(dpi);
    dpiLayout->addWidget(m_dpiV);
    dpiLayout->addWidget(m_dpiH);
    auto *size = new QGroupBox(QStringLiteral("용지크기"));
    auto *sizeLayout = new QGridLayout(size);
    const QList<std::pair<const char *, std::pair<QLineEdit *, QLineEdit *>>> sizeRows = {
        {"DOT", {m_pixelY, m_pixelX}}, {"INCH", {m_inchY, m_inchX}}, {"MM", {m_mmY, m_mmX}}};
    for (int row = 0; row < sizeRows.size(); ++row) {
        sizeLayout->addWidget(new QLabel(QLatin1String(sizeRows[row].first)), row, 0);
        sizeLayout->addWidget(sizeRows[row].second.first, row, 1);
        sizeLayout->addWidget(sizeRows[row].second.second, row, 2);
    }
    auto *printer = new QGroupBox(QStringLiteral("프린터"));
    auto *printerLayout = new QHBoxLayout(printer);
    printerLayout->addWidget(m_name);
    m_landscape = new QCheckBox(QStringLiteral("넓은방향"));
    m_landscape->setObjectName(QStringLiteral("CheckBoxLandScape"));
    // Connected to clicked and not toggled: applyGeometry calls setChecked itself, which would
    // otherwise come back here. This box stores 0 for landscape and the printer setup stores 2;
    // both work because the tests elsewhere compare with 1, portrait.
    connect(m_landscape, &QCheckBox::clicked, this, [this](bool on) {
        m_orientation = on ? 0 : 1;
        applyGeometry();
    });

    m_setting = button("BitBtnPrtSetting", QStringLiteral("프린터설정[F3]"));
    m_print = button("BitBtnPrtAll", QStringLiteral("인쇄시작[F5]"));
    m_print->setDefault(true);
    m_cancel = button("BitBtnCancel", QStringLiteral("취소[Esc]"));
    connect(m_setting, &QPushButton::clicked, this, gw::guarded([this] { onPrinterSetting(); }));
    connect(m_print, &QPushButton::clicked, this, gw::guarded([this] { onPrint(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_landscape);
    buttons->addStretch();
    buttons->addWidget(m_setting);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dpi);
    layout->addWidget(size);
    layout->addWidget(printer);
    layout->addLayout(buttons);

    // These must be read before the first applyGeometry, which resolves them. Index -1 with an
    // empty name stands for the default printer.
    const gw::IniFile ini(PaperSettingsPath());
    m_orientation = ini.readInteger(kSection, QStringLiteral("ORIENTATIONS"), 1);
    m_printerIndex = ini.readInteger(kSection, QStringLiteral("PRINTERINDEX"), -1);
    m_printerName = ini.readString(kSection, QStringLiteral("PRINTERNAME"));
    applyGeometry();
}

TFormDMPageSetUp::~TFormDMPageSetUp() = default;

// Ownership passes to the caller and m_printer is null afterwards, so a second call returns null.
// Call it after the dialog has closed, since done still works on the printer.
std::unique_ptr<QPrinter> TFormDMPageSetUp::takePrinter()
{
    return std::move(m_printer);
}

void TFormDMPageSetUp::firstShow()
{
    m_print->setFocus();
}

// Call this after each change of orientation or printer. It can be repeated freely, because the
// same printer name keeps the same QPrinter.
void TFormDMPageSetUp::applyGeometry()
{
    const QStringList names = printerDirectory().printerNames();
    // With no printer installed the stored name and index are left untouched, so saveSettings
    // writes them back and they apply again once a printer exists.
    m_pdf = names.isEmpty();
    QString name;
    if (m_pdf) {
        name = kPdfName;
    } else {
        // The stored name wins while that printer exists; else the index;
        // else the default printer.
        int index = names.indexOf(m_printerName);
        if (index < 0)
            index = m_printerIndex;
        // An index that no longer fits the list falls back to the default printer: a stored 5 with
        // three printers becomes -1.
        if (index < -1 || index >= names.size())
            index = -1;
        m_printerIndex = index;
        // The default printer's name can be empty or absent from the list; the first printer then
        // stands in. The list is not empty in this branch, so first() has an element to return.
        name = index >= 0 ? names[index] : printerDirectory().defaultPrinterName();
        if (!names.contains(name))
            name = names.first();
        // The name stays empty while the default is followed, so a later change of the system's
        // default printer takes effect here.
        m_printerName = index >= 0 ? name : QString();
    }
    // The printer object set up by the user (paper, source, ...) is kept
    // while it stands for the same printer; only another printer is made
    // anew.
    if (!m_printer || m_printerFor != name) {
        m_printer = m_pdf ? pdfPrinter() : printerDirectory().createPrinter(name);
        m_printerFor = name;
    }
    const bool wide = m_orientation != 1;
    m_landscape->setChecked(wide);
    // The orientation has to be set before the page is measured, because it swaps the height and
    // width read below.
    m_printer->setPageOrientation(wide ? QPageLayout::Landscape : QPageLayout::Portrait);
    // QPrinter has one resolution for both directions. The lower bound of 1 keeps the divisions
    // below from dividing by zero.
    const int dpiY = qMax(1, m_printer->resolution());
    const int dpiX = dpiY;
    // The paint rectangle leaves out the page margins, so the sizes describe the printable area
    // and not the full sheet.
    const QRect page = m_printer->pageLayout().paintRectPixels(dpiY);
    m_heightDots = page.height();
    m_widthDots = page.width();
    const double inchY = double(m_heightDots) / dpiY;
    const double inchX = double(m_widthDots) / dpiX;
    // For example 4200 dots at 600 dpi are 7 inches, 177.8 mm, kept as 178. PageGeometry later
    // divides by millimetres to turn settings into dots.
    m_heightMM = qRound(inchY * 25.4);
    m_widthMM = qRound(inchX * 25.4);
    m_name->setText(name);
    m_dpiV->setText(QString::number(dpiY));
    m_dpiH->setText(QString::number(dpiX));
    m_pixelY->setText(QString::number(m_heightDots));
    m_pixelX->setText(QString::number(m_widthDots));
    m_inchY->setText(inchesText(inchY));
    m_inchX->setText(inchesText(inchX));
    m_mmY->setText(QString::number(m_heightMM));
    m_mmX->setText(QString::number(m_widthMM));
}

void TFormDMPageSetUp::onPrinterSetting()
{
    if (m_pdf)
        return;
    // The stored choice is dropped before the setup dialog opens, so cancelling it leaves this
    // dialog on the default printer.
    m_printerIndex = -1;
    m_printerName.clear();
    const QString defaultName = printerDirectory().defaultPrinterName();
    std::unique_ptr<QPrinter> printer = printerDirectory().createPrinter(defaultName);
    QPrintDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    if (gw::prompts().execDialog(&dialog) == QDialog::Accepted) {
        // Takes over the orientation chosen in the setup dialog; otherwise applyGeometry would set
        // the old one on the new printer.
        m_orientation = printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        const QString chosen = printer->printerName().isEmpty() ? defaultName : printer->printerName();
        m_printerIndex = printerDirectory().printerNames().indexOf(chosen);
        m_printerName = m_printerIndex >= 0 ? chosen : QString();
        // Printing goes to the printer as the dialog left it (its paper
        // above all: envelopes and post cards).
        m_printer = std::move(printer);
        // This name must equal the one applyGeometry resolves, or it would make a fresh QPrinter
        // and lose the paper and source just chosen. A printer missing from the list has index -1
        // and resolves to the default, hence defaultName.
        m_printerFor = m_printerIndex >= 0 ? chosen : defaultName;
    }
    // Runs after a cancel too, so the boxes show the printer that now applies.
    applyGeometry();
}

// A printer run just accepts. For PDF a file name is needed first, and an empty one, as after a
// cancelled file dialog, keeps this dialog open.
void TFormDMPageSetUp::onPrint()
{
    if (m_pdf) {
        QString file = gw::prompts().saveFileName(QStringLiteral("PDF 파일로 저장"), gw::ProgramFolder(),
                                                  QStringLiteral("DM.pdf"), QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        // "labels" becomes "labels.pdf", while "A.PDF" is kept because case is ignored.
        if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            file += QStringLiteral(".pdf");
        m_printer->setOutputFileName(file);
    }
    accept();
}

// Stores m_orientation as it stands, so 0 or 2 may be written for landscape; both read back as
// landscape.
void TFormDMPageSetUp::saveSettings()
{
    gw::IniFile(PaperSettingsPath()).update([this](gw::IniDocument &doc) {
        doc.setValue(kSection, QStringLiteral("ORIENTATIONS"), QString::number(m_orientation));
        doc.setValue(kSection, QStringLiteral("PRINTERINDEX"), QString::number(m_printerIndex));
        doc.setValue(kSection, QStringLiteral("PRINTERNAME"), m_printerName);
        return true;
    });
}

// Acts when the key is released, unlike F12 in the font dialog. Clicking the buttons sends the
// keys through the same guarded handlers as the mouse.
bool TFormDMPageSetUp::previewKeyRelease(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3: m_setting->click(); return true;
    case Qt::Key_F5: m_print->click(); return true;
    default: return false;
    }
}

// Both accept() and reject() end here, so the settings are stored after a cancel as well.
// m_closing limits the final work to the first call.
void TFormDMPageSetUp::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        // The printer chosen for printing keeps its output file.
        const QString output = m_printer ? m_printer->outputFileName() : QString();
        // The printer list may have changed since the last call, and a newly made printer has no
        // output file; the name saved above is therefore put back.
        applyGeometry();
        if (!output.isEmpty())
            m_printer->setOutputFileName(output);
        saveSettings();
    }
    QDialog::done(result);
}

} // namespace printing
