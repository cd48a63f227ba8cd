/*
 * Runs the label print dialog, from stored paper settings to drawn pages. The controls show one
 * entry of m_papers: showPaper fills them and takeBack writes them back, so takeBack has to run
 * before m_paperNo changes and before a print reads the entry. Each print command goes through
 * runPrint, which asks for the printer in jobSetUp and then lets the command call jobStart, fill
 * m_labels, draw with drawPage and finish with jobEnd. m_labels holds one page at a time. The
 * settings are loaded at the first show and saved once, in done.
 */
#include "printing/form_dm.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/wait_cursor.h"
#include "data/table_framework.h"
#include "foundation/owner_info.h"
#include "foundation/txedit.h"
#include "printing/dm_font.h"
#include "printing/dm_page_setup.h"
#include "printing/form_controls.h"
#include "printing/prt_stat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace printing {

namespace {

// One index serves this table, kLineSamples and m_lines: 0 to 3 are the T lines, 4 to 7 the F
// lines. The names also end the setting keys, so T2 gives FONTNAMET2 and FONTSIZET2; a changed
// spelling would no longer find the stored fonts.
const char *const kLineNames[] = {"T1", "T2", "T3", "T4", "F1", "F2", "F3", "F4"};
const char *const kLineSamples[] = {"주소 (시/구/동)", "주소 (번지/호)", "성명 귀하", "우편번호",
                                    "보내는곳 주소 1", "보내는곳 주소 2", "보내는곳 주소 3", "보내는곳 전화"};

const QString kNoSelection = QStringLiteral(
    "인쇄로 선택된 자료가 하나도 없으므로\r라벨을 인쇄할 수 없습니다.\r\r확인후 다시 작업하십시요.!\r\r");
// Nothing of the chosen records has a mailing target (new records store
// none): said instead of printing blank labels.
const QString kNoTarget = QStringLiteral("선택한 D.M.발송 대상에 해당하는 자료가 없어 인쇄할 라벨이 없습니다.");

// Decides for printCurrent and printRows whether a record gets labels. Both pass only the first
// character of the field, so an empty field fails.
bool isTarget(const QString &target)
{
    return target == QLatin1String("1") || target == QLatin1String("2") || target == QLatin1String("3");
}

TxEdit *numberEdit(const char *name)
{
    auto *edit = new TxEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(3);
    return edit;
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TFormDM::TFormDM(QWidget *parent)
    : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormDM"));
    setWindowTitle(QStringLiteral("D.M'출력"));

    auto *paperCaption = new QLabel(QStringLiteral("용지설정"));
    paperCaption->setObjectName(QStringLiteral("StaticTextSelPaper"));
    m_paperBox = new QComboBox;
    m_paperBox->setObjectName(QStringLiteral("ComboBoxSelPaper"));
    // Combo rows and stacked pages are filled in the same order, so paper n sits at index n - 1 in
    // both, as it does in m_papers.
    for (int no = 1; no <= kPaperCount; ++no)
        m_paperBox->addItem(PaperListText(no));
    paperCaption->setBuddy(m_paperBox);

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("PageControlPaper"));
    for (int no = 1; no <= kPaperCount; ++no) {
        auto *page = new QLabel(PaperPageText(no));
        page->setObjectName(QStringLiteral("TabSheet%1").arg(no));
        page->setAlignment(Qt::AlignCenter);
        m_pages->addWidget(page);
    }

    // The sample lines; right click (or the menu key) chooses a line's font.
    auto *samples = new QGroupBox;
    auto *sampleGrid = new QGridLayout(samples);
    for (int i = 0; i < 8; ++i) {
        auto *line = new QLabel(QString::fromUtf8(kLineSamples[i]));
        line->setObjectName(QStringLiteral("Line") + QLatin1String(kLineNames[i]));
        // The keyboard way to the font dialog needs a line that can take the focus, which a plain
        // label does not.
        line->setFocusPolicy(Qt::StrongFocus);
        line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // With this policy Qt delivers the right press to the label as a mouse event, which
        // eventFilter needs.
        line->setContextMenuPolicy(Qt::PreventContextMenu);
        line->installEventFilter(this);
        m_lines << line;
        // T lines go to column 1, F lines to column 0: index 5, F2, lands in row 1, column 0.
        sampleGrid->addWidget(line, i % 4, i < 4 ? 1 : 0);
    }
    auto *label5 = new QLabel(QStringLiteral("주소, 우편번호등에서 마우스의 오른쪽 버튼을 클릭하면"));
    label5->setObjectName(QStringLiteral("Label5"));
    auto *label6 = new QLabel(QStringLiteral("글자체 및 글자크기등을 변경."));
    label6->setObjectName(QStringLiteral("Label6"));

