/*
 * Runs a record form over one listing table: a grid on top picks the current listing, and the
 * fields below show it or take an entry. m_recno ties the two together: selectRecNo and
 * currentRowChanged set it from the grid row, and the commands move the m_gwu cursor to it before
 * they read. setList changes title, order and filter but selects nothing, so its callers here go
 * on to selectRecNo. The tables must be open before a list can be put up. The one-second clock
 * stops while an edit, a search or an SMS runs and is started again afterwards.
 */
#include "listings/gwu_main.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "core/wait_cursor.h"
#include "listings/gwu_rules.h"
#include "listings/gwu_seek.h"
#include "data/required_folder.h"
#include "data/tables_service.h"
#include "foundation/customer_services.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/grid_view.h"
#include "foundation/pick_list.h"
#include "foundation/sms_dialog_service.h"
#include "foundation/txcalendar.h"
#include "foundation/txedit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");
// Titles for the list box, handed to setList and readable again through listCaption().
const QString kWaiting = QStringLiteral("매물자료");
const QString kAll = QStringLiteral("전체자료");
const QString kFound = QStringLiteral("검색자료");

// The file name is appended directly, so RequireFolder has to return the folder with its trailing
// separator.
QString gwuIniPath()
{
    return RequireFolder(GetServerFolder(), QStringLiteral("LOG")) + QStringLiteral("GWUMAIN.INI");
}

} // namespace

