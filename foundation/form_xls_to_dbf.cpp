/*
 * Reads a sheet file into m_rows, shows it in a grid and appends the rows to a table supplied by
 * the caller. The caller sets the public fields between construction and showing, since firstShow
 * builds the column list and the captions from them. loadFile must succeed before the save button
 * becomes available. commit then packs the fields and the options into a SheetImportJob, checks
 * the rows, empties the table if asked, and appends. Grid row 0 holds the captions, so row r of
 * m_rows is always shown in grid row r + 1.
 */
#include "foundation/form_xls_to_dbf.h"

#include "core/action.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "core/user_rights.h"
#include "core/wait_cursor.h"
#include "core/paths.h"
#include "data/table_framework.h"
#include "foundation/sheet_import.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kDir = QStringLiteral("DIR");
const QString kGetDir = QStringLiteral("GETDIR");
// The least number of columns the grid shows and a file is read for; longer field lists or wider
// rows raise it.
constexpr int kFirstColumns = 20;

// Turns a zero-based index into a sheet column name: 25 gives Z, 26 gives AA (26 / 26 - 1 = 0 and
// 26 % 26 = 0), and 52 gives BA. Two letters reach as far as ZZ, index 701.
QString columnLetter(int i)
{
    return i < 26 ? QString(QChar('A' + i)) : QString(QChar('A' + i / 26 - 1)) + QChar('A' + i % 26);
}

} // namespace

TFormXLStoDBF::TFormXLStoDBF(QWidget *parent) : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormXLStoDBF"));
    setWindowTitle(QStringLiteral("외부파일 등록"));

    auto *heading = new QLabel(QStringLiteral("엑셀파일(*.xls,*.csv) 등록"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    auto *note1 = new QLabel(QStringLiteral("* 셀에서 주소의 경우 우편주소/상세주소로 자동 분할 처리됩니다."), this);
    auto *note2 = new QLabel(QStringLiteral("* 셀에서 날짜(YYYY.MM.DD), 전화번호, 주민번호는 자동 포맷팅됩니다. "), this);

    m_grid = new QTableWidget(1, kFirstColumns, this);
    m_grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setVisible(false);
    m_order = new QPlainTextEdit(this);
    m_order->setObjectName(QStringLiteral("MemoCellOrder"));
    m_order->setReadOnly(true);
    m_order->setFixedWidth(170);
    m_order->setTabChangesFocus(true);

    m_add = new QPushButton(QStringLiteral("엑셀파일불러오기"), this);
    m_add->setObjectName(QStringLiteral("SpeedButtonAdd"));
    m_commit = new QPushButton(QStringLiteral("자료저장"), this);
    m_commit->setObjectName(QStringLiteral("BitBtnCommit"));
    // Nothing can be saved until loadFile has read a file.
    m_commit->setEnabled(false);
    m_exit = new QPushButton(QStringLiteral("닫 기"), this);
    m_exit->setObjectName(QStringLiteral("BitBtnExit"));
    for (QPushButton *b : {m_add, m_commit, m_exit})
        b->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, guarded([this] { loadFile(); }));
    connect(m_commit, &QPushButton::clicked, this, guarded([this] { commit(); }));
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    m_zap = new QCheckBox(QStringLiteral("자료 저장시, 기존 자료를 모두 삭제(초기화)한후 저장합니다."), this);
    m_zap->setObjectName(QStringLiteral("CheckBoxZap"));
    m_addDdd = new QCheckBox(QStringLiteral("전화번호 앞 지역번호(DDD)가 없으면"), this);
    m_addDdd->setObjectName(QStringLiteral("CheckBoxAddDDD"));
    m_ddd = new QLineEdit(QStringLiteral(" 02"), this);
    m_ddd->setObjectName(QStringLiteral("xEditDDD"));
    m_ddd->setMaxLength(4);
    m_ddd->setFixedWidth(50);
    m_dddLabel = new QLabel(QStringLiteral("를 부여합니다."), this);
    m_dddLabel->setObjectName(QStringLiteral("LabelAddDDD"));
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setValue(0);

    auto *top = new QVBoxLayout;
    top->addWidget(heading);
    top->addWidget(note1);
    top->addWidget(note2);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addWidget(m_order);
    auto *ddd = new QHBoxLayout;
    ddd->addWidget(m_addDdd);
    ddd->addWidget(m_ddd);
    ddd->addWidget(m_dddLabel);
    ddd->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addStretch();
    buttons->addWidget(m_commit);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(m_zap);
    layout->addLayout(ddd);
    layout->addWidget(m_gauge);
    layout->addLayout(buttons);

    resize(900, 560);
    // Comes after resize, so that a restored position is not overwritten by the starting size.
    // done saves under the same object name, which therefore has to stay stable.
    RestoreFormPosition(this, objectName(), 100, 10, false);
}

