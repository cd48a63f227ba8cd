/*
 * Lets the user pick a text from a list kept in a column of QNWITH.DBF, and edit that list in
 * place. TxTable::Execute opens the table, runs the dialog and hands back the chosen text. The key
 * names the column, and an entry is its cell in one record; inserting and deleting therefore move
 * cell values between records. m_recnos runs parallel to the grid's rows, and reload fills both
 * from the table. m_editing switches the buttons between list commands and save or cancel. Saving
 * first finds the entry again, as other workstations may have shifted the list.
 */
#include "foundation/pick_list.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "data/guarded_edit_texts.h"
#include "data/tables_support.h"
#include "foundation/guard_question.h"
#include "foundation/pick_list_follow.h"
#include "foundation/txedit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

namespace {

// The one key whose list has two columns, QNB0211 and QNB0212; it is no field name itself.
const QString kTwoKey = QStringLiteral("QNB021");
const QColor kGrey(0xE0, 0xE0, 0xE0);

// Read-only instead of disabled, with the background showing which state the box is in.
void setBoxEditable(TxEdit *box, bool on)
{
    box->setReadOnly(!on);
    box->setStyleSheet(on ? QStringLiteral("background: white") : QStringLiteral("background: rgb(224, 224, 224)"));
}

} // namespace

QString PickListCaption(const QString &key)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("GWU11"), QStringLiteral("부동산표시")}, {QStringLiteral("GWU80"), QStringLiteral("물건구분")},
        {QStringLiteral("GWM18"), QStringLiteral("URL 주소")}, {QStringLiteral("VRK03"), QStringLiteral("모델")},
        {QStringLiteral("VRK04"), QStringLiteral("제품사양")}, {QStringLiteral("VRK10"), QStringLiteral("고장증상")},
        {QStringLiteral("VRK11"), QStringLiteral("고장부분")}, {QStringLiteral("VRK13"), QStringLiteral("고장원인(수입원)")},
        {QStringLiteral("VRK14"), QStringLiteral("조치")}, {QStringLiteral("VRK17"), QStringLiteral("보증")},
        {QStringLiteral("VRK19"), QStringLiteral("누구")}, {QStringLiteral("VRK21"), QStringLiteral("수리내역")},
        {QStringLiteral("OXH23"), QStringLiteral("간병인특기")}, {QStringLiteral("OXW20"), QStringLiteral("환자구분")},
        {QStringLiteral("UZ032"), QStringLiteral("가족관계")}, {QStringLiteral("QNB021"), QStringLiteral("금전적요")},
        {QStringLiteral("QNB022"), QStringLiteral("예금적요")}, {QStringLiteral("QNC14"), QStringLiteral("업태")},
        {QStringLiteral("QNC15"), QStringLiteral("종목")}, {QStringLiteral("QNM04"), QStringLiteral("분류")},
        {QStringLiteral("QNM26"), QStringLiteral("직책")}, {QStringLiteral("RRJ12"), QStringLiteral("모터명")},
        {QStringLiteral("QNLST03"), QStringLiteral("거래내용")},
    };
    // A key not in the table gets the general caption; case does not matter in the lookup.
    return captions.value(key.toUpper(), QStringLiteral("분류"));
}

void OpenPickList(DataTable &table)
{
    // The table may still be open on another file, so it is closed before the name changes.
    table.close();
    table.setTableName(QStringLiteral("QNWITH.DBF"));
    OpenPickListTable(table);
}

