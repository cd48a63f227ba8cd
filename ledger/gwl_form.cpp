/*
 * Gives the ledger windows their shared frame of entry panel, grid, command row, keys and modal
 * run. The building helpers sort widgets into three lists, and applyMode() enables or disables
 * them by those lists. While browsing, the grid's current row drives the display; starting an edit
 * notes the entry, and runGuarded() handles a write that finds it changed or gone. execModal()
 * lends the form to a dialog for one call, and m_left keeps leaving() from running twice.
 * makeGrid() has to come before setGridModel().
 */
#include "ledger/gwl_form.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "data/guarded_edit_texts.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/table.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/pick_list.h"
#include "foundation/txedit.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace gw {

namespace {

// The dialog a ledger window runs modally in.
class LedgerHost : public QDialog {
public:
    LedgerHost(LedgerForm *form, std::function<void()> closing)
        : m_closing(std::move(closing))
    {
        setObjectName(form->objectName() + QStringLiteral("Dialog"));
        setWindowTitle(form->windowTitle());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // This makes the form a child of the dialog; execModal() takes it back before the dialog
        // is destroyed.
        layout->addWidget(form);
    }
    void done(int result) override
    {
        // Accepting and rejecting both pass through here. The callback runs before the dialog
        // closes, while its position can still be read.
        if (m_closing)
            m_closing();
        QDialog::done(result);
    }

protected:
    // Esc is handled by the form on its release.
    void keyPressEvent(QKeyEvent *event) override
    {
        // QDialog itself would reject on the press, before the form sees the release.
        if (event->key() == Qt::Key_Escape)
            return;
        QDialog::keyPressEvent(event);
    }

private:
    std::function<void()> m_closing;
};

} // namespace

QString GroupedAmount(qint64 value, bool zeroEmpty)
{
    if (value == 0 && zeroEmpty)
        return {};
    QString digits = QString::number(value < 0 ? -value : value);
    // Works from the right so that earlier positions stay valid: "1234567" gets commas at 4 and
    // then 1, giving "1,234,567", and "123" gets none. The sign is added afterwards, or -123 would
    // become "-,123".
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

LedgerForm::LedgerForm(const QString &name, const QString &caption, const QString &browseCaption,
                       int defaultTop, int defaultLeft, QWidget *parent)
    : RecordForm(name, parent), m_browseCaption(browseCaption), m_defaultTop(defaultTop),
      m_defaultLeft(defaultLeft)
{
    setObjectName(name);
    setWindowTitle(caption);
    modeLabel()->setText(browseCaption);
}

void LedgerForm::firstShow()
{
    // Inside a dialog the form is no window, and execModal() places the dialog instead; m_placed
    // is then left unset.
    if (isWindow() && !std::exchange(m_placed, true))
        RestoreFormPosition(this, objectName(), m_defaultTop, m_defaultLeft, false);
}

int LedgerForm::execModal(bool storePosition, bool stayOnTop, const QWidget *centreOn)
{
    LedgerHost host(this, [this, storePosition] {
        // An open edit is cancelled first, so leaving() runs with the form no longer in the middle
        // of one.
        if (isEditing())
            cancelCommand();
        if (storePosition && m_host)
            SaveFormPosition(m_host, objectName());
        if (!std::exchange(m_left, true))
            leaving();
    });
    m_host = &host;
    if (stayOnTop)
        host.setWindowFlag(Qt::WindowStaysOnTopHint);
    RestoreFormPosition(&host, objectName(), m_defaultTop, m_defaultLeft, false);
    if (centreOn) {
        // The size is needed for centring before the dialog has been shown; this also overrides
        // the position restored above.
        host.adjustSize();
        host.move(centreOn->window()->geometry().center() - QPoint(host.width() / 2, host.height() / 2));
    }
    const int result = prompts().execDialog(&host);
    m_host = nullptr;
    // The form belongs to its opener again, not to the dialog.
    setParent(nullptr);
    return result;
}

// Returns 0 when there is no model or no current row; callers take 0 as "no entry".
quint32 LedgerForm::currentRecNo() const
{
    auto *model = m_grid ? static_cast<CursorGridModel *>(m_grid->model()) : nullptr;
    if (!model || !m_grid->currentIndex().isValid())
        return 0;
    return model->recnoAt(m_grid->currentIndex().row());
}

void LedgerForm::goRecord(quint32 recno)
{
    auto *model = static_cast<CursorGridModel *>(m_grid->model());
    if (!model)
        return;
    // Record 0, or one no longer in the grid, falls back to the last row; an empty grid ends with
    // no current row.
    int row = recno ? model->rowOf(recno) : -1;
    if (row < 0)
        row = model->rowCount() - 1;
    if (row >= 0)
        m_grid->setCurrentIndex(model->index(row, 0));
    else
        m_grid->setCurrentIndex({});
}

void LedgerForm::moveRecord(int delta)
{
    QAbstractItemModel *model = m_grid->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return;
    // Stops at both ends: row 2 of 5 moved by 10 gives row 4. With no current row the index is -1,
    // so moving by 1 lands on row 0.
    const int row = qBound(0, m_grid->currentIndex().row() + delta, rows - 1);
    m_grid->setCurrentIndex(model->index(row, 0));
}

void LedgerForm::closeForm()
{
    // Rejecting the dialog goes through its done(), so an open edit is cancelled and leaving() is
    // called there; a form on its own gets that call from closeEvent().
    if (m_host)
        m_host->reject();
    else
        close();
}

void LedgerForm::closeEvent(QCloseEvent *event)
{
    RecordForm::closeEvent(event);
    if (!std::exchange(m_left, true))
        leaving();
}

bool LedgerForm::previewKeyPress(QKeyEvent *event)
{
    // Esc acts on its release only, so a dialog never closes on the press.
    return event->key() == Qt::Key_Escape;
}

bool LedgerForm::previewKeyRelease(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain && event->key() == Qt::Key_F9 && isBrowsing()) {
        RunAction([this] { printCommand(); });
        return true;
    }
    // Returning true uses up the key, so RecordForm does not receive F2 in the middle of an edit.
    if (plain && event->key() == Qt::Key_F2 && isEditing())
        return true;
    // Edit needs an entry to stand on.
    if (plain && event->key() == Qt::Key_F3 && isBrowsing() && !hasCurrentEntry())
        return true;
    return RecordForm::previewKeyRelease(event);
}

