/*
 * Asks how a report is to be printed and hands the answers to the print engine. TxPrtOn::Setup
 * drives the form in a fixed order: report name, presets, target list, then prepare, which merges
 * the presets with the settings stored for the report, and last the dialog. m_settings is the
 * working copy that the controls and the printer choice write to; computeGeometry turns it into
 * page size, lines and characters. Closing the dialog goes through done, which reads the controls,
 * computes again and stores, so that Setup copies finished values.
 */
#include "printing/page_setup.h"

#include "core/dialog_owner.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "printing/cell_font.h"
#include "printing/form_controls.h"
#include "printing/print_host.h"
#include "printing/print_template.h"
#include "printing/prt_on.h"
#include "printing/template_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace printing {

using gw::StrToIntSafe;

namespace {

const QString kNoPrinter = QStringLiteral(
    "현재 설치되어있는 프린터가 없거나, 설정된 프린터로 인쇄가 불가능합니다\r"
    "설정된 프린터가 네트워크 프린터인 경우 다시 설정하시기 바랍니다.\r\r"
    "미리보기 기능은 가능하므로 출력상태를 확인하려면 미리보기를 하세요");
const QString kBadPitch = QStringLiteral(
    "인쇄방식의 LPI와 CPI는 1 이상의 숫자로 지정하십시오.");

// The page assumed while no printer can be measured, so that a preview still has lines and
// columns. 6744 dots at 600 to the inch are 11.24 inches or 285 mm; 4676 dots are 7.79 inches or
// 198 mm.
constexpr int kNoPrinterHeight = 6744;
constexpr int kNoPrinterWidth = 4676;
constexpr int kNoPrinterDpi = 600;

QLineEdit *numberBox(const char *name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// Starts at 0, which stands for no preset: prepare fixes a pitch only when this text gives a
// number above 0. The items are suggestions, since other values can be typed.
QComboBox *pitchCombo(const char *name, const QStringList &items)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->addItems(items);
    combo->lineEdit()->setMaxLength(2);
    combo->setCurrentText(QStringLiteral("0"));
    return combo;
}

// A value the report fixes: the box is greyed and takes no input, its
// value still shown in dark text (a disabled box's own text colour is
// about the grey of the box).
void lock(QWidget *w)
{
    w->setEnabled(false);
    w->setStyleSheet(QStringLiteral("background-color: silver; color: black;"));
}

const QString kSection = QStringLiteral("%1");

} // namespace

QString printSettingsPath()
{
    return gw::FindPath(gw::EnsureProgramLogFolder(), QStringLiteral("QNPRINT.INI"));
}

PageSettings readPageSettings(const QString &reportName)
{
    const gw::IniFile ini(printSettingsPath());
    const QString s = reportName;
    // Supplies the defaults, so a key missing from the report's section, or a report with no
    // section yet, gets the values PageSettings starts with.
    PageSettings d;
    PageSettings r;
    r.lpi = ini.readInteger(s, QStringLiteral("LPI"), d.lpi);
    r.cpi = ini.readInteger(s, QStringLiteral("CPI"), d.cpi);
    r.fontSize = ini.readInteger(s, QStringLiteral("FONTSIZE"), d.fontSize);
    r.fontName = ini.readString(s, QStringLiteral("FONTNAME"), d.fontName);
    r.dupePage = ini.readInteger(s, QStringLiteral("DUPEPAGE"), d.dupePage);
    r.leftMargin = ini.readInteger(s, QStringLiteral("LEFTMARGIN"), d.leftMargin);
    r.leftMise = ini.readInteger(s, QStringLiteral("LEFTMISE"), d.leftMise);
    r.topMargin = ini.readInteger(s, QStringLiteral("TOPMARGIN"), d.topMargin);
    r.topMise = ini.readInteger(s, QStringLiteral("TOPMISE"), d.topMise);
    r.bottomMargin = ini.readInteger(s, QStringLiteral("BOTTOMMARGIN"), d.bottomMargin);
    r.orientation = ini.readInteger(s, QStringLiteral("ORIENTATIONS"), d.orientation);
    r.printerIndex = ini.readInteger(s, QStringLiteral("PRINTERINDEX"), d.printerIndex);
    r.printerName = ini.readString(s, QStringLiteral("PRINTERNAME"), d.printerName);
    r.loopMenu = ini.readString(s, QStringLiteral("LOOPMENU"), d.loopMenu);
    r.textOnly = ini.readString(s, QStringLiteral("TEXTONLY"), d.textOnly);
    r.targetMode = ini.readString(s, QStringLiteral("TARGETMODE"), d.targetMode);
    return r;
}