// buildLayout has to run before the wiring, because click() looks the buttons up in m_controls.
// setMode comes last: applyMode uses m_fieldBox, m_grid and m_view, which are null until they are
// built.
TFormGWUMain::TFormGWUMain(QWidget *parent) : RecordForm(QStringLiteral("FormGWUMain"), parent)
{
    setObjectName(QStringLiteral("FormGWUMain"));
    setWindowTitle(QStringLiteral("매물등록"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The timer is set up here but not running; startClock() sets it going.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { tick(); });
    buildLayout();
    restorePosition(100, 2, true);

    // The name must be that of a QPushButton entered in m_controls. For another name the lookup or
    // the cast gives null, and connect makes no connection.
    auto click = [this](const char *name, std::function<void()> f) {
        auto *b = qobject_cast<QPushButton *>(m_controls.value(QLatin1String(name)));
        connect(b, &QPushButton::clicked, this, guarded(std::move(f)));
    };
    click("SpeedButtonAdd", [this] { addCommand(); });
    click("SpeedButtonRep", [this] { changeClick(); });
    click("SpeedButtonDel", [this] { deleteCommand(); });
    click("SpeedButtonSeek", [this] { searchCommand(); });
    click("SpeedButtonSMS", [this] { smsClick(); });
    click("SpeedButtonDay", [this] { showWaiting(); });
    click("SpeedButtonALL", [this] { showAll(); });
    click("DateChange", [this] { changeWorkDate(); });
    click("BitBtnSaveOK", [this] { saveCommand(); });
    click("BitBtnSaveCancel", [this] { cancelClick(); });
    click("BitBtnExit", [this] { close(); });
    click("Button80", [this] { pickInto(QStringLiteral("GWU80"), edit("xEdit80")); });
    click("Button11", [this] { pickInto(QStringLiteral("GWU11"), edit("xEdit11")); });
    click("Button10", [this] { pickDate(edit("xEdit10")); });
    click("Button40", [this] { pickDate(edit("xEdit40")); });
    click("Button41", [this] { pickDate(edit("xEdit41")); });
    click("Button40C", [this] { edit("xEdit40")->Clear(); });
    click("Button41C", [this] { edit("xEdit41")->Clear(); });
    setMode(Mode::Browse);
}

TFormGWUMain::~TFormGWUMain()
{
    // The registration is taken back if it still points to this form; another service registered
    // since then stays in place.
    if (detail::listingFormSlot() == this)
        RegisterListingFormService(nullptr);
    // Child widgets are deleted after this body has run, so m_view is still there for closeTables
    // to detach.
    closeTables();
}

// With the table already open this returns at once, which keeps the present model and selection.
// Otherwise any old model is gone before buildGrid sets the grid up on the newly opened table.
void TFormGWUMain::openTables()
{
    if (m_gwu.isOpen())
        return;
    OpenListingTable(m_gwu);
    OpenListingTable(m_seek);
    delete m_model;
    m_model = nullptr;
    buildGrid();
}

// The order counts: the view lets go of the model, the model is deleted, and then the tables it
// read from are closed. With m_recno at 0, needListing and currentKey report no listing until a
// row is selected again. The table holder in the header also comes here before maintenance.
void TFormGWUMain::closeTables()
{
    if (m_view)
        m_view->setDataModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_recno = 0;
    m_gwu.close();
    m_seek.close();
}

// WorkDate has to be set before showHeaderDate cuts it up, and the tables opened before
// showWaiting, since setList throws without a model. The direct call to tick() fills the time
// label at once instead of after the timer's first second.
void TFormGWUMain::firstShow()
{
    WaitCursor wait;
    WorkDate = datetext::DateToText(currentDateTime().date());
    tick();
    showHeaderDate();
    openTables();
    showWaiting();
    // Setting the mode again puts the focus on the filled list. An entry already under way keeps
    // its mode.
    if (isBrowsing())
        setMode(Mode::Browse);
    readAreaCode();
    startClock();
}

// The form object can outlive its window, so both tables are released here. openTables must run
// again before a list can be put up.
void TFormGWUMain::closeEvent(QCloseEvent *event)
{
    RecordForm::closeEvent(event);
    RunAction([this] {
        stopClock();
        writeAreaCode();
        savePosition();
        closeTables();
    });
}

// --- clock and header -----------------------------------------------------

void TFormGWUMain::startClock()
{
    m_clock->start();
}

void TFormGWUMain::stopClock()
{
    m_clock->stop();
}

bool TFormGWUMain::clockRunning() const
{
    return m_clock->isActive();
}

void TFormGWUMain::tick()
{
    qobject_cast<QLabel *>(m_controls.value(QStringLiteral("LabelTimer")))
        ->setText(currentDateTime().time().toString(QStringLiteral("HH:mm:ss")));
}

// WorkDate is cut by position: for 2024-03-15 the four characters from 0 are the year, the two
// from 5 the month and the two from 8 the day. The weekday stays blank when the text does not
// convert to a valid date.
void TFormGWUMain::showHeaderDate()
{
    const QDate d = datetext::DateTextToDate(WorkDate).date();
    auto set = [this](const char *name, const QString &t) {
        qobject_cast<QLabel *>(m_controls.value(QLatin1String(name)))->setText(t);
    };
    set("LabelYY", WorkDate.left(4));
    set("LabelMM", WorkDate.mid(5, 2));
    set("LabelDD", WorkDate.mid(8, 2));
    set("LabelDAY", d.isValid() ? datetext::GetWeekdayName(d) : QString());
}

// Trimming and then padding gives the same text whether or not the INI file kept the leading
// blank: "02" and " 02" both become " 02", while "031" stays as it is.
void TFormGWUMain::readAreaCode()
{
    IniFile ini(gwuIniPath());
    AreaCode = PadLeftWith(ini.readString(kSet, QStringLiteral("DDD"), QStringLiteral(" 02")).trimmed(), 3,
                           QLatin1Char(' '));
}

void TFormGWUMain::writeAreaCode()
{
    IniFile ini(gwuIniPath());
    ini.writeString(kSet, QStringLiteral("DDD"), AreaCode);
}

// --- the list ---------------------------------------------------------------

QString TFormGWUMain::listCaption() const
{
    return m_listBox->title();
}

int TFormGWUMain::listedRows() const
{
    return m_model ? m_model->rowCount() : 0;
}

void TFormGWUMain::setList(const QString &caption, const QByteArray &tag, const gwdb::Condition &filter)
{
    // Thrown before anything is changed, so title and rows still belong together.
    if (!m_model)
        throw UserError(QStringLiteral("매물 자료(GWU.DBF)가 열려 있지 않습니다. 확인 요망"));
    m_listBox->setTitle(caption);
    // Column filters left from the list before could hide rows of the new one.
    m_view->filterModel()->clearFilters();
    // While the rows are exchanged the grid's current row may move; the flag keeps
    // currentRowChanged from displaying such passing rows. m_recno still holds the old selection
    // when this method ends.
    m_ignoreRowChange = true;
    m_model->setOrder(tag);
    if (filter.isEmpty())
        m_model->clearFilter();
    else
        m_model->setFilter(filter);
    m_model->reload();
    m_ignoreRowChange = false;
}

void TFormGWUMain::showWaiting()
{
    // Putting up an ordinary list ends the caller's entry, so a later cancel takes the normal way
    // in cancelClick.
    OpenedForCaller = false;
    setList(kWaiting, QByteArrayLiteral("GWU90"),
            gwdb::Condition::compare("GWU90", gwdb::CompareOp::Equal, QByteArrayLiteral("N")));
    selectRecNo(0);
}

void TFormGWUMain::showAll()
{
    OpenedForCaller = false;
    // The empty condition makes setList drop the filter instead of setting one.
    setList(kAll, QByteArrayLiteral("GWU10"), {});
    selectRecNo(0);
}

// The grid's row of recno as shown (past the column filters); invalid when
// it is not shown.
QModelIndex TFormGWUMain::shownIndexOf(quint32 recno) const
{
    // A listing has three positions: its row in m_model, its row behind the column filter, and its
    // row in rowsModel, which the tree shows. The first two steps are direct lookups. Record
    // number 0 is not looked up at all.
    const int row = recno ? m_model->rowOf(recno) : -1;
    if (row < 0)
        return {};
    const QModelIndex f = m_view->filterModel()->mapFromSource(m_model->index(row, 0));
    if (!f.isValid())
        return {};
    // filterRow leads from a shown row to a filter row and not back, so the shown row is found by
    // trying one after another.
    for (int r = 0; r < m_view->rowsModel()->rowCount(); ++r) {
        const QModelIndex i = m_view->rowsModel()->index(r, 0);
        if (m_view->rowsModel()->filterRow(i) == f.row())
            return i;
    }
    return {};
}

// The listing of a grid row (0: none).
quint32 TFormGWUMain::recnoOfIndex(const QModelIndex &index) const
{
    // The way of shownIndexOf in reverse: shown row, filter row, model row, record number. A row
    // without a filter row behind it counts as no listing.
    const int f = index.isValid() ? m_view->rowsModel()->filterRow(index) : -1;
    if (f < 0)
        return 0;
    return m_model->recnoAt(m_view->filterModel()->mapToSource(m_view->filterModel()->index(f, 0)).row());
}

// Makes the row of recno current (not shown: the first row shown) and shows
// its listing: the current row and the listing on screen are one.
void TFormGWUMain::selectRecNo(quint32 recno)
{
    QTreeView *tree = m_view->tree();
    QModelIndex shown = shownIndexOf(recno);
    // Runs just when recno has no shown row. Rows with a negative filterRow hold no listing and
    // are passed over. In an empty list shown stays invalid, m_recno becomes 0 and displayRecord
    // empties the fields.
    for (int r = 0; !shown.isValid() && r < m_view->rowsModel()->rowCount(); ++r) {
        const QModelIndex i = m_view->rowsModel()->index(r, 0);
        if (m_view->rowsModel()->filterRow(i) >= 0)
            shown = i;
    }
    // Without the flag, moving the current index could display the listing from currentRowChanged
    // as well, before m_recno is set below.
    m_ignoreRowChange = true;
    tree->setCurrentIndex(shown);
    if (shown.isValid())
        tree->scrollTo(shown);
    m_ignoreRowChange = false;
    m_recno = recnoOfIndex(shown);
    // During an entry the fields hold the user's input, which must not be overwritten by the
    // selected listing.
    if (isBrowsing())
        displayRecord();
}

void TFormGWUMain::currentRowChanged()
{
    if (m_ignoreRowChange || !isBrowsing() || !m_model)
        return;
    // No current row (a column filter hid it): no listing on screen.
    m_recno = recnoOfIndex(m_view->tree()->currentIndex());
    displayRecord();
}

// Moves the m_gwu cursor to the current listing as a side effect. The answer is empty when there
// is no current listing or its record cannot be reached.
QString TFormGWUMain::currentKey()
{
    if (!m_recno || !m_gwu.isOpen() || !m_gwu.cursor().go(m_recno))
        return {};
    return cp949::decode(m_gwu.cursor().text("GWU01"));
}

void TFormGWUMain::moveRecord(int delta)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    // The target is held within the list, so stepping does not wrap: with 10 rows, +1 from row 9
    // stays at 9 and -1 from row 0 stays at 0.
    const int row = qBound(0, m_model->rowOf(m_recno) + delta, m_model->rowCount() - 1);
    selectRecNo(m_model->recnoAt(row));
}

