/*
 * Drives a list window from opening to close: the table is opened twice, the first instance
 * feeding the grid model and the second serving group commands. Buttons, keys and double clicks
 * reach the commands through RunAction, and a command that changes records then refreshes the
 * model and finds its place again by record number, since row numbers shift with order and filter.
 * The model exists only between openTables() and closeTables(), so the methods that use it
 * unchecked must run in between. m_gridFilter holds a copy of the grid's filter, from which the
 * second cursor can be set to show the same rows.
 */
#include "foundation/list_form.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "data/query_routines.h"
#include "foundation/form_change_no.h"
#include "foundation/form_dbf_to_xls.h"
#include "foundation/record_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace gw {

// The parameter is moved from, so the body must read m_setup. Tables are not opened here:
// openTables() calls the pure virtual gridColumns(), and the derived part of the window does not
// exist yet while this constructor runs.
ListForm::ListForm(Setup setup, QWidget *parent)
    : Dialog(parent), m_setup(std::move(setup)), m_grid(new QTableView(this)),
      m_caption(new QLabel(QStringLiteral("전체자료"), this)), m_counter(new QLabel(QStringLiteral("0 / 0"), this)),
      m_buttons(new QGridLayout), m_hints(new QHBoxLayout)
{
    enableKeyPreview(this);
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(1000, 640);

    m_caption->setObjectName(QStringLiteral("LabelMain"));
    m_counter->setObjectName(QStringLiteral("StaticTextRec"));
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { RunAction([this] { toggleCurrent(); }); });

    auto *exit = new QPushButton(QStringLiteral("닫기"), this);
    exit->setObjectName(QStringLiteral("BitBtnExit"));
    // Without auto-default and focus the button neither answers Enter nor draws the focus off the
    // grid, on which the Enter and Space handling depends.
    exit->setAutoDefault(false);
    exit->setFocusPolicy(Qt::NoFocus);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(m_caption);
    top->addLayout(m_hints, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_counter);
    bottom->addStretch(1);
    bottom->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addLayout(m_buttons);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    RestoreFormPosition(this, m_setup.name, 100, 0, false);
    renewSelectionKey();
}

// Members are destroyed before QObject deletes its children. The model is a child built on
// m_table, so it has to go here, while the table still exists.
ListForm::~ListForm()
{
    closeTables();
}

QPushButton *ListForm::addButton(const char *name, const QString &caption, const QString &hint,
                                 const std::function<void()> &command, int key)
{
    // A key given a second time replaces the earlier command, while both buttons keep their own.
    if (key != 0)
        m_keyCommands.insert(key, command);
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [command] { RunAction(command); });
    // Eight buttons to a row, placed by the count before adding: the tenth has n = 9 and lands in
    // row 1, column 1.
    const int n = m_buttons->count();
    m_buttons->addWidget(b, n / 8, n % 8);
    return b;
}

QString ListForm::sortIniPath() const
{
    return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), m_setup.iniName);
}

void ListForm::openTables()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The second opener can fail after the first succeeded, so both tables are closed before the
    // error travels on. m_opened is still false then, and the next showing tries again.
    try {
        m_setup.opener(m_table);
        m_setup.opener(m_scope);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        closeTables();
        throw;
    }
    m_model = new CursorGridModel(m_table.table(), m_table.index(), gridColumns(), this);
    const int order = IniFile(sortIniPath()).readInteger(m_setup.name, m_setup.sortKey,
                                                        m_setup.defaultOrder);
    // The order number comes from a file and may name an order this table does not have; the
    // default takes its place.
    try {
        m_model->setOrder(order);
    } catch (const gwdb::EngineError &) {
        m_model->setOrder(m_setup.defaultOrder);
    }
    // setModel() gives the view a new selection model, so the connection to currentRowChanged
    // below must come after it.
    m_grid->setModel(m_model);
    for (const QByteArray &f : hiddenFields())
        m_grid->setColumnHidden(columnOf(f), true);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { updateCounter(); });
    m_opened = true;
    // A start record that is not among the rows is treated like none: the last row becomes
    // current, row 49 of 50 counted from 0.
    if (StartRecNo > 0 && m_model->rowOf(StartRecNo) >= 0)
        goRecord(StartRecNo);
    else if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
    paintOrderColumn();
    updateCounter();
    QApplication::restoreOverrideCursor();
    afterOpen();
}

// Takes down in reverse order of building: the view lets go of the model, the model is deleted,
// then the tables it reads are closed. It also runs after a half-finished opening and again from
// the destructor after done().
void ListForm::closeTables()
{
    if (m_grid->model())
        m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_table.close();
    m_scope.close();
    m_opened = false;
}

void ListForm::firstShow()
{
    if (!m_opened)
        RunAction([this] { openTables(); });
    m_grid->setFocus();
}