// The mirror of readPageSettings: a field added to one needs the same key in the other, or it is
// lost between two prints.
void writePageSettings(const QString &reportName, const PageSettings &r)
{
    gw::IniFile(printSettingsPath()).update([&](gw::IniDocument &doc) {
        const QString s = reportName;
        auto put = [&](const char *key, const QString &value) {
            doc.setValue(s, QLatin1String(key), value);
        };
        put("LPI", QString::number(r.lpi));
        put("CPI", QString::number(r.cpi));
        put("FONTSIZE", QString::number(r.fontSize));
        put("FONTNAME", r.fontName);
        put("DUPEPAGE", QString::number(r.dupePage));
        put("LEFTMARGIN", QString::number(r.leftMargin));
        put("LEFTMISE", QString::number(r.leftMise));
        put("TOPMARGIN", QString::number(r.topMargin));
        put("TOPMISE", QString::number(r.topMise));
        put("BOTTOMMARGIN", QString::number(r.bottomMargin));
        put("ORIENTATIONS", QString::number(r.orientation));
        put("PRINTERINDEX", QString::number(r.printerIndex));
        put("PRINTERNAME", r.printerName);
        put("LOOPMENU", r.loopMenu);
        put("TEXTONLY", r.textOnly);
        put("TARGETMODE", r.targetMode);
        return true;
    });
}