// The capitals matter for the comparison with kTwoKey. m_two reads m_key, so m_key must be
// declared, and with that initialised, before it.
TFormTable::TFormTable(DataTable &table, const QString &key, QWidget *parent)
    : Dialog(parent, Qt::Tool), m_table(table), m_key(key.toUpper()), m_two(m_key == kTwoKey)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormTable"));
    setWindowTitle(PickListCaption(m_key));

    m_search = new TxEdit(this);
    m_search->setObjectName(QStringLiteral("xEditSearch"));
    m_search->setMaxLength(30);
    m_search->setKeyEnter(false);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("번호"), PickListCaption(m_key), QString()});
    // The third column exists for one-column lists too, merely hidden, so reload can fill three
    // cells in either case.
    m_grid->setColumnHidden(2, !m_two);

    m_data1 = new TxEdit(this);
    m_data1->setObjectName(QStringLiteral("MaskEdtData1"));
    m_data2 = new TxEdit(this);
    m_data2->setObjectName(QStringLiteral("MaskEdtData2"));
    m_data2->setVisible(m_two);
    for (TxEdit *box : {m_data1, m_data2})
        setBoxEditable(box, false);

    m_add = new QPushButton(QStringLiteral("빈칸추가[F2]"), this);
    m_add->setObjectName(QStringLiteral("ButtonAdd"));
    m_del = new QPushButton(QStringLiteral("내용삭제[F4]"), this);
    m_del->setObjectName(QStringLiteral("ButtonDel"));
    m_rep = new QPushButton(QStringLiteral("내용변경[F3]"), this);
    m_rep->setObjectName(QStringLiteral("ButtonRep"));
    m_ok = new QPushButton(QStringLiteral("확 인"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_cancel = new QPushButton(QStringLiteral("취 소"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // Without this QDialog would let Enter press one of the buttons; Enter is handled in
    // previewKeyPress.
    for (QPushButton *b : {m_add, m_del, m_rep, m_ok, m_cancel})
        b->setAutoDefault(false);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("자료찾기[F8]"), this));
    searchRow->addWidget(m_search);
    searchRow->addWidget(new QLabel(QStringLiteral("/번호 => 해당위치로 바로 이동합니다."), this));
    auto *dataRow = new QHBoxLayout;
    dataRow->addWidget(m_data1);
    dataRow->addWidget(m_data2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_rep, m_del})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid);
    layout->addLayout(dataRow);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, guarded([this] { search(m_search->text()); }));
    // While an entry is being edited, a move in the grid must not overwrite what was typed in the
    // boxes.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_editing)
            showCurrent();
    });
    // Going through the button keeps a double click without effect while editing, when OK is
    // disabled.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_ok->isEnabled())
            m_ok->click();
    });
    connect(m_add, &QPushButton::clicked, this, guarded([this] { addPressed(); }));
    connect(m_rep, &QPushButton::clicked, this, guarded([this] { repPressed(); }));
    connect(m_del, &QPushButton::clicked, this, guarded([this] { delPressed(); }));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    const auto fields = columns();
    // The boxes take no more than the field's width, read from the open table; the caller must
    // have opened it before building the form.
    const int width = m_table.table().field(m_table.table().fieldIndexOrThrow(fields[0])).width;
    m_data1->setMaxLength(width);
    if (m_two)
        m_data2->setMaxLength(m_table.table().field(m_table.table().fieldIndexOrThrow(fields[1])).width);
    // Comes last because it fills the grid and the boxes made above; 0 puts the cursor on the
    // first row.
    reload(0);
}

// The first name is the text shown beside the number, the second its companion. fieldIndexes and
// the typed values in saveEntry keep this order.
QStringList TFormTable::columns() const
{
    if (m_two)
        return {QStringLiteral("QNB0211"), QStringLiteral("QNB0212")};
    return {m_key};
}

quint32 TFormTable::currentRecNo() const
{
    const int row = m_grid->currentRow();
    // Zero stands for no current entry, as in an empty list; callers test for it before using the
    // number.
    return row >= 0 && row < m_recnos.size() ? m_recnos[row] : 0;
}

QString TFormTable::value1() const
{
    return m_data1->Text();
}

QString TFormTable::value2() const
{
    return m_data2->Text();
}

void TFormTable::reload(quint32 current)
{
    gwdb::Table &t = m_table.table();
    const QStringList fields = columns();
    // The fields are looked up before m_recnos is cleared, so a missing field throws while the old
    // list is still whole.
    const int f1 = t.fieldIndexOrThrow(fields[0]);
    const int f2 = m_two ? t.fieldIndexOrThrow(fields[1]) : -1;
    m_recnos.clear();
    QList<QStringList> rows;
    for (bool ok = t.first(); ok; ok = t.skip(1)) {
        m_recnos.append(t.recno());
        // At least two digits: record 5 shows as "05", record 123 as "123".
        rows.append({QString::asprintf("%.2d", int(t.recno())), cp949::decode(t.text(f1)),
                     f2 >= 0 ? cp949::decode(t.text(f2)) : QString()});
    }
    // Signals are held back because setting the row count and the current cell would call
    // showCurrent on rows that have no items yet. The call at the end makes up for it.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            if (c == 0)
                item->setBackground(Qt::yellow);
            m_grid->setItem(r, c, item);
        }
    }
    // A record number that is not in the list gives -1, and the cursor goes to the first row.
    const int row = current ? int(m_recnos.indexOf(current)) : 0;
    if (!m_recnos.isEmpty())
        m_grid->setCurrentCell(row < 0 ? 0 : row, 1);
    if (!m_editing)
        showCurrent();
}