// --- modes and fields --------------------------------------------------------

void TFormGWUMain::applyMode(Mode mode)
{
    // Browsing and editing are opposites: either the grid and the commands are enabled, or the
    // fields and the entry buttons. The disabled grid keeps the user from moving the current row
    // while its listing is being changed.
    const bool editing = mode != Mode::Browse;
    m_fieldBox->setTitle(modeCaption(mode));
    m_fieldBox->setEnabled(editing);
    for (QWidget *w : std::as_const(m_entryControls)) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, editing ? QColor(Qt::white) : QColor(223, 234, 250));
        w->setPalette(p);
    }
    for (QWidget *w : std::as_const(m_entryButtons))
        w->setEnabled(editing);
    for (QWidget *w : std::as_const(m_browseButtons))
        w->setEnabled(!editing);
    for (QWidget *w : std::as_const(m_editButtons))
        w->setEnabled(editing);
    m_grid->setEnabled(!editing);
    if (!editing)
        m_view->tree()->setFocus();
}

void TFormGWUMain::displayRecord()
{
    // Without a reachable listing c is null and both readers below give empty text, so the same
    // statements that fill the fields also clear them.
    const bool any = m_recno && m_gwu.isOpen() && m_gwu.cursor().go(m_recno);
    const gwdb::Cursor *c = any ? &m_gwu.cursor() : nullptr;
    auto text = [c](const char *f) { return c ? cp949::decode(c->text(f)) : QString(); };
    auto memoText = [c](const char *f) { return c ? cp949::decode(c->memo(f)) : QString(); };
    for (const char *name : {"xEdit10", "xEdit80", "xEdit11", "xEdit12", "xEdit34", "xEdit34B", "xEdit20",
                             "xEdit40", "xEdit41"}) {
        // The column does not follow from the control's name: xEdit12 shows GWM12, while GWU12 is
        // the memo in Memo12. The table is built once, on the first call.
        static const QHash<QString, const char *> fields = {
            {QStringLiteral("xEdit10"), "GWU10"}, {QStringLiteral("xEdit80"), "GWU80"},
            {QStringLiteral("xEdit11"), "GWU11"}, {QStringLiteral("xEdit12"), "GWM12"},
            {QStringLiteral("xEdit34"), "GWM34"}, {QStringLiteral("xEdit34B"), "GWM34B"},
            {QStringLiteral("xEdit20"), "GWU20"}, {QStringLiteral("xEdit40"), "GWU40"},
            {QStringLiteral("xEdit41"), "GWU41"}};
        edit(name)->SetText(text(fields.value(QLatin1String(name))));
    }
    combo("ComboBox81")->setEditText(text("GWU81"));
    combo("ComboBox30")->setEditText(text("GWU30"));
    combo("ComboBox31")->setEditText(text("GWU31"));
    memo("Memo12")->setPlainText(memoText("GWU12"));
    memo("Memo13")->setPlainText(memoText("GWU13"));
}