// Builds the controls and their connections; the stored settings are read later, in prepare. The
// object names matter outside this constructor, because TxPrtOn::Setup finds controls by them: a
// renamed number box would come back as 0, a renamed check box or target box as a null pointer.
TFormPageSetUp::TFormPageSetUp(QWidget *parent)
    : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormPageSetUp"));
    setWindowTitle(QStringLiteral("인쇄작업"));
    setWindowFlag(Qt::Tool);

    auto *dpiGroup = new QGroupBox(QStringLiteral("프린트 해상도(DPI)"));
    auto *dpiGrid = new QGridLayout(dpiGroup);
    m_editV = readOnlyBox("EditV");
    m_editH = readOnlyBox("EditH");
    m_editPixelY = readOnlyBox("EditPixelY");
    m_editPixelX = readOnlyBox("EditPixelX");
    m_editInchY = readOnlyBox("EditInchY");
    m_editInchX = readOnlyBox("EditInchX");
    m_editBoxMMY = readOnlyBox("EditBoxMMY");
    m_editBoxMMX = readOnlyBox("EditBoxMMX");
    // Each row holds the vertical value first, then the horizontal one.
    const QList<QPair<QString, QPair<QLineEdit *, QLineEdit *>>> dpiRows = {
        {QStringLiteral("DPI"), {m_editV, m_editH}},
        {QStringLiteral("DOT"), {m_editPixelY, m_editPixelX}},
        {QStringLiteral("INCH"), {m_editInchY, m_editInchX}},
        {QStringLiteral("MM"), {m_editBoxMMY, m_editBoxMMX}}};
    int row = 0;
    for (const auto &r : dpiRows) {
        dpiGrid->addWidget(new QLabel(r.first), row, 0);
        dpiGrid->addWidget(r.second.first, row, 1);
        dpiGrid->addWidget(r.second.second, row, 2);
        ++row;
    }

    m_fontGroup = new QGroupBox(QStringLiteral("폰트지정"));
    auto *fontLayout = new QHBoxLayout(m_fontGroup);
    m_editFSize = numberBox("EditFSize", 2);
    m_editFSize->setText(QStringLiteral("0"));
    m_comboFName = new QComboBox;
    m_comboFName->setObjectName(QStringLiteral("ComboBoxFName"));
    m_comboFName->setEditable(true);
    m_comboFName->setInsertPolicy(QComboBox::InsertAlphabetically);
    fontLayout->addWidget(m_editFSize);
    fontLayout->addWidget(m_comboFName, 1);
    // The group box shows the chosen face in its own font. The signal also comes from
    // setCurrentText in prepare, so the sample follows the stored font without a separate call.
    connect(m_comboFName, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        QFont sample = m_fontGroup->font();
        sample.setFamily(printerFace(name));
        m_fontGroup->setFont(sample);
    });

    auto *modeGroup = new QGroupBox(QStringLiteral("인쇄방식"));
    auto *modeGrid = new QGridLayout(modeGroup);
    m_comboLPI = pitchCombo("ComboBoxLPI", {"6", "8", "7", "9", "10", "11"});
    m_comboCPI = pitchCombo("ComboBoxCPI", {"12", "15"});
    m_editMaxLine = readOnlyBox("EditMaxLine");
    m_editMaxChar = readOnlyBox("EditMaxChar");
    modeGrid->addWidget(new QLabel(QStringLiteral("LPI")), 0, 0);
    modeGrid->addWidget(m_comboLPI, 0, 1);
    modeGrid->addWidget(m_editMaxLine, 0, 2);
    modeGrid->addWidget(new QLabel(QStringLiteral("CPI")), 1, 0);
    modeGrid->addWidget(m_comboCPI, 1, 1);
    modeGrid->addWidget(m_editMaxChar, 1, 2);

    auto *printerGroup = new QGroupBox(QStringLiteral("프린터"));
    auto *printerLayout = new QHBoxLayout(printerGroup);
    m_editName = readOnlyBox("EditName");
    printerLayout->addWidget(m_editName);

    auto *titleGroup = new QGroupBox(QStringLiteral("문서번호"));
    auto *titleLayout = new QHBoxLayout(titleGroup);
    m_labelTitle = new QLabel(QStringLiteral("문서번호 지정안됨"));
    m_labelTitle->setObjectName(QStringLiteral("LabelTitle"));
    titleLayout->addWidget(m_labelTitle);

    auto *marginGroup = new QGroupBox(QStringLiteral("인쇄매수/여백(라인단위)조정"));
    auto *marginGrid = new QGridLayout(marginGroup);
    m_editLeft = numberBox("EditLeft", 3);
    m_editTop = numberBox("EditTop", 3);
    m_editBottom = numberBox("EditBottom", 3);
    m_editDupe = numberBox("EditDupe", 3);
    m_editTopMise = numberBox("EditTopMise", 3);
    m_editLeftMise = numberBox("EditLeftMise", 3);
    const QList<QPair<QString, QLineEdit *>> marginRows = {
        {QStringLiteral("좌측여백(&L)"), m_editLeft},
        {QStringLiteral("상단여백(&T)"), m_editTop},
        {QStringLiteral("하단여백(&B)"), m_editBottom},
        {QStringLiteral("인쇄매수"), m_editDupe},
        {QStringLiteral("상단여백 미세조정( DOT )"), m_editTopMise},
        {QStringLiteral("좌측여백 미세조정( DOT )"), m_editLeftMise}};
    row = 0;
    for (const auto &r : marginRows) {
        auto *label = new QLabel(r.first);
        label->setBuddy(r.second);
        // Two settings share a row, each as label and box: item 5 goes to row 2, columns 2 and 3.
        marginGrid->addWidget(label, row / 2, (row % 2) * 2);
        marginGrid->addWidget(r.second, row / 2, (row % 2) * 2 + 1);
        ++row;
    }

    m_checkLoopMenu = new QCheckBox(QStringLiteral("반복표시"));
    m_checkLoopMenu->setObjectName(QStringLiteral("CheckBoxLoopMenu"));
    m_checkLoopMenu->setToolTip(QStringLiteral("인쇄작업메뉴가 반복해서 나타납니다."));
    m_checkLandScape = new QCheckBox(QStringLiteral("넓은방향"));
    m_checkLandScape->setObjectName(QStringLiteral("CheckBoxLandScape"));
    m_checkLandScape->setToolTip(QStringLiteral("역방향(Landscape)으로 인쇄합니다."));
    m_checkTextOnly = new QCheckBox(QStringLiteral("문자전용"));
    m_checkTextOnly->setObjectName(QStringLiteral("CheckBoxTextOnly"));
    m_checkTextOnly->setToolTip(QStringLiteral("이미지가 지원안되는 프린터입니다."));
    // Orientation 1 is portrait and any other value counts as landscape, so a ticked box writes 0.
    // toggled also fires when the program changes a box, so setPresets and computeGeometry write
    // to m_settings through these connections too.
    connect(m_checkLandScape, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.orientation = on ? 0 : 1; });
    connect(m_checkLoopMenu, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.loopMenu = on ? QStringLiteral("Y") : QStringLiteral("N"); });
    connect(m_checkTextOnly, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.textOnly = on ? QStringLiteral("Y") : QStringLiteral("N"); });

    m_comboTarget = new QComboBox;
    m_comboTarget->setObjectName(QStringLiteral("ComboBoxTarget"));
    m_comboTarget->setEditable(true);
    m_comboTarget->lineEdit()->setMaxLength(8);

    m_btnPrtSetting = button("BitBtnPrtSetting", QStringLiteral("프린터설정[F3]"),
                             QStringLiteral("프린터종류를 선택하거나 설정값을 변경합니다."));
    m_btnPrtAll = button("BitBtnPrtAll", QStringLiteral("인쇄[F5]"), QStringLiteral("프린터로 인쇄를 시작합니다."));
    m_btnScr = button("BitBtnScr", QStringLiteral("미리보기[F6]"),
                      QStringLiteral("화면상으로 출력상태를 미리 확인합니다."));
    m_btnDoc = button("BitBtnDoc", QStringLiteral("화일저장[F7]"),
                      QStringLiteral("편집기나 워드프로세서에서 불러올수 있게 외부화일로 저장합니다."));
    m_btnForm = button("BitBtnForm", QStringLiteral("양식변경[F8]"),
                       QStringLiteral("인쇄물의 양식을 변경합니다. (화면하단에 아이콘생성)"));
    m_btnCancel = button("BitBtnCancel", QStringLiteral("취소[Esc]"),
                         QStringLiteral("인쇄작업을 하지않고 복귀합니다."));
    connect(m_btnPrtSetting, &QPushButton::clicked, this, &TFormPageSetUp::onPrinterSetting);
    connect(m_btnPrtAll, &QPushButton::clicked, this, &TFormPageSetUp::onPrintAll);
    connect(m_btnScr, &QPushButton::clicked, this, &TFormPageSetUp::onPreview);
    connect(m_btnDoc, &QPushButton::clicked, this, &TFormPageSetUp::onTextFile);
    connect(m_btnForm, &QPushButton::clicked, this, &TFormPageSetUp::onTemplate);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Presses the print button by itself for a minimized form. prepare starts the timer before the
    // dialog runs, so it fires once the event loop is going. The handler stops it first, so one
    // start gives one click.
    m_timerPrt = new QTimer(this);
    m_timerPrt->setObjectName(QStringLiteral("TimerPrt"));
    m_timerPrt->setInterval(1);
    connect(m_timerPrt, &QTimer::timeout, this, [this] {
        m_timerPrt->stop();
        m_btnPrtAll->click();
    });

    auto *left = new QVBoxLayout;
    left->addWidget(dpiGroup);
    left->addWidget(printerGroup);
    left->addWidget(titleGroup);
    auto *right = new QVBoxLayout;
    right->addWidget(m_fontGroup);
    right->addWidget(modeGroup);
    right->addWidget(marginGroup);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_checkLoopMenu);
    checks->addWidget(m_checkLandScape);
    checks->addWidget(m_checkTextOnly);
    checks->addWidget(m_comboTarget);
    right->addLayout(checks);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_btnPrtSetting, m_btnPrtAll, m_btnScr, m_btnDoc, m_btnForm, m_btnCancel})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
}