    m_top = numberEdit("xEditTopMargin");
    m_left = numberEdit("xEditLeftMargin");
    m_rowMargin = numberEdit("xEditRowMargin");
    m_cRowMargin = numberEdit("xEditCRowMargin");
    m_colMargin = numberEdit("xEditColMargin");
    m_nameColMargin = numberEdit("xEditNameColMargin");
    m_postColMargin = numberEdit("xEditPostColMargin");
    m_pColMargin = numberEdit("xEditPColMargin");
    auto *margins = new QGroupBox(QStringLiteral("기본여백 + 추가여백(mm)"));
    auto *marginGrid = new QGridLayout(margins);
    const QList<QPair<QString, TxEdit *>> marginRows = {
        {QStringLiteral("상단여백"), m_top},
        {QStringLiteral("좌측여백"), m_left},
        {QStringLiteral("라벨간의 상하여백"), m_rowMargin},
        {QStringLiteral("글자간의 상하여백"), m_cRowMargin},
        {QStringLiteral("라벨간의 좌우여백"), m_colMargin},
        {QStringLiteral("고객성명 좌측여백"), m_nameColMargin},
        {QStringLiteral("우편번호 좌측여백"), m_postColMargin},
        {QStringLiteral("용지간의 좌우여백"), m_pColMargin}};
    for (int i = 0; i < marginRows.size(); ++i) {
        auto *label = new QLabel(marginRows[i].first);
        label->setBuddy(marginRows[i].second);
        marginGrid->addWidget(label, i / 2, (i % 2) * 2);
        marginGrid->addWidget(marginRows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    m_toIs = new TxEdit;
    m_toIs->setObjectName(QStringLiteral("xEditToIS"));
    m_toIs->setMaxLength(30);
    m_fromIs = new TxEdit;
    m_fromIs->setObjectName(QStringLiteral("xEditFromIS"));
    m_fromIs->setMaxLength(30);
    auto *titles = new QGroupBox(QStringLiteral("호칭"));
    auto *titleGrid = new QGridLayout(titles);
    titleGrid->addWidget(new QLabel(QStringLiteral("수 신 자")), 0, 0);
    titleGrid->addWidget(m_toIs, 0, 1);
    titleGrid->addWidget(new QLabel(QStringLiteral("발 신 자")), 1, 0);
    titleGrid->addWidget(m_fromIs, 1, 1);
    m_seqOk = new QCheckBox(QStringLiteral("관리번호(고객번호)를 출력"));
    m_seqOk->setObjectName(QStringLiteral("CheckBoxSeqOK"));
    m_sendOk = new QCheckBox(QStringLiteral("보내는곳(발 신 자)을 출력"));
    m_sendOk->setObjectName(QStringLiteral("CheckBoxSendOK"));
    m_compOk = new QCheckBox(QStringLiteral("직장주소인 경우 직장상호,"));
    m_compOk->setObjectName(QStringLiteral("CheckBoxCompOK"));
    auto *label7 = new QLabel(QStringLiteral("부서명등을 출력."));
    label7->setObjectName(QStringLiteral("Label7"));
    auto *options = new QGroupBox(QStringLiteral("선택사양"));
    auto *optionLayout = new QVBoxLayout(options);
    optionLayout->addWidget(m_seqOk);
    optionLayout->addWidget(m_sendOk);
    optionLayout->addWidget(m_compOk);
    optionLayout->addWidget(label7);

    m_prt1 = button("BitBtnPrt1", QStringLiteral("현재자료[F7]"));
    m_prt2 = button("BitBtnPrt2", QStringLiteral("현재이하[F8]"));
    m_prt3 = button("BitBtnPrt3", QStringLiteral("선택자료[F9]"));
    m_close = button("BitBtnClose", QStringLiteral("닫 기[Esc]"));
    connect(m_prt1, &QPushButton::clicked, this, gw::guarded([this] { printCurrent(); }));
    connect(m_prt2, &QPushButton::clicked, this, gw::guarded([this] { printToEnd(); }));
    connect(m_prt3, &QPushButton::clicked, this, gw::guarded([this] { printSelection(); }));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // activated comes only from the user's choice, so setCurrentIndex in showPaper does not call
    // this again. takeBack goes first because m_paperNo still names the paper being left; after
    // showPaper its typed values would be gone.
    connect(m_paperBox, &QComboBox::activated, this, [this](int index) {
        takeBack();
        showPaper(index + 1);
    });

    auto *paperRow = new QHBoxLayout;
    paperRow->addWidget(paperCaption);
    paperRow->addWidget(m_paperBox, 1);
    auto *leftSide = new QVBoxLayout;
    leftSide->addWidget(m_pages);
    leftSide->addWidget(samples);
    leftSide->addWidget(label5);
    leftSide->addWidget(label6);
    auto *rightSide = new QVBoxLayout;
    rightSide->addWidget(margins);
    rightSide->addWidget(titles);
    rightSide->addWidget(options);
    auto *middle = new QHBoxLayout;
    middle->addLayout(leftSide, 1);
    middle->addLayout(rightSide, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_prt1, m_prt2, m_prt3})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(paperRow);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

TFormDM::~TFormDM()
{
    // A print that throws skips its own jobEnd, so the status window and painter may still exist.
    // The painter has to end while m_printer, its device, is alive.
    jobEnd();
}

void TFormDM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show, such as when the window is restored, must not load again over what the user
    // has typed.
    if (m_opened)
        return;
    m_opened = true;
    gw::WaitCursor busy;
    m_paperNo = ReadPaperNo();
    LoadPaperTable(m_papers);
    showPaper(m_paperNo);
    // The caller sets this flag after construction, so the constructor could not apply it.
    m_prt3->setEnabled(!DisableSelectionPrint);
    m_paperBox->setFocus();
}

void TFormDM::showPaper(int no)
{
    // Lookups in m_papers subtract 1 from this number, so a stored number out of range is clamped
    // here: 0 becomes 1, and one above kPaperCount becomes kPaperCount.
    m_paperNo = qBound(1, no, kPaperCount);
    const PaperData &p = paper();
    m_pages->setCurrentIndex(m_paperNo - 1);
    m_paperBox->setCurrentIndex(m_paperNo - 1);
    m_top->SetText(p.value(QStringLiteral("TOPMARGIN")));
    m_left->SetText(p.value(QStringLiteral("LEFTMARGIN")));
    m_rowMargin->SetText(p.value(QStringLiteral("ROWMARGIN")));
    m_cRowMargin->SetText(p.value(QStringLiteral("CROWMARGIN")));
    m_colMargin->SetText(p.value(QStringLiteral("COLMARGIN")));
    m_pColMargin->SetText(p.value(QStringLiteral("PCOLMARGIN")));
    m_nameColMargin->SetText(p.value(QStringLiteral("NAMECOLMARGIN")));
    m_postColMargin->SetText(p.value(QStringLiteral("POSTCOLMARGIN")));
    m_toIs->SetText(p.value(QStringLiteral("TOIS")));
    m_fromIs->SetText(p.value(QStringLiteral("FROMIS")));
    m_seqOk->setChecked(p.isYes(QStringLiteral("SEQOK")));
    m_sendOk->setChecked(p.isYes(QStringLiteral("SENDOK")));
    m_compOk->setChecked(p.isYes(QStringLiteral("COMPOK")));
    // The boxes are only greyed. Their values stay in them and takeBack stores them again, so
    // visiting such a paper loses nothing.
    m_fromIs->setEnabled(p.DirectPrint != QLatin1String("N"));
    m_sendOk->setEnabled(p.DirectPrint != QLatin1String("N"));
    m_pColMargin->setEnabled(p.SideBySide != QLatin1String("N"));
    for (int i = 0; i < 8; ++i) {
        const QString line = QLatin1String(kLineNames[i]);
        // The sample font stops at 14 while the entry keeps its own size: a stored 20 shows as 14
        // and stays 20.
        m_lines[i]->setVisible(i < 4 || p.direct());
        m_lines[i]->setFont(LabelFont(p.value(QStringLiteral("FONTNAME") + line),
                                      qMin(14, p.number(QStringLiteral("FONTSIZE") + line))));
    }
}

// The reverse of showPaper for the controls: a key added to one has to be added to the other, or
// its value is shown but not kept. Fonts are absent because chooseFont writes them straight into
// the entry.
void TFormDM::takeBack()
{
    PaperData &p = m_papers[m_paperNo - 1];
    p.setValue(QStringLiteral("TOPMARGIN"), m_top->Text().trimmed());
    p.setValue(QStringLiteral("LEFTMARGIN"), m_left->Text().trimmed());
    p.setValue(QStringLiteral("ROWMARGIN"), m_rowMargin->Text().trimmed());
    p.setValue(QStringLiteral("CROWMARGIN"), m_cRowMargin->Text().trimmed());
    p.setValue(QStringLiteral("COLMARGIN"), m_colMargin->Text().trimmed());
    p.setValue(QStringLiteral("PCOLMARGIN"), m_pColMargin->Text().trimmed());
    p.setValue(QStringLiteral("NAMECOLMARGIN"), m_nameColMargin->Text().trimmed());
    p.setValue(QStringLiteral("POSTCOLMARGIN"), m_postColMargin->Text().trimmed());
    // Unlike the margins, the title words are stored untrimmed, so spaces typed around them are
    // kept.
    p.setValue(QStringLiteral("TOIS"), m_toIs->Text());
    p.setValue(QStringLiteral("FROMIS"), m_fromIs->Text());
    p.setValue(QStringLiteral("SEQOK"), yesNo(m_seqOk->isChecked()));
    p.setValue(QStringLiteral("SENDOK"), yesNo(m_sendOk->isChecked()));
    p.setValue(QStringLiteral("COMPOK"), yesNo(m_compOk->isChecked()));
}

void TFormDM::chooseFont(const QString &line)
{
    PaperData &p = m_papers[m_paperNo - 1];
    const QString nameKey = QStringLiteral("FONTNAME") + line;
    const QString sizeKey = QStringLiteral("FONTSIZE") + line;
    // A name not in the table gives index 8, for which value() returns null; the dialog then gets
    // the name itself instead of the sample text.
    const int index = int(std::find(std::begin(kLineNames), std::end(kLineNames), line) - std::begin(kLineNames));
    TFormDMFont dialog(m_lines.value(index) ? m_lines[index]->text() : line, p.value(nameKey), p.value(sizeKey),
                       this);
    if (gw::prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    p.setValue(nameKey, dialog.fontName());
    p.setValue(sizeKey, dialog.fontSize());
    showPaper(m_paperNo);
}

bool TFormDM::eventFilter(QObject *watched, QEvent *event)
{
    // The cast gives null for anything but a label, and m_lines holds no null, so other widgets
    // get -1 and go on to the base class.
    const int index = int(m_lines.indexOf(qobject_cast<QLabel *>(watched)));
    if (index >= 0 && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        gw::RunAction([&] { chooseFont(QLatin1String(kLineNames[index])); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormDM::previewKeyPress(QKeyEvent *event)
{
    // Right click's key (the menu key or Shift+F10) on a sample line
    // chooses that line's font.
    const int line = int(m_lines.indexOf(qobject_cast<QLabel *>(keyTarget())));
    if (line >= 0
        && (event->key() == Qt::Key_Menu
            || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))) {
        gw::RunAction([&] { chooseFont(QLatin1String(kLineNames[line])); });
        return true;
    }
    // Shift+F10 had to be tested above this line, since from here on a key with a modifier is left
    // alone.
    if (event->modifiers() != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_F7: m_prt1->click(); return true;
    case Qt::Key_F8: m_prt2->click(); return true;
    case Qt::Key_F9:
        if (m_prt3->isEnabled())
            m_prt3->click();
        return true;
    default: return false;
    }
}

// Both accept and reject end here, so the settings are saved after a cancel too. m_opened guards a
// form that was never shown, whose empty controls would overwrite the stored values; m_closing
// keeps a second call from saving again.
void TFormDM::done(int result)
{
    if (!m_closing && m_opened) {
        m_closing = true;
        gw::WaitCursor busy;
        takeBack();
        SavePaperTable(m_papers);
        SavePaperNo(m_paperNo);
    }
    QDialog::done(result);
}

// --- the print job ------------------------------------------------------------------

bool TFormDM::jobSetUp()
{
    // Labels are made from paper(), not from the controls, so the typed values have to reach the
    // entry first.
    takeBack();
    TFormDMPageSetUp setup(paper().Code, this);
    if (gw::prompts().execDialog(&setup) != QDialog::Accepted)
        return false;
    m_page = {setup.pageHeightDots(), setup.pageWidthDots(), setup.pageHeightMM(), setup.pageWidthMM()};
    m_printer = setup.takePrinter();
    gw::TUserInformation owner;
    gw::ReadOwnerInfo(owner);
    // Same order as the sender lines F1 to F4: three address lines, then the telephone.
    m_sender = {owner.addr1, owner.addr2, owner.addr3, owner.call};
    return m_printer != nullptr;
}

void TFormDM::jobStart()
{
    m_pageCount = 0;
    m_stat = new TFormPrtStat(this);
    m_stat->Cancelled = false;
    m_stat->setJobTitle(QStringLiteral("DM"));
    m_stat->show();
    // Printing holds up the event loop, so the window is painted at once instead of waiting for
    // its paint event.
    m_stat->repaint();
    m_printer->setDocName(QStringLiteral("DM"));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        // The caller never reaches its own jobEnd once this throws, so the status window is taken
        // down here.
        jobEnd();
        throw gw::UserError(QStringLiteral("프린터로 인쇄를 시작할 수 없습니다. 프린터를 확인하십시오."));
    }
}

// Can be called more than once and after a half-done jobStart: each part is tested, released and
// then cleared.
void TFormDM::jobEnd()
{
    if (m_stat) {
        m_stat->close();
        delete m_stat;
        m_stat = nullptr;
    }
    if (m_painter) {
        if (m_painter->isActive())
            m_painter->end();
        m_painter.reset();
    }
}

void TFormDM::clearLabels()
{
    // Fresh empty entries keep unfilled places blank instead of repeating the page before. 6 rows
    // of 2 columns give 12 places.
    m_labels = QList<LabelTexts>(paper().rowCount() * paper().columnCount());
}

void TFormDM::drawPage(bool newPage)
{
    ++m_pageCount;
    m_stat->SetStatusText(QStringLiteral("현재 인쇄중인 페이지 : ") + QString::number(m_pageCount));
    DrawLabelPage(*m_painter, paper(), m_page, m_labels, m_sender);
    // Asked for only when more labels follow; after the last page it would add an empty one.
    if (newPage)
        m_printer->newPage();
}

void TFormDM::runPrint(const std::function<void()> &print)
{
    // Every print button closes the form after its action, also when the
    // printer dialog was cancelled or the print stopped on an error.
    struct Close {
        TFormDM *form;
        ~Close() { form->accept(); }
    } close{this};
    if (jobSetUp() && SourceTable && SourceTable->isOpen())
        print();
}

void TFormDM::printCurrent()
{
    runPrint([this] {
        const gwdb::Cursor &record = SourceTable->cursor();
        const int columns = paper().columnCount();
        const QString target = cp949::decode(record.text(Fields.target)).left(1);
        // Tested before jobStart, so a record without a target brings up the message but no status
        // window.
        if (UseTarget && !isTarget(target)) {
            gw::ShowInfoMessage(kNoTarget);
            return;
        }
        jobStart();
        clearLabels();
        // i % columns is the column of place i. Without UseTarget, or with target 1 or 2, the
        // whole page is filled. Target 3 puts the office address in the first column and the home
        // address in the second: with 3 columns, places 0 and 3 are office, 1 and 4 home, 2 and 5
        // blank.
        for (int i = 0; i < m_labels.size(); ++i) {
            if (!UseTarget || target == QLatin1String("1"))
                m_labels[i] = LabelFor(record, Fields, true, paper());
            else if (target == QLatin1String("2"))
                m_labels[i] = LabelFor(record, Fields, false, paper());
            else if (target == QLatin1String("3") && i % columns < 2)
                m_labels[i] = LabelFor(record, Fields, i % columns == 0, paper());
        }
        drawPage(false);
        jobEnd();
    });
}

void TFormDM::printToEnd()
{
    runPrint([this] {
        gwdb::Cursor &cursor = SourceTable->cursor();
        // printRows moves the table's own cursor, so its record is remembered and restored whether
        // the print ends normally or throws.
        const quint32 kept = cursor.recno();
        try {
            printRows(cursor);
        } catch (...) {
            cursor.go(kept);
            throw;
        }
        cursor.go(kept);
    });
}

void TFormDM::printSelection()
{
    runPrint([this] {
        // A cursor of its own: the list's cursor keeps its place and filter.
        gwdb::Cursor selection(SourceTable->table(), SourceTable->index());
        selection.setOrder(SourceTable->cursor().order());
        selection.setFilter(SelectFilter);
        // An empty SelectFilter counts as nothing selected, so first() is not even tried with it.
        if (SelectFilter.isEmpty() || !selection.first()) {
            gw::ShowInfoMessage(kNoSelection);
            return;
        }
        printRows(selection);
    });
}

void TFormDM::printRows(gwdb::Cursor &cursor)
{
    // Records without a mailing target are passed over; when no record is
    // left, no job is started.
    const auto target = [&] { return cp949::decode(cursor.text(Fields.target)).left(1); };
    while (UseTarget && !cursor.eof() && cursor.recno() != 0 && !isTarget(target()))
        cursor.next();
    // Either the records ran out, with recno() 0 counting as no record, or the cursor now stands
    // on the first one to print.
    if (cursor.eof() || cursor.recno() == 0) {
        gw::ShowInfoMessage(kNoTarget);
        return;
    }
    jobStart();
    clearLabels();
    const int perPage = int(m_labels.size());
    int position = -1;
    bool officeStep = true;
    bool placed = false;
    while (!cursor.eof() && cursor.recno() != 0) {
        const QString dm = target();
        const bool home2 = dm == QLatin1String("2");
        const bool both3 = dm == QLatin1String("3");
        // Passed over before position is raised, so a skipped record leaves no gap on the page.
        if (UseTarget && !isTarget(dm)) {
            cursor.next();
            continue;
        }
        // Lets the status window's events in, so that Cancelled can change while the loop runs.
        QCoreApplication::processEvents();
        if (m_stat->Cancelled)
            break;
        // A page is drawn when the next label needs room, not when it fills up, so one exactly
        // full page does not start a second. position starts at -1 to make the first label land on
        // 0; with 12 places the thirteenth label finds position 12 and goes to 0 of a new page.
        if (++position == perPage) {
            drawPage(true);
            clearLabels();
            position = 0;
        }
        bool office = true;
        bool advance = true;
        if (UseTarget && home2) {
            office = false;
        } else if (UseTarget && both3) {
            // A target 3 record passes through the loop twice: first for the office label with the
            // cursor held, then for the home label, after which the cursor moves. Records with
            // targets 1, 3 and 2 give office, office, home, home on places 0 to 3.
            office = officeStep;
            advance = !officeStep;
            officeStep = !officeStep;
        }
        m_labels[position] = LabelFor(cursor, Fields, office, paper());
        placed = true;
        if (advance)
            cursor.next();
    }
    // The last page, full or partly filled, is still waiting here; the loop draws only pages that
    // another one follows.
    if (placed)
        drawPage(false);
    jobEnd();
}

} // namespace printing