void TFormGWUMain::prepareNewEntry()
{
    // The date comes from WorkDate, so a date chosen with changeWorkDate holds for the entries
    // started after it.
    edit("xEdit10")->SetText(WorkDate);
    // A single blank still counts as empty for previewKeyPress, which trims first; Enter in
    // xEdit80 or xEdit11 therefore opens the pick list.
    edit("xEdit80")->SetText(QStringLiteral(" "));
    combo("ComboBox81")->setEditText(QString());
    edit("xEdit11")->SetText(QStringLiteral(" "));
    memo("Memo12")->clear();
    memo("Memo13")->clear();
    edit("xEdit12")->SetText(QStringLiteral("010"));
    edit("xEdit34")->SetText(AreaCode);
    edit("xEdit34B")->SetText(AreaCode);
    combo("ComboBox30")->setEditText(QString());
    combo("ComboBox31")->setEditText(QString());
    edit("xEdit20")->SetText(QStringLiteral(" "));
    edit("xEdit40")->Clear();
    edit("xEdit41")->Clear();
    edit("xEdit11")->setFocus();
    edit("xEdit11")->selectAll();
}

// The clock stopped here is started again by cancelClick when the edit is given up. The cursor
// goes to the end of the memo, so typing adds to the text instead of landing in front of it.
void TFormGWUMain::beginEdit()
{
    stopClock();
    QPlainTextEdit *m = memo("Memo12");
    m->setFocus();
    m->moveCursor(QTextCursor::End);
}