void TFormTable::setCurrentRecNo(quint32 recno)
{
    const int row = int(m_recnos.indexOf(recno));
    // A number without a row leaves the cursor where it is.
    if (row >= 0)
        m_grid->setCurrentCell(row, 1);
}

void TFormTable::showCurrent()
{
    const int row = m_grid->currentRow();
    // Without a current row the boxes are emptied. The second box is filled for the two-column
    // list alone.
    m_data1->SetText(row >= 0 ? TrimText(m_grid->item(row, 1)->text()) : QString());
    m_data2->SetText(row >= 0 && m_two ? TrimText(m_grid->item(row, 2)->text()) : QString());
}

void TFormTable::firstShow()
{
    {
        // The blank is put in without starting a search and then selected, so the first key typed
        // replaces it.
        const QSignalBlocker block(m_search);
        m_search->SetText(QStringLiteral(" "));
    }
    m_search->selectAll();
    m_search->setFocus();
    showCurrent();
}

void TFormTable::search(const QString &text)
{
    const QString trimmed = TrimText(text);
    // Blank text leaves the cursor alone. The test for an empty list also protects the last line,
    // which would otherwise ask for row -1.
    if (trimmed.isEmpty() || m_recnos.isEmpty())
        return;
    if (trimmed.startsWith(QLatin1Char('/'))) {
        // "/12" goes to record 12, while "/" alone waits for the digits. A negative number becomes
        // 0, which stands for no record.
        if (trimmed.size() > 1)
            setCurrentRecNo(quint32(qMax(0, StrToIntSafe(trimmed.mid(1)))));
        return;
    }
    // Containment on whole characters, compared as CP949 bytes.
    const QByteArray needle = cp949::encode(text);
    // The first match from the top wins. The text is used untrimmed here, so a blank typed after a
    // word has to be in the cell too.
    for (int row = 0; row < m_recnos.size(); ++row) {
        const QString cell = m_grid->item(row, 1)->text();
        if (cell.contains(text, Qt::CaseSensitive) && cp949::encode(cell).contains(needle)) {
            m_grid->setCurrentCell(row, 1);
            return;
        }
    }
    // With no match the cursor goes to the last entry.
    m_grid->setCurrentCell(int(m_recnos.size()) - 1, 1);
}

QList<int> TFormTable::fieldIndexes() const
{
    QList<int> idx;
    for (const QString &f : columns())
        idx << m_table.table().fieldIndexOrThrow(f);
    return idx;
}

QList<QByteArray> TFormTable::listNow() const
{
    gwdb::Table &t = m_table.table();
    const QList<int> idx = fieldIndexes();
    QList<QByteArray> list;
    // The count is refreshed so that records appended by other workstations are included.
    const quint32 count = t.refreshRecordCount();
    QByteArray image;
    for (quint32 n = 1; n <= count; ++n) {
        QByteArray cells;
        // A record that cannot be read still adds an empty item, which keeps item n - 1 in step
        // with record n. The zero byte after each cell keeps "ab" with "c" apart from "a" with
        // "bc".
        if (t.readRecord(n, image))
            for (const int f : idx)
                cells += GuardedEdit::normalised(t, f, QByteArrayView(image).sliced(t.field(f).offset, t.field(f).width))
                         + '\0';
        list.append(cells);
    }
    return list;
}

void TFormTable::noteEntry(quint32 recno)
{
    // The entry's cells are one value: a text and its code go together.
    m_guard.begin(m_table.table(), recno, -1, {GuardedValue(fieldIndexes(), PickListCaption(m_key))});
    // The whole list is remembered along with the entry's place, record 5 as index 4, because one
    // value alone would not show where it went after a shift.
    m_notedList = listNow();
    m_notedIndex = int(recno) - 1;
}