// This work cannot be done in the constructor, because HideOptions and ColumnCaptions are still at
// their defaults there.
void TFormXLStoDBF::firstShow()
{
    WaitCursor busy;
    for (QWidget *w : std::initializer_list<QWidget *>{m_zap, m_addDdd, m_ddd, m_dddLabel})
        w->setVisible(!HideOptions);
    QStringList lines{QStringLiteral("엑셀 셀 순서"), QStringLiteral("━━━━━━")};
    // Columns without a caption are left out of the list, but the letter still follows the sheet
    // position: with captions at 0 and 2 only, the list shows A and C.
    for (int i = 0; i < ColumnCaptions.size(); ++i)
        if (!ColumnCaptions[i].isEmpty())
            lines << columnLetter(i) + QLatin1Char(' ') + ColumnCaptions[i];
    m_order->setPlainText(lines.join(QLatin1Char('\n')));
    writeCaptions();
    m_add->setFocus();
}

// Fills grid row 0, widening the grid if there are more captions than columns but never narrowing
// it. It is called from firstShow, before a file is loaded, and again after each fill.
void TFormXLStoDBF::writeCaptions()
{
    if (m_grid->columnCount() < ColumnCaptions.size())
        m_grid->setColumnCount(int(ColumnCaptions.size()));
    // A column is never narrower than its caption (the cell's margins and
    // grid line included), whatever the loaded cells under it.
    const QFontMetrics metrics(m_grid->font());
    // Room on both sides of the text plus two pixels: a style margin of 2 gives 2 * (2 + 1) + 2 =
    // 8.
    const int margins = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1) + 2;
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        // value() yields an empty string past the end of the list, so extra columns get a blank
        // caption cell.
        const QString caption = ColumnCaptions.value(i);
        const QString text = caption.isEmpty() ? QString() : columnLetter(i) + QLatin1Char(' ') + caption;
        auto *item = new QTableWidgetItem(text);
        item->setForeground(Qt::blue);
        m_grid->setItem(0, i, item);
        if (!text.isEmpty())
            m_grid->setColumnWidth(i, qMax(m_grid->columnWidth(i), metrics.horizontalAdvance(text) + margins));
    }
}

void TFormXLStoDBF::fillGrid()
{
    // Rows may differ in length, so the widest one decides, with kFirstColumns as the minimum.
    int columns = kFirstColumns;
    for (const QStringList &row : std::as_const(m_rows))
        columns = qMax(columns, int(row.size()));
    m_grid->setUpdatesEnabled(false);
    // This clears the caption row as well, which is why writeCaptions has to run again below.
    m_grid->clearContents();
    m_grid->setColumnCount(columns);
    m_grid->setRowCount(int(m_rows.size()) + 1);
    // Empty cells get no item at all, so code reading the grid must expect null items there.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_rows[r].size(); ++c)
            if (!m_rows[r][c].isEmpty())
                m_grid->setItem(r + 1, c, new QTableWidgetItem(m_rows[r][c]));
    // Column widths are fitted to the data first; writeCaptions then only widens those too narrow
    // for their caption. In the reverse order this call could undo its widths.
    m_grid->resizeColumnsToContents();
    writeCaptions();
    m_grid->setUpdatesEnabled(true);
}

void TFormXLStoDBF::loadFile()
{
    const QString file = prompts().openFileName(
        windowTitle(), ReadFolderSetting(kGetDir, QString()), QString(),
        QStringLiteral("Excel File (*.xls *.xlsx *.csv)"));
    if (file.isEmpty())
        return;
    QList<SheetCellRef> unread;
    {
        // The inner block ends the wait cursor before the message box opens.
        WaitCursor busy;
        // Only the columns the grid shows and the import maps are kept.
        SheetRows rows = ReadSheetFile(file, qMax(kFirstColumns, int(ColumnFields.size())), &unread);
        // The file is read into a local first, so if reading throws, the rows and the grid from
        // the previous file are still in place and still match.
        m_rows = std::move(rows);
        fillGrid();
    }
    m_commit->setEnabled(true);
    QString message = file + QStringLiteral(" 파일에서 읽은 자료는 ") + QString::number(m_rows.size())
                      + QStringLiteral("건 입니다. ");
    // A cell the reader could not read is named, never passed off as empty.
    if (!unread.isEmpty())
        message += QStringLiteral("\r읽을 수 없는 셀(빈 칸으로 등록됨): ") + DescribeSheetCells(unread);
    ShowInfoMessage(message);
    // Reached only after a successful load; the next file dialog starts in this folder.
    WriteStringSetting(kDir, kGetDir, QFileInfo(file).absolutePath());
}