RecordForm::EditedRecord LedgerForm::editedRecord()
{
    DataTable &entries = entryTable();
    if (!entries.isOpen())
        return {};
    return {&entries.cursor(), currentRecNo(), "GWLST01"};
}

GuardedEdit LedgerForm::noteEntry(quint32 recno)
{
    gwdb::Cursor &c = entryTable().cursor();
    // A cursor already on the record is not moved, so the note takes the bytes that were last read
    // and shown.
    if (c.recno() != recno)
        c.go(recno);
    if (recno == 0 || c.recno() != recno || c.record().isEmpty())
        throw RecordGoneElsewhere(GoneReason::Replaced);
    if (c.isDeleted())
        throw RecordGoneElsewhere(GoneReason::Deleted);
    const gwdb::Table &t = entryTable().table();
    GuardedEdit note;
    note.begin(t, recno, c.record(), -1, entryValues());
    return note;
}

// Returns true when the write went through, and false when the user was told why it did not.
// Exceptions other than the two caught here pass on to the caller.
bool LedgerForm::runGuarded(const std::function<void()> &write)
{
    // Read before the write, as the current row may be another one afterwards.
    const quint32 recno = currentRecNo();
    try {
        write();
        return true;
    } catch (const RecordChangedElsewhere &) {
        // During an edit the change goes on to the caller, with the form still in edit mode;
        // outside one, as for a delete, the user is told and the entries are read again.
        if (isEditing())
            throw;
        ShowInfoMessage(guardtext::ChangedCheckAndRetry());
        reloadEntries(recno);
    } catch (const RecordGoneElsewhere &e) {
        // No reload here: it would replace the values the user has typed.
        if (isEditing()) {
            ShowInfoMessage(e.message());
        } else {
            // A delete: the entry is gone already.
            ShowInfoMessage(RecordGoneElsewhere::happened(e.reason()));
            reloadEntries(recno);
        }
    }
    return false;
}