void TFormTable::saveEntry()
{
    gwdb::Table &t = m_table.table();
    const QList<int> idx = fieldIndexes();
    // Both boxes are encoded, but the loop below writes as many values as the list has columns.
    const QList<QByteArray> typed = {cp949::encode(m_data1->Text()), cp949::encode(m_data2->Text())};
    GuardResult result;
    quint32 at = quint32(m_notedIndex + 1);
    // Under the table's write lock no shift moves the entry between finding
    // it and writing it.
    t.runBatch([&] {
        const QList<QByteArray> now = listNow();
        // If the entry was noted as index 4 and someone has since inserted a blank above it, it is
        // found at 5 and at becomes record 6. A negative result means it is no longer in the list.
        const int found = FollowEntry(m_notedList, now, m_notedIndex);
        if (found < 0 || !m_guard.isSet()) {
            result.kind = GuardKind::Gone;
            result.gone = GoneReason::Deleted;
            return;
        }
        at = quint32(found + 1);
        // The image from the start of editing is taken out before begin sets the guard on the new
        // record. It stays the base, so changes made elsewhere since then are still noticed.
        const QByteArray base = m_guard.image();
        m_guard.begin(t, at, base, -1, {GuardedValue(idx, PickListCaption(m_key))});
        result = m_guard.write(t, [&] {
            for (int i = 0; i < idx.size(); ++i)
                t.setText(idx[i], typed[i]);
        }, {});
        // Updated under the same lock, so a second save after the question below starts from the
        // place found now.
        m_notedList = now;
        m_notedIndex = found;
    });
    if (result.kind == GuardKind::Asked) {
        // Editing is still on, so the reload shows the stored list but leaves the typed text in
        // the boxes. If the user declines, the function returns with the entry open for another
        // save.
        reload(at);
        if (!AskAfterMerge(GuardOutcome::captions(result.outcome.both))) {
            m_guard.rebase(result.outcome);   // the next save writes what was typed
            return;
        }
    } else if (result.kind == GuardKind::Gone) {
        ShowInfoMessage(result.message());
    }
    // Editing ends before the reload, since reload refills the boxes only when m_editing is off.
    stopEditing();
    reload(at);
}

void TFormTable::startEditing()
{
    // The entry is noted before the form changes, so an error while reading it leaves the form in
    // its normal state.
    noteEntry(currentRecNo());
    m_editing = true;
    for (TxEdit *box : {m_data1, m_data2})
        setBoxEditable(box, true);
    // OK and cancel stay disabled until the entry is saved or given up. F2 and F3 keep their
    // buttons but now save and cancel, following m_editing.
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    m_add->setText(QStringLiteral("내용저장[F2]"));
    m_rep->setText(QStringLiteral("저장취소[F3]"));
    m_del->setEnabled(false);
    m_data1->setFocus();
    m_data1->selectAll();
}

void TFormTable::stopEditing()
{
    // Takes back each change of startEditing; a control added there has to be restored here as
    // well.
    m_guard.clear();
    m_editing = false;
    for (TxEdit *box : {m_data1, m_data2})
        setBoxEditable(box, false);
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    m_add->setText(QStringLiteral("빈칸추가[F2]"));
    m_rep->setText(QStringLiteral("내용변경[F3]"));
    m_del->setEnabled(true);
    m_grid->setFocus();
}

void TFormTable::insertBlankAt(quint32 recno)
{
    gwdb::Table &t = m_table.table();
    const QStringList fields = columns();
    QList<int> idx;
    for (const QString &f : fields)
        idx << t.fieldIndexOrThrow(f);
    // One batch: no other workstation writes the list while its cells move.
    t.runBatch([&] {
        const quint32 added = t.appendRecord([] {});
        // Each cell from the end back to recno takes its upper neighbour's value.
        for (quint32 n = added; n > recno; --n) {
            QList<QByteArray> above;
            t.go(n - 1);
            for (int f : idx)
                above << t.paddedText(f);
            t.editRecord(n, [&] {
                for (int i = 0; i < idx.size(); ++i)
                    t.setText(idx[i], above[i]);
            });
        }
        // At or past the end nothing needs blanking, because the appended record is the new entry.
        if (recno >= 1 && recno < added)
            t.editRecord(recno, [&] {
                for (int f : idx)
                    t.setBlank(f);
            });
    });
    // The cursor goes to the new blank, or to the last record when the blank was added at the end.
    // startEditing relies on this.
    reload(recno >= 1 && recno < t.recordCount() ? recno : t.recordCount());
}