// --- commands ------------------------------------------------------------------

// A listing on screen, read again. One another workstation deleted since
// the list was read is refused in the listing's words.
bool TFormGWUMain::needListing()
{
    // False means there is nothing to act on, and the callers return quietly. On true the cursor
    // stands on the listing, and deleteRecord and smsClick go on to read from it.
    if (m_recno == 0 || !m_gwu.isOpen() || !m_gwu.cursor().go(m_recno))
        return false;
    if (m_gwu.cursor().isDeleted())
        throw UserError(ListingGoneMessage());
    return true;
}

void TFormGWUMain::changeClick()
{
    // needListing moves the cursor, so it is not called while an entry is open.
    if (isBrowsing() && needListing())
        editCommand();
}

void TFormGWUMain::cancelClick()
{
    RunAction([this] {
        if (!isEditing())
            return;
        // Browse mode has to come first: selectRecNo, called through showWaiting, refreshes the
        // fields in that mode alone and would otherwise leave the abandoned entry on screen.
        if (OpenedForCaller) {
            setMode(Mode::Browse);
            showWaiting();
        } else {
            cancelCommand();
        }
        startClock();
    });
}

bool TFormGWUMain::deleteRecord()
{
    if (!needListing())
        return false;
    if (!AskYesNo(ListingDeleteQuestion(m_gwu.cursor())))
        return false;
    stopClock();
    // The destructor starts the clock again on each way out from here, a thrown error included.
    struct Restart {
        TFormGWUMain *f;
        ~Restart() { f->startClock(); }
    } restart{this};
    // The row is noted before the listing leaves the list. Of five rows, deleting row 2 selects
    // the one that moved up to 2, and deleting row 4 selects min(4, 3) = 3, the new last. An
    // emptied list gives -1, which selects nothing.
    const int row = m_model->rowOf(m_recno);
    gwdb::Table &t = m_gwu.table();
    MarkAndDeleteRecord(t, m_recno, t.fieldIndexOrThrow(u"GWU01"));
    m_model->reload();
    const int next = qMin(row, m_model->rowCount() - 1);
    selectRecNo(next >= 0 ? m_model->recnoAt(next) : 0);
    return true;
}

void TFormGWUMain::smsClick()
{
    RunAction([this] {
        if (!isBrowsing() || !needListing() || !checkRight(QStringLiteral("PRT")))
            return;
        const QString mobile = cp949::decode(m_gwu.cursor().text("GWM12"));
        // A number left at the "010" that prepareNewEntry fills in has three characters and is
        // turned away here.
        if (mobile.size() < 5) {
            ShowInfoMessage(QStringLiteral("핸드폰번호 : ") + mobile + QStringLiteral("\r\r")
                            + QStringLiteral("핸드폰 번호가 정확하지 않습니다. 확인요망"));
            return;
        }
        session().holdCidPopup(this);
        stopClock();
        // Undoes both the hold on the popup and the stopped clock, also when the dialog throws. A
        // hold without its release would outlast this command.
        struct Restore {
            TFormGWUMain *f;
            ~Restore()
            {
                f->startClock();
                session().releaseCidPopup(f);
            }
        } restore{this};
        SmsDialogRequest request;
        request.singleMode = true;
        // The name gets the bare digits, while the number is passed on as stored.
        request.directName = KeepDigits(mobile);
        request.directNumber = mobile;
        if (!OpenSmsDialog(request))
            ShowInfoMessage(FunctionNotAvailableMessage());
    });
}

void TFormGWUMain::searchRecord()
{
    stopClock();
    struct Restart {
        TFormGWUMain *f;
        ~Restart() { f->startClock(); }
    } restart{this};
    TFormGWUMainSeek seek(this);
    // The dialog searches on the second table, so its moves leave the cursor behind the grid
    // alone.
    seek.SearchTable = &m_seek;
    if (prompts().execDialog(&seek) != QDialog::Accepted)
        return;
    OpenedForCaller = false;
    seekInList(seek.ResultKey, kFound);
}