void TFormXLStoDBF::setBusy(bool busy)
{
    m_add->setEnabled(!busy);
    m_exit->setEnabled(!busy);
    // Saving stays disabled in both directions, because the same rows could otherwise be appended
    // twice. Only another loadFile enables it again, even after an import that failed.
    m_commit->setEnabled(false);
    if (!busy)
        m_gauge->setValue(0);
}

// The order protects the existing records: rights, an open table and storable cells are all
// checked before the table may be emptied, and appending comes last.
void TFormXLStoDBF::commit()
{
    if (!CheckUserRight(QStringLiteral("SYS"), true))
        return;
    if (!TargetTable || !TargetTable->isOpen())
        throw UserError(QStringLiteral("저장할 테이블이 열려 있지 않습니다. 확인 요망"));
    SheetImportJob job;
    job.table = TargetTable;
    job.keyField = KeyFieldName;
    job.fields = ColumnFields;
    job.captions = ColumnCaptions;
    job.formats = ColumnFormats;
    if (SplitAddress1)
        job.splitColumns << SplitColumn1;
    if (SplitAddress2)
        job.splitColumns << SplitColumn2;
    // The area code is passed on only when its box is ticked and the options are visible. The
    // emptying option below has the same condition, so a hidden box has no effect.
    if (m_addDdd->isChecked() && !HideOptions)
        job.areaCode = KeepDigits(m_ddd->text());
    job.afterPost = AfterPost;
    job.fillMore = FillMore;
    // A cell that cannot be stored as it stands refuses the import before
    // anything is emptied or written.
    CheckSheetRowsStorable(job, m_rows);
    if (m_zap->isChecked() && !HideOptions) {
        // Answering no abandons the whole import, not just the emptying. The loaded rows and the
        // save button stay as they were.
        if (!AskYesNo(QStringLiteral("현재 모든 자료를 삭제후, 작업하시겠습니까?")))
            return;
        // A failed emptying (a record held elsewhere) stops here: nothing is
        // appended to the records the user asked to replace.
        WaitCursor busy;
        EmptyTableLocked(*TargetTable);
    }

    // Refreshes the two cells of a split address from m_rows. For r = 0 and c = 19 in a grid of 20
    // columns, the grid grows to 21 and cells 19 and 20 of grid row 1 are replaced.
    job.splitWritten = [this](int r, int c) {
        if (m_grid->columnCount() < c + 2)
            m_grid->setColumnCount(c + 2);
        for (int cc : {c, c + 1})
            m_grid->setItem(r + 1, cc, new QTableWidgetItem(m_rows[r].value(cc)));
    };
    job.progress = [this](int done) {
        // Called between batches of rows, outside the table's locks.
        m_gauge->setValue(done);
        // Lets the gauge repaint during a long import while holding back mouse and key input, so
        // the user cannot start anything in the middle of it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    // With no rows the maximum would be 0, which makes QProgressBar show an endless busy
    // animation; 1 avoids that.
    m_gauge->setMaximum(qMax(1, int(m_rows.size())));
    setBusy(true);
    // The destructor ends the busy state on every way out, including an exception from
    // AppendSheetRows. Without it the add and exit buttons would stay disabled after a failed
    // import.
    struct Done {
        TFormXLStoDBF *form;
        ~Done() { form->setBusy(false); }
    } done{this};
    const int count = AppendSheetRows(job, m_rows);
    ShowInfoMessage(QStringLiteral("자료로 등록된 건수는 ") + QString::number(count)
                    + QStringLiteral("건 입니다. 자료 확인요망"));
    accept();
}

bool TFormXLStoDBF::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // While an import runs the exit button is disabled, and Escape is swallowed instead of
        // reaching QDialog, which would close the form.
        if (m_exit->isEnabled())
            m_exit->click();
        return true;
    }
    return false;
}

void TFormXLStoDBF::done(int result)
{
    // accept and reject both end up here. The flag limits saving the position to the first call,
    // should done be entered again.
    if (!m_closing) {
        m_closing = true;
        SaveFormPosition(this, objectName());
    }
    QDialog::done(result);
}

} // namespace gw