// Has to come before prepare, which uses the name to find both the template and the stored
// settings.
void TFormPageSetUp::setReportName(const QString &name)
{
    m_reportName = name;
}

// Leaves the report's fixed values in the controls, where prepare picks them up. A number of 0 or
// less means no preset and leaves its box as it is.
void TFormPageSetUp::setPresets(int fontSize, int lpi, int cpi, bool landscape, bool textOnly,
                                bool minimized)
{
    if (fontSize > 0)
        m_editFSize->setText(QString::number(fontSize));
    if (lpi > 0)
        m_comboLPI->setCurrentText(QString::number(lpi));
    if (cpi > 0)
        m_comboCPI->setCurrentText(QString::number(cpi));
    m_checkLandScape->setChecked(landscape);
    m_checkTextOnly->setChecked(textOnly);
    m_minimized = minimized;
}

// Offers the current position only when the scope is not ALL. With freeTarget the text stays
// empty, which prepare takes as no fixed choice, so the stored target is shown; otherwise the
// fallback gets locked in.
void TFormPageSetUp::setTargetList(const QString &scope, bool freeTarget)
{
    m_comboTarget->clear();
    QString fallback;
    if (scope == QLatin1String("ALL")) {
        m_comboTarget->addItems({QStringLiteral("처음부터"), QStringLiteral("현재이하")});
        fallback = QStringLiteral("처음부터");
    } else {
        m_comboTarget->addItems(
            {QStringLiteral("처음부터"), QStringLiteral("현재이하"), QStringLiteral("현재위치")});
        fallback = QStringLiteral("현재위치");
    }
    m_comboTarget->setCurrentText(freeTarget ? QString() : fallback);
}