void ListForm::done(int result)
{
    // Returning before QDialog::done() keeps the window open; Esc and the exit button arrive here
    // too, through reject().
    if (reportRunning())
        return;
    SaveFormPosition(this, m_setup.name);
    // The hook, the order and the current record all need the live model, so they come before
    // closeTables(), which sets m_model to null.
    if (m_opened) {
        beforeClose();
        IniFile(sortIniPath()).writeInteger(m_setup.name, m_setup.sortKey, m_model->order());
        if (StartRecNo > 0)
            ChosenRecNo = currentRecNo();
        closeTables();
    }
    QDialog::done(result);
}

quint32 ListForm::currentRecNo() const
{
    if (!m_model)
        return 0;
    return m_model->recnoAt(m_grid->currentIndex().row());
}

void ListForm::goRecord(quint32 recno)
{
    if (!m_model)
        return;
    // A record outside the current rows, for example one filtered out, leaves the grid where it
    // stands.
    const int row = m_model->rowOf(recno);
    if (row < 0)
        return;
    const int column = qMax(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_grid->scrollTo(m_model->index(row, column));
}

// Record number and row are both taken before the reload. If the record has gone, the row is
// clamped to the rows left: with row 9 current and 9 rows remaining, row 8 becomes current.
void ListForm::reloadKeeping()
{
    const quint32 recno = currentRecNo();
    const int row = m_grid->currentIndex().row();
    m_model->reload();
    if (m_model->rowOf(recno) >= 0)
        goRecord(recno);
    else if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(qBound(0, row, m_model->rowCount() - 1), 0));
    updateCounter();
}

void ListForm::updateCounter()
{
    if (!m_model)
        return;
    const int row = m_grid->currentIndex().row();
    // The position is the grid's row plus one, 0 without a current row. The total is counted on
    // the table, not taken from the model's rows.
    m_counter->setText(QStringLiteral("%1 / %2").arg(row < 0 ? 0 : row + 1).arg(CountRecords(m_table, false)));
}

void ListForm::toggleCurrent()
{
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return;
    gwdb::Table &t = m_table.table();
    const int field = t.fieldIndexOrThrow(QString::fromLatin1(m_setup.stampField));
    const int row = m_grid->currentIndex().row();
    gwdb::Cursor &c = m_table.cursor();
    HeldStamps held(SelectionKey);
    QByteArray askedAbout;
    // The stamp is decided on as stored; it is written only while the
    // record still holds that stamp under the lock (else decided again).
    // Another list's stamp is taken only after asking, never under a lock.
    for (bool written = false; !written;) {
        // A record that has vanished or been deleted ends the loop with nothing written; the row
        // is still refreshed below.
        if (!c.go(recno) || c.isDeleted())
            break;
        const QByteArray seen = c.paddedText(m_setup.stampField);
        const bool mine = cp949::decode(seen) == SelectionKey;
        // askedAbout remembers the stamp already agreed to, so a repeated pass does not ask again
        // about the same one. If yet another stamp has appeared meanwhile, the question returns.
        if (!mine && seen != askedAbout && held.heldByOther(seen)) {
            askedAbout = seen;
            if (!AskYesNo(QStringLiteral("다른 작업자가 선택하여 작업 중인 자료입니다.\r\r"
                                         "이 자료를 이 목록의 선택으로 가져오시겠습니까?"))) {
                m_model->refreshRow(row);
                return;
            }
        }
        // The comparison is made inside the edit, where no one else can change the record. If the
        // stamp differs from the one seen, nothing is set, written stays false and the loop reads
        // the record afresh.
        t.editRecord(recno, [&] {
            written = t.paddedText(field) == seen;
            if (written)
                t.setText(field, mine ? QByteArray() : cp949::encode(SelectionKey));
        });
        // m_selected changes only after a successful write, so it matches what this window really
        // stored.
        if (written && mine)
            m_selected.remove(recno);
        else if (written)
            m_selected.insert(recno);
    }
    // When the grid is ordered by the stamp, the toggle moves the row itself and a reload is
    // needed; in another order redrawing the one row is enough.
    if (m_model->orderName().compare(m_setup.stampField, Qt::CaseInsensitive) == 0) {
        reloadKeeping();
    } else {
        m_model->refreshRow(row);
    }
    // On the last row the step stays put; an empty list gives -1 and is skipped.
    const int next = qMin(m_grid->currentIndex().row() + 1, m_model->rowCount() - 1);
    if (next >= 0)
        m_grid->setCurrentIndex(m_model->index(next, qMax(0, m_grid->currentIndex().column())));
}

// The new key comes before the reload, so rows stamped with the old one no longer count as
// selected. Their stored stamps are not erased here.
void ListForm::showAll()
{
    m_caption->setText(QStringLiteral("전체자료"));
    renewSelectionKey();
    m_gridFilter = {};
    m_model->clearFilter();
    reloadKeeping();
    m_model->repaintRows();
}

void ListForm::showSelectionOnly()
{
    // Kept besides the model's own filter because scopeOnCurrent() applies it to the second
    // cursor.
    m_gridFilter = selectionFilter();
    m_model->setFilter(m_gridFilter);
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    updateCounter();
}