// "검색자료": every listing in registration-date order, on the listing with
// this key. A key no listing holds any more leaves the list as it was.
bool TFormGWUMain::seekInList(const QString &key, const QString &caption)
{
    const quint32 recno = FindListing(m_gwu, key);
    if (!recno) {
        ShowInfoMessage(QStringLiteral("찾는 매물자료가 존재하지 않습니다. (삭제된 자료)\r\r매물번호 : ") + key.trimmed());
        return false;
    }
    // The list is put up without a filter, so a found listing whose GWU90 is not "N" is among its
    // rows too.
    setList(caption, QByteArrayLiteral("GWU10"), {});
    selectRecNo(recno);
    return true;
}

// Changes the header and later new entries; fields already filled keep their date. A cancelled
// calendar leaves WorkDate as it was.
void TFormGWUMain::changeWorkDate()
{
    stopClock();
    TxCalendar calendar;
    if (calendar.Execute()) {
        WorkDate = calendar.sDate();
        showHeaderDate();
        m_view->tree()->setFocus();
    }
    startClock();
}

// A cancelled pick leaves the field's text alone. The focus returns to the field in both cases, so
// that entry can go on there.
void TFormGWUMain::pickInto(const QString &key, TxEdit *target)
{
    TxTable picker;
    if (picker.Execute(key))
        target->SetText(picker.Value1);
    target->setFocus();
}

void TFormGWUMain::pickDate(TxEdit *target)
{
    TxCalendar calendar;
    if (calendar.Execute())
        target->SetText(calendar.sDate());
    target->setFocus();
}

// --- keys ------------------------------------------------------------------------

bool TFormGWUMain::previewKeyPress(QKeyEvent *event)
{
    // Plain Enter during an entry opens the calendar or pick list of an empty field. In a filled
    // one the answer is false and the key goes its usual way.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !isEditing() || event->modifiers() != Qt::NoModifier)
        return false;
    QWidget *target = keyTarget();
    for (const char *name : {"xEdit10", "xEdit40", "xEdit41"}) {
        if (target == edit(name) && IsBlankDate(edit(name)->Text())) {
            RunAction([this, name] { PickDateForEdit(edit(name)); });
            return true;
        }
    }
    for (const auto &[name, key] : {std::pair{"xEdit80", "GWU80"}, std::pair{"xEdit11", "GWU11"}}) {
        if (target == edit(name) && edit(name)->Text().trimmed().isEmpty()) {
            RunAction([this, name, key] { pickInto(QLatin1String(key), edit(name)); });
            return true;
        }
    }
    for (const char *name : {"ComboBox81", "ComboBox30", "ComboBox31"}) {
        // An editable combo box has a line edit of its own inside, so the key may arrive at that
        // child; its parent is then compared.
        if (target && (target == combo(name) || target->parentWidget() == combo(name))) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

// Takes the keys this form treats differently and leaves the rest to RecordForm. F3 goes through
// changeClick, which checks the listing first, and F8 is swallowed in both modes. Escape is taken
// while editing, so that cancelClick handles a caller's entry and restarts the clock.
bool TFormGWUMain::previewKeyRelease(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_F2:
        if (isEditing())
            return true;   // no save-and-continue on this form
        break;
    case Qt::Key_F3:
        if (isBrowsing())
            RunAction([this] { changeClick(); });
        return true;
    case Qt::Key_F8:
        return true;
    case Qt::Key_Escape:
        if (isEditing()) {
            cancelClick();
            return true;
        }
        break;
    default:
        break;
    }
    return RecordForm::previewKeyRelease(event);
}

// Entering a phone selects what follows the area code.
bool TFormGWUMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The field may set its own selection while it handles the focus event; the zero timer
        // selects after that. In "031-123-4567" the selection starts at position 4 and takes in
        // the last 8 characters. With e as context, the call is dropped if the field is deleted
        // first.
        if (auto *e = qobject_cast<TxEdit *>(watched))
            QTimer::singleShot(0, e, [e] { e->setSelection(4, e->text().size() - 4); });
    }
    return RecordForm::eventFilter(watched, event);
}

// --- the process's instance ---------------------------------------------------------

TFormGWUMain *FormGWUMain()
{
    // The QPointer turns null when the form is destroyed, so the next call makes a new one instead
    // of returning a dead pointer.
    static QPointer<TFormGWUMain> form;
    if (!form)
        form = new TFormGWUMain;
    return form;
}

void RegisterListingForm()
{
    RegisterListingFormService(FormGWUMain());
}

} // namespace gw