// Merges presets with stored settings and shows the result. The presets have to be read out of the
// controls before the stored values go into them. With a preset LPI of 8 and 6 stored, the box
// shows 8 and is locked; without a preset it shows 6 and stays open.
void TFormPageSetUp::prepare()
{
    m_templatePath = templatePath(m_reportName);
    m_btnForm->setEnabled(QFileInfo::exists(m_templatePath));

    // Replaces all of m_settings, including what the check boxes wrote there during setPresets, so
    // their state has to be applied again below.
    m_settings = readPageSettings(m_reportName);

    if (const int v = StrToIntSafe(m_comboLPI->currentText()); v > 0) {
        m_settings.lpi = v;
        lock(m_comboLPI);
    }
    if (const int v = StrToIntSafe(m_comboCPI->currentText()); v > 0) {
        m_settings.cpi = v;
        lock(m_comboCPI);
    }
    if (const int v = StrToIntSafe(m_editFSize->text()); v > 0) {
        m_settings.fontSize = v;
        lock(m_editFSize);
    }
    // Only a ticked box counts as a preset; an unticked one leaves the stored orientation in
    // force.
    if (m_checkLandScape->isChecked()) {
        m_settings.orientation = 0;
        m_checkLandScape->setEnabled(false);
    }
    if (m_checkTextOnly->isChecked()) {
        m_settings.textOnly = QStringLiteral("Y");
        m_checkTextOnly->setEnabled(false);
    }
    // An empty text or a single space does not sort above " ", so the stored target stays.
    if (m_comboTarget->currentText() > QLatin1String(" ")) {
        m_settings.targetMode = m_comboTarget->currentText();
        lock(m_comboTarget);
    }

    m_comboLPI->setCurrentText(QString::number(m_settings.lpi));
    m_comboCPI->setCurrentText(QString::number(m_settings.cpi));
    m_editFSize->setText(QString::number(m_settings.fontSize));
    QStringList families = QFontDatabase::families();
    // A stored font missing on this machine still gets its row, so it can be picked again after
    // another one was tried.
    if (!families.contains(m_settings.fontName))
        families << m_settings.fontName;
    families.sort();
    m_comboFName->clear();
    m_comboFName->addItems(families);
    // Set after clear() and addItems(), because both can change the current text.
    m_comboFName->setCurrentText(m_settings.fontName);
    m_editDupe->setText(QString::number(m_settings.dupePage));
    m_editLeft->setText(QString::number(m_settings.leftMargin));
    m_editLeftMise->setText(QString::number(m_settings.leftMise));
    m_editTop->setText(QString::number(m_settings.topMargin));
    m_editTopMise->setText(QString::number(m_settings.topMise));
    m_editBottom->setText(QString::number(m_settings.bottomMargin));
    m_comboTarget->setCurrentText(m_settings.targetMode);
    m_checkLoopMenu->setChecked(m_settings.loopMenu == QLatin1String("Y"));
    m_checkTextOnly->setChecked(m_settings.textOnly == QLatin1String("Y"));

    // Needs the pitch, orientation and printer choice settled above.
    computeGeometry();

    if (m_minimized) {
        setWindowState(windowState() | Qt::WindowMinimized);
        m_timerPrt->start();
    }
}