RecordForm::EditNote *LedgerForm::editNote()
{
    // Null while browsing and for a new entry, since applyMode() takes a note for an edit alone.
    return m_editNote.guard.isSet() ? &m_editNote : nullptr;
}

void LedgerForm::showStored(quint32 recno)
{
    reloadEntries(recno);
}

void LedgerForm::reloadEntries(quint32 recno)
{
    if (m_model)
        m_model->reload();
    goRecord(recno);
    // Called outright because the grid's signal refreshes the panel only while browsing, and only
    // when the current row really changes.
    displayRecord();
}

void LedgerForm::applyMode(Mode mode)
{
    const bool browsing = mode == Mode::Browse;
    // An old note must not survive into browsing or a new entry. The new one is taken before any
    // widget is touched, so when noteEntry() throws for a vanished entry the controls still stand
    // as before.
    m_editNote = {};
    if (mode == Mode::Edit) {
        // The entry as F3 read it again and showed it is what the edit
        // begins from.
        m_editNote.guard = noteEntry(currentRecNo());
        m_editNote.table = &entryTable().table();
    }
    if (browsing)
        modeLabel()->setText(m_browseCaption);
    for (QWidget *w : m_entryFields) {
        w->setEnabled(!browsing);
        w->setStyleSheet(browsing ? QStringLiteral("background-color: rgb(223, 234, 250);") : QString());
    }
    for (QWidget *w : m_browseControls)
        w->setEnabled(browsing);
    for (QWidget *w : m_editControls)
        w->setEnabled(!browsing);
    if (browsing && m_grid)
        m_grid->setFocus();
}

void LedgerForm::dropGridModel()
{
    if (m_model) {
        // The grid lets go of the model before it is deleted, so it does not keep using a dead
        // one.
        m_grid->setModel(nullptr);
        delete std::exchange(m_model, nullptr);
    }
}

void LedgerForm::reloadKeepingRow(int row)
{
    m_model->reload();
    const int rows = m_model->rowCount();
    // Keeps the position, not the record: after deleting row 4 of 5, four rows remain and row 3
    // becomes current.
    goRecord(rows == 0 ? 0 : m_model->recnoAt(qMin(row, rows - 1)));
}

QWidget *LedgerForm::makePanel(QGridLayout *&left, QGridLayout *&right, QVBoxLayout *&panelLayout)
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("PanelEntry"));
    panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(modeLabel());
    auto *columns = new QHBoxLayout;
    left = new QGridLayout;
    right = new QGridLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    panelLayout->addLayout(columns);
    return panel;
}

void LedgerForm::setGridModel(CursorGridModel *model)
{
    m_model = model;
    m_grid->setModel(model);
    // The grid now owns the model; dropGridModel() can still delete it earlier.
    model->setParent(m_grid);
    // Connected after setModel(), which gives the view a new selection model, so each new model
    // needs its own connection. The mode test keeps a row change from overwriting fields being
    // edited.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (isBrowsing())
            RunAction([this] { displayRecord(); });
    });
}

QTableView *LedgerForm::makeGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->hide();
    // Disabled during an edit like the other browse controls, so the user cannot move to another
    // row under it.
    m_browseControls << m_grid;
    return m_grid;
}

TxEdit *LedgerForm::addField(QGridLayout *layout, int row, const char *name, const QString &caption,
                             const QString &format, int maxBytes)
{
    auto *label = new QLabel(caption, this);
    auto *edit = new TxEdit(this);
    edit->setObjectName(QLatin1String(name));
    if (!format.isEmpty())
        edit->setTextFormat(format);
    // 0 or less sets no limit.
    if (maxBytes > 0)
        edit->setMaxLength(maxBytes);
    layout->addWidget(label, row, 0);
    layout->addWidget(edit, row, 1);
    // Being in this list is what lets applyMode() lock and colour the field.
    m_entryFields << edit;
    return edit;
}