void TFormTable::deleteAt(quint32 recno)
{
    gwdb::Table &t = m_table.table();
    QList<int> idx;
    for (const QString &f : columns())
        idx << t.fieldIndexOrThrow(f);
    // Deleting 2 from A, B, C, D copies C to 2 and D to 3 and blanks 4. No record is removed, so
    // the count stays the same and a blank entry remains at the end.
    t.runBatch([&] {
        const quint32 count = t.refreshRecordCount();
        // Upwards this time: each record takes its lower neighbour's value before that neighbour
        // is overwritten.
        for (quint32 n = recno; n < count; ++n) {
            QList<QByteArray> below;
            t.go(n + 1);
            for (int f : idx)
                below << t.paddedText(f);
            t.editRecord(n, [&] {
                for (int i = 0; i < idx.size(); ++i)
                    t.setText(idx[i], below[i]);
            });
        }
        // If recno lies past the count, nothing was shifted, and the last entry must not be
        // blanked.
        if (count >= 1 && recno <= count)
            t.editRecord(count, [&] {
                for (int f : idx)
                    t.setBlank(f);
            });
    });
    reload(recno);
}

void TFormTable::addPressed()
{
    if (!m_editing) {
        const quint32 at = currentRecNo();
        // An empty list has no current entry, so the place just past the end is used and the blank
        // is simply appended.
        insertBlankAt(at ? at : m_table.table().refreshRecordCount() + 1);
        // The blank is already stored at this point; cancelling the entry leaves it in the list.
        startEditing();
        return;
    }
    saveEntry();
}

void TFormTable::repPressed()
{
    if (!m_editing) {
        // With no current entry there is nothing to change, and noteEntry would get record 0.
        if (currentRecNo() != 0)
            startEditing();
        return;
    }
    stopEditing(); // the boxes keep the typed text until the cursor moves
}

void TFormTable::delPressed()
{
    if (m_editing)
        return;
    const quint32 recno = currentRecNo();
    if (recno != 0)
        deleteAt(recno);
}

void TFormTable::moveBy(int step)
{
    // A step past either end leaves the row as it is, but the grid still takes the focus.
    const int row = m_grid->currentRow() + step;
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->setCurrentCell(row, 1);
    m_grid->setFocus();
}

bool TFormTable::previewKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // The key is used up even when cancel is disabled, so Escape cannot close the dialog
        // during editing.
        if (m_cancel->isEnabled())
            m_cancel->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Inside the edit boxes Enter moves to the next control. Elsewhere it presses OK, or does
        // nothing while OK is disabled.
        if (m_editing && (keyTarget() == m_data1 || keyTarget() == m_data2))
            focusNextChild();
        else if (m_ok->isEnabled())
            m_ok->click();
        return true;
    case Qt::Key_F8:
        m_search->selectAll();
        m_search->setFocus();
        return true;
    case Qt::Key_F2:
        m_add->click();
        return true;
    case Qt::Key_F3:
        m_rep->click();
        return true;
    case Qt::Key_F4:
        if (m_del->isEnabled())
            m_del->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With the focus in the search box or on a button, the arrows move the list's cursor. The
        // grid moves by itself when it has the focus, and during editing the keys go to the
        // focused control.
        if (!m_grid->hasFocus() && !m_editing) {
            moveBy(event->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TxTable::Execute(const QString &key)
{
    DataTable table;
    OpenPickList(table);
    TFormTable form(table, key);
    const int result = prompts().execDialog(&form);
    // The form has closed but still exists here, so its current row and boxes can be read.
    const quint32 recno = form.currentRecNo();
    if (key.toUpper() == kTwoKey) {
        Value1.clear();
        Value2.clear();
        // The two-column list reads its values from the stored record; with no current entry both
        // stay empty.
        if (recno != 0) {
            gwdb::Table &t = table.table();
            t.go(recno);
            Value1 = TrimText(cp949::decode(t.text(t.fieldIndexOrThrow(QStringLiteral("QNB0211")))));
            Value2 = TrimText(cp949::decode(t.text(t.fieldIndexOrThrow(QStringLiteral("QNB0212")))));
        }
    } else {
        // For a single column the value comes from the box, which keeps typed text after a
        // cancelled edit until the grid's cursor moves.
        Value1 = TrimText(form.value1());
        Value2.clear();
    }
    table.close();
    // Value1 and Value2 are set after a cancel too, so the caller has to check this result before
    // using them.
    return result == QDialog::Accepted;
}

} // namespace gw