// Measures the printable page and shows it in dots, inches, millimetres, lines and characters. It
// runs in prepare, after the printer dialog and in done, so it first clears the result of the run
// before. With no printer installed the assumed page is used and m_printerFailed stays false;
// printerUsable tests for that case itself.
void TFormPageSetUp::computeGeometry()
{
    m_printerFailed = false;
    m_selectedPrinter.clear();
    int height = kNoPrinterHeight;
    int width = kNoPrinterWidth;
    double dpiV = kNoPrinterDpi;
    double dpiH = kNoPrinterDpi;
    const QStringList names = printerDirectory().printerNames();
    if (!names.isEmpty()) {
        // The stored name wins while that printer exists; else the index;
        // else the default printer.
        int index = names.indexOf(m_settings.printerName);
        if (index < 0)
            index = m_settings.printerIndex;
        // -1 stands for the default printer and is allowed; other values outside the list become
        // -1. With 3 printers, 2 is kept, while 3 and -5 turn into -1.
        if (index < -1 || index >= names.size())
            index = -1;
        m_settings.printerIndex = index;
        QString name = index >= 0 ? names[index] : printerDirectory().defaultPrinterName();
        // The first printer is the last resort, for when there is no default or the default is not
        // in the list.
        if (name.isEmpty() || !names.contains(name))
            name = names.first();
        const bool landscape = m_settings.orientation != 1;
        // If this changes the box, its connection rewrites the orientation: the 2 set after the
        // printer dialog becomes 0, and both mean landscape.
        m_checkLandScape->setChecked(landscape);
        std::unique_ptr<QPrinter> printer = printerDirectory().createPrinter(name);
        bool ok = printer && printer->isValid();
        if (ok) {
            // Comes before the measuring, because the orientation swaps the width and height of
            // the page.
            printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            const int res = printer->resolution();
            const QRect rect = printer->pageLayout().paintRectPixels(res);
            // A printer can call itself valid and still report no resolution or an empty area. It
            // is treated as failed, since the sizes below divide by the resolution and need a
            // page.
            ok = res > 0 && rect.width() > 0 && rect.height() > 0;
            if (ok) {
                dpiV = dpiH = res;
                height = rect.height();
                width = rect.width();
                m_selectedPrinter = name;
                // An explicit choice is kept by name; the default printer
                // stays "the default" even when another becomes default.
                m_settings.printerName = index >= 0 ? name : QString();
            }
        }
        if (!ok) {
            // m_selectedPrinter is still empty here, so the name box shows no printer, and
            // onPrintAll will turn to the preview.
            m_printerFailed = true;
            height = kNoPrinterHeight;
            width = kNoPrinterWidth;
            dpiV = dpiH = kNoPrinterDpi;
        }
    }
    // The divisions are done in double and only the shown values are rounded. 6744 dots at 600 DPI
    // are 11.24 inches, at 6 LPI 67.44 lines, shown as 67; 4676 dots at 12 CPI give 93.52
    // characters, shown as 94.
    const double inchY = height / dpiV;
    const double inchX = width / dpiH;
    m_realLines = inchY * m_settings.lpi;
    m_realChars = inchX * m_settings.cpi;
    m_editV->setText(QString::number(dpiV));
    m_editH->setText(QString::number(dpiH));
    m_editPixelY->setText(QString::number(height));
    m_editPixelX->setText(QString::number(width));
    m_editMaxLine->setText(QString::asprintf("%4.0f", m_realLines));
    m_editMaxChar->setText(QString::asprintf("%4.0f", m_realChars));
    m_editInchY->setText(inchesText(inchY));
    m_editInchX->setText(inchesText(inchX));
    m_editBoxMMY->setText(QString::number(qRound(inchY * 25.4)));
    m_editBoxMMX->setText(QString::number(qRound(inchX * 25.4)));
    m_labelTitle->setText(m_reportName.toUpper());
    m_editName->setText(m_selectedPrinter);
}