QPushButton *LedgerForm::addButton(const char *name, const QString &caption, const QString &hint,
                                   const std::function<void()> &command)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // A click leaves the focus in the entry field. Without auto-default off, Enter in a dialog
    // could press the button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [command] { RunAction(command); });
    return b;
}

QPushButton *LedgerForm::addBrowseButton(QHBoxLayout *row, const char *name, const QString &caption,
                                         const QString &hint, const std::function<void()> &command)
{
    QPushButton *b = addButton(name, caption, hint, command);
    row->addWidget(b);
    m_browseControls << b;
    return b;
}

QHBoxLayout *LedgerForm::commandRow(const std::function<void(QHBoxLayout *)> &extra, bool withPrint)
{
    auto *row = new QHBoxLayout;
    addBrowseButton(row, "SpeedButtonAdd", QStringLiteral("입력[F2]"), QStringLiteral("거래내용을 입력합니다"),
                    [this] { addCommand(); });
    addBrowseButton(row, "SpeedButtonEdit", QStringLiteral("수정[F3]"), QStringLiteral("자료를 수정합니다"),
                    [this] {
                        // The same condition as for F3 in previewKeyRelease(): with no entry to
                        // stand on, nothing happens.
                        if (hasCurrentEntry())
                            editCommand();
                    });
    addBrowseButton(row, "SpeedButtonDel", QStringLiteral("삭제[F4]"), QStringLiteral("자료를 삭제합니다"),
                    [this] { deleteCommand(); });
    // The window's own buttons come between Delete and Print.
    if (extra)
        extra(row);
    if (withPrint)
        addBrowseButton(row, "SpeedButtonPrint", QStringLiteral("인쇄[F9]"),
                        QStringLiteral("거래내역을 보고서로 인쇄합니다."), [this] { printCommand(); });
    auto editButton = [&](const char *name, const QString &caption, const QString &hint,
                          std::function<void()> f) {
        QPushButton *b = addButton(name, caption, hint, std::move(f));
        row->addWidget(b);
        // Enabled exactly when the browse controls are not, so saving and cancelling are open for
        // new entries and edits.
        m_editControls << b;
    };
    editButton("BitBtnSaveOK", QStringLiteral("저장[F12]"), QStringLiteral("자료를 저장합니다"),
               [this] { saveCommand(); });
    editButton("BitBtnCancel", QStringLiteral("취소[Esc]"), QStringLiteral("작업을 취소합니다"),
               [this] { cancelCommand(); });
    addBrowseButton(row, "BitBtnExit", QStringLiteral("닫기[Esc]"), {}, [this] { closeForm(); });
    return row;
}

TxEdit *LedgerForm::field(const char *name) const
{
    // Searches by object name, as given in addField(); null when no such field exists.
    return findChild<TxEdit *>(QLatin1String(name));
}

void LedgerForm::pickTradeText(TxEdit *target, TxEdit *next)
{
    TxTable list;
    // A cancelled list or a blank choice leaves the field and the focus as they were.
    if (list.Execute(QStringLiteral("QNLST03")) && !list.Value1.trimmed().isEmpty()) {
        target->SetText(list.Value1.trimmed());
        if (next)
            next->setFocus();
    }
}

bool LedgerForm::pickOnEmptyEnter(QKeyEvent *event, TxEdit *target, TxEdit *next)
{
    const int key = event->key();
    // False leaves the key to its usual handling; true means it was used to open the list.
    if (!isEditing() || (key != Qt::Key_Return && key != Qt::Key_Enter) || keyTarget() != target)
        return false;
    const QString text = target->Text().trimmed();
    // A field with nothing but its date dots counts as empty; one with text lets Enter through.
    if (!text.isEmpty() && text != QLatin1String(".  ."))
        return false;
    RunAction([=, this] { pickTradeText(target, next); });
    return true;
}

void LedgerForm::setFieldText(TxEdit *edit, const QString &text)
{
    edit->SetText(text);
}

QString LedgerForm::trimRight(const QByteArray &cp949Text)
{
    QString s = cp949::decode(cp949Text);
    // Only trailing spaces go; leading ones are part of the stored text and stay.
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

} // namespace gw