// The key is encoded to CP949 because the field is compared in its stored bytes.
gwdb::Condition ListForm::selectionFilter() const
{
    return gwdb::Condition::compare(m_setup.stampField, gwdb::CompareOp::Equal, cp949::encode(SelectionKey));
}

// Leaves the second cursor unfiltered and in stamp order, so a caller must set order and filter
// afterwards, not before.
bool ListForm::selectionExists()
{
    gwdb::Cursor &c = m_scope.cursor();
    c.clearFilter();
    c.setOrder(m_setup.stampField);
    return c.seek(cp949::encode(SelectionKey)) && c.found();
}

// The cursor is not positioned here; the caller moves it to a record.
gwdb::Cursor &ListForm::prepareScope(bool withSelection)
{
    gwdb::Cursor &c = m_scope.cursor();
    c.setOrder(0);
    c.clearFilter();
    if (withSelection)
        c.setFilter(selectionFilter());
    return c;
}

// Leaves the filter alone, so one set beforehand by prepareScope() stays in force and first()
// lands on its first match.
void ListForm::orderScopeLikeGrid()
{
    gwdb::Cursor &c = m_scope.cursor();
    c.setOrder(m_model->order());
    c.first();
}

gwdb::Cursor &ListForm::scopeOnCurrent()
{
    gwdb::Cursor &c = m_scope.cursor();
    c.clearFilter();
    c.setOrder(m_model->order());
    if (!m_gridFilter.isEmpty())
        c.setFilter(m_gridFilter);
    const quint32 recno = currentRecNo();
    if (recno == 0 || !c.go(recno))
        c.first();
    return c;
}

void ListForm::changeKey(const QString &keyField,
                         const std::function<QString(const TFormChangeNo &)> &change)
{
    if (!RecordForm::checkRight(QStringLiteral("REP")))
        return;
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return;
    // The grid's own table is handed to the dialog, so its cursor is first put into the grid's
    // order and onto the record.
    gwdb::Cursor &c = m_table.cursor();
    c.setOrder(m_model->order());
    c.go(recno);
    TFormChangeNo dialog(this);
    dialog.KeyTable = &m_table;
    dialog.KeyFieldName = keyField;
    dialog.OldNumber = cp949::decode(c.paddedText(keyField.toLatin1()));
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString note;
    try {
        // The change may fail halfway, so the grid is reloaded even then, before the error is
        // passed on.
        note = change(dialog);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        reloadKeeping();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The new key can move the record to another row, so the rows are rebuilt before the record is
    // looked up.
    m_model->reload();
    goRecord(dialog.MoveToNext ? dialog.NextRecNo : dialog.CurrentRecNo);
    if (!note.isEmpty())
        ShowInfoMessage(note);
}

void ListForm::exportScope(const QStringList &fields, const QStringList &captions)
{
    TFormDBFtoXLS form(this);
    form.Table = &m_scope;
    form.IniName = objectName();
    form.LockColumns = false;
    form.FieldNames = fields;
    form.Captions = captions;
    form.BoundControls = {m_grid};
    runOnScope([&] { prompts().execDialog(&form); });
}

void ListForm::clearScopeFilter()
{
    if (m_scope.isOpen() && m_scope.cursor().hasFilter())
        m_scope.cursor().clearFilter();
}

// Needs the model. Case is ignored, and -1 means no such column, which showColumn() and
// setColumnChars() skip.
int ListForm::columnOf(const QByteArray &field) const
{
    const QList<CursorGridModel::Column> &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ListForm::showColumn(const QByteArray &field)
{
    const int c = columnOf(field);
    if (c >= 0)
        m_grid->setColumnHidden(c, false);
}

// Measured on zeros: at 7 pixels a digit, 10 characters give 70 + 8 = 78.
int ListForm::charsWidth(const QWidget *widget, int chars)
{
    return widget->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 8;
}

void ListForm::setColumnChars(const QByteArray &field, int chars)
{
    const int c = columnOf(field);
    if (c >= 0)
        m_grid->setColumnWidth(c, charsWidth(m_grid, chars));
}

void ListForm::paintOrderColumn()
{
    if (m_model)
        m_model->setHighlightColumn(columnOf(m_model->orderName()));
}

// Holds are counted so that they can nest: after two holds and one release m_holds is 1, the grid
// still does not repaint and done() still refuses. Each hold needs its release.
void ListForm::holdForReport(bool hold)
{
    m_holds += hold ? 1 : -1;
    m_grid->setUpdatesEnabled(m_holds == 0);
}

bool ListForm::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter or Space on the grid toggles its row; Enter elsewhere closes
    // nothing.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((enter || key == Qt::Key_Space) && keyTarget() == m_grid) {
        RunAction([this] { toggleCurrent(); });
        return true;
    }
    // Swallowed here because QDialog would otherwise press its default button on Enter.
    if (enter)
        return true;
    // Combinations with Alt or Ctrl go on to the controls, so a plain command key does not fire on
    // them.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    bool handled = false;
    // Command keys work only once the tables are open; a key that commandKey() does not take goes
    // on to the control.
    RunAction([&] { handled = m_opened && commandKey(key); });
    return handled;
}

} // namespace gw