// Copies the boxes and combos into m_settings. The check boxes are left out because their
// connections keep m_settings current on each change.
void TFormPageSetUp::readControls()
{
    m_settings.fontName = m_comboFName->currentText();
    m_settings.fontSize = StrToIntSafe(m_editFSize->text());
    // A pitch of 0 (or no number) is never stored: the page would have no
    // lines or columns. The last valid value stays.
    if (const int lpi = StrToIntSafe(m_comboLPI->currentText()); lpi > 0)
        m_settings.lpi = lpi;
    if (const int cpi = StrToIntSafe(m_comboCPI->currentText()); cpi > 0)
        m_settings.cpi = cpi;
    m_settings.leftMargin = StrToIntSafe(m_editLeft->text());
    m_settings.leftMise = StrToIntSafe(m_editLeftMise->text());
    m_settings.topMargin = StrToIntSafe(m_editTop->text());
    m_settings.topMise = StrToIntSafe(m_editTopMise->text());
    m_settings.bottomMargin = StrToIntSafe(m_editBottom->text());
    m_settings.dupePage = StrToIntSafe(m_editDupe->text());
    m_settings.targetMode = m_comboTarget->currentText();
}

// Looks at the typed text rather than m_settings, because readControls would silently keep the
// last valid pitch. When it fails, the calling handler returns before accept(), so the dialog
// stays open for a correction.
bool TFormPageSetUp::pitchIsValid()
{
    if (StrToIntSafe(m_comboLPI->currentText()) > 0 && StrToIntSafe(m_comboCPI->currentText()) > 0)
        return true;
    gw::ShowInfoMessage(kBadPitch);
    return false;
}

bool TFormPageSetUp::printerUsable() const
{
    // Both tests are needed, since an empty printer list does not set m_printerFailed.
    return !m_printerFailed && !printerDirectory().printerNames().isEmpty();
}

void TFormPageSetUp::onPrinterSetting()
{
    if (!printerUsable()) {
        gw::ShowInfoMessage(kNoPrinter);
        return;
    }
    // The earlier choice is dropped before the dialog opens, so unless it is accepted,
    // computeGeometry below settles on the default printer.
    m_settings.printerIndex = -1;
    m_settings.printerName.clear();
    const QString name = printerDirectory().defaultPrinterName();
    std::unique_ptr<QPrinter> printer = printerDirectory().createPrinter(name);
    QPrintDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    if (gw::prompts().execDialog(&dialog) == QDialog::Accepted) {
        // Landscape is 2 here and 0 from the check box; code that reads the orientation only
        // compares it with 1.
        m_settings.orientation = printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        m_settings.printerName = printer->printerName();
        // A name not in the list gives -1, but computeGeometry looks for the name before it turns
        // to the index.
        m_settings.printerIndex = printerDirectory().printerNames().indexOf(printer->printerName());
    }
    computeGeometry();
}

// Without a usable printer the request becomes a preview after the message instead of being
// refused. A minimized form comes here too, through the timer's click.
void TFormPageSetUp::onPrintAll()
{
    if (!pitchIsValid())
        return;
    if (printerUsable()) {
        m_mode = QStringLiteral("PRT");
    } else {
        gw::ShowInfoMessage(kNoPrinter);
        m_mode = QStringLiteral("SCR");
    }
    accept();
}

// Asks for no printer, since computeGeometry has an assumed page to lay the report out on.
void TFormPageSetUp::onPreview()
{
    if (!pitchIsValid())
        return;
    m_mode = QStringLiteral("SCR");
    accept();
}

void TFormPageSetUp::onTextFile()
{
    if (!pitchIsValid())
        return;
    readControls();
    QString file = gw::prompts().saveFileName(
        QStringLiteral("텍스트화일로 저장"), QDir::homePath(), m_reportName + QStringLiteral(".txt"),
        QStringLiteral("텍스트화일(*.txt);;노트패드화일(*.txt);;워드패드화일(*.doc);;한글워드프로세서(*.hwp)"));
    if (file.isEmpty()) {
        // A cancelled file choice still closes the dialog, but with LOOP instead of TXT, and the
        // text file name is left as it was.
        m_mode = QStringLiteral("LOOP");
    } else {
        // Only a name without an ending is completed: "list" becomes "list.txt", while "list.doc"
        // stays.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".txt");
        m_mode = QStringLiteral("TXT");
        m_textFileName = file;
    }
    accept();
}

void TFormPageSetUp::onTemplate()
{
    if (QFileInfo::exists(m_templatePath)) {
        // Above the window the print was started from, once this dialog
        // has closed and handed the keys back there: the editor, shown
        // last, then takes them.
        const QPointer<QWidget> opener(parentWidget() ? parentWidget()->window() : gw::OpeningWindow(this));
        // The path is captured by value because the form may be gone when this runs. The opener is
        // held in a QPointer, which turns null if that window is destroyed first.
        QTimer::singleShot(0, qApp, [path = m_templatePath, opener] {
            auto *editor = new TemplateEditor(path, opener);
            editor->show();
            editor->activateWindow();
        });
    }
    // Leaves the dialog without choosing an output; done still stores the settings.
    reject();
}

// click() does nothing on a disabled button, so F8 for a report without a template is taken but
// has no effect.
bool TFormPageSetUp::previewKeyRelease(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3: m_btnPrtSetting->click(); break;
    case Qt::Key_F5: m_btnPrtAll->click(); break;
    case Qt::Key_F6: m_btnScr->click(); break;
    case Qt::Key_F7: m_btnDoc->click(); break;
    case Qt::Key_F8: m_btnForm->click(); break;
    default: return false;
    }
    return true;
}

// Both accept and reject end here, so the settings are stored after a cancel too. The timer is
// stopped so that it cannot press print on a closing form. computeGeometry has to follow
// readControls, because a pitch changed by hand has not reached the line and character counts yet.
// m_closing keeps a second call from doing all this again.
void TFormPageSetUp::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        m_timerPrt->stop();
        readControls();
        computeGeometry();
        writePageSettings(m_reportName, m_settings);
    }
    QDialog::done(result);
}

// The engine's dialog step: show the dialog for the report and copy the
// choices in.
bool TxPrtOn::Setup(const QString &reportName)
{
    CurrentRow = 0;
    ReportName = reportName;
    // The form lasts only for this call, so whatever the engine needs later is copied out below.
    TFormPageSetUp form;
    form.setReportName(reportName);
    form.setPresets(FontSize, LPI, CPI, Landscape, TextOnly, Minimized);
    form.setTargetList(Scope, FreeTarget);
    form.prepare();
    // The dialog's result is not used; Mode carries the choice. By the time this returns, done has
    // brought the boxes and the geometry up to date.
    gw::prompts().execDialog(&form);

    auto box = [&form](const char *name) {
        auto *w = form.findChild<QLineEdit *>(QLatin1String(name));
        return w ? StrToIntSafe(w->text()) : 0;
    };
    Mode = form.mode();
    Target = form.findChild<QComboBox *>(QStringLiteral("ComboBoxTarget"))->currentText();
    TextFileName = form.textFileName();
    Copies = box("EditDupe");
    LeftMargin = box("EditLeft");
    LeftFine = box("EditLeftMise");
    TopMargin = box("EditTop");
    TopFine = box("EditTopMise");
    BottomMargin = box("EditBottom");
    PixelsY = box("EditPixelY");
    PixelsX = box("EditPixelX");
    // Rounded to whole lines like the value in the dialog: 67.44 gives 67, and with a bottom
    // margin of 3 the last line is 64.
    MaxLine = int(std::nearbyint(form.realLines()));
    LastLine = MaxLine - BottomMargin;
    MaxChar = int(std::nearbyint(form.realChars()));
    RepeatDialog = form.findChild<QCheckBox *>(QStringLiteral("CheckBoxLoopMenu"))->isChecked()
                       ? QStringLiteral("Y")
                       : QStringLiteral("N");
    TextOnly = form.findChild<QCheckBox *>(QStringLiteral("CheckBoxTextOnly"))->isChecked();
    PrinterName = form.printerName();
    // Font and orientation come from the form's settings, which done has just refreshed from the
    // controls.
    FontName = form.settings().fontName;
    PrinterFontSize = form.settings().fontSize;
    PrintLandscape = form.settings().orientation != 1;
    // Only the three modes that put out pages or text are cleared; LOOP passes unchanged.
    if ((MaxLine <= 0 || MaxChar <= 0)
        && (Mode == QLatin1String("PRT") || Mode == QLatin1String("SCR") || Mode == QLatin1String("TXT")))
        Mode.clear(); // never divide by a page without lines or columns
    return true;
}

} // namespace printing
