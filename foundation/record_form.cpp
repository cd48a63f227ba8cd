/*
 * Takes a record window through browsing, adding and editing, and saves an edit without losing
 * what another workstation stored meanwhile. Commands run inside RunAction and call the hooks of
 * the concrete form, such as displayRecord and writeEntry. An edit starts from the stored record:
 * m_edited holds the guard's note of it, m_shown its bytes and the control values. setMode clears
 * both, so they are filled after the mode change. When a save meets a foreign change, saveCommand
 * merges it on the screen, moves the guard's base to the stored record and writes again.
 */
#include "foundation/record_form.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "engine/cursor.h"
#include "engine/table.h"
#include "data/guarded_edit_texts.h"
#include "foundation/entry_values.h"
#include "foundation/guard_question.h"
#include "foundation/users.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>

namespace gw {

namespace {

// One checker is shared by all forms. As a local static it is built at first use, so
// setRightChecker does not depend on the start-up order of other files.
RecordForm::RightChecker &rightCheckerSlot()
{
    static RecordForm::RightChecker checker;
    return checker;
}

// Hands the focus-out of the watched fields to the form.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject *parent, std::function<void(QWidget *, QFocusEvent *)> lost)
        : QObject(parent), m_lost(std::move(lost))
    {
    }
    // Returns false so that the field still handles its own focus-out after the form has been
    // told.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && watched->isWidgetType())
            m_lost(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event));
        return false;
    }

private:
    std::function<void(QWidget *, QFocusEvent *)> m_lost;
};

} // namespace

RecordForm::RecordForm(const QString &positionName, QWidget *parent)
    : QWidget(parent), m_positionName(positionName), m_modeLabel(new QLabel(this))
{
    m_leaveWatcher = new FocusOutWatcher(this, [this](QWidget *field, QFocusEvent *e) { fieldFocusLost(field, e); });
    m_modeLabel->setObjectName(QStringLiteral("LabelMain"));
    m_modeLabel->setText(modeCaption(Mode::Browse));
    enableKeyPreview(this);
}

RecordForm::~RecordForm()
{
    session().releaseCidPopup(this);
}

QString RecordForm::modeCaption(Mode mode)
{
    switch (mode) {
    case Mode::Add:
        return QStringLiteral("자료입력");
    case Mode::Edit:
        return QStringLiteral("자료수정");
    case Mode::Browse:
        break;
    }
    return QStringLiteral("자료조회");
}

QString RecordForm::deletedMarker()
{
    return QStringLiteral("<삭제자료>");
}

void RecordForm::setRightChecker(RightChecker checker)
{
    rightCheckerSlot() = std::move(checker);
}

bool RecordForm::checkRight(const QString &code)
{
    // An installed checker replaces CheckUserRight altogether; an empty one brings the built-in
    // check back.
    if (const RightChecker &checker = rightCheckerSlot())
        return checker(code);
    return CheckUserRight(code, true);
}

void RecordForm::MarkAndDeleteRecord(gwdb::Table &table, quint32 recno, int codeField)
{
    table.editRecord(recno, [&] {
        // The marker overwrites the code itself, so a deleted record no longer carries its old
        // code.
        table.setText(codeField, cp949::encode(deletedMarker()));
        table.markDeleted();   // one write: the marker and the delete mark together
    });
}

void RecordForm::restorePosition(int defaultTop, int defaultLeft, bool defaultWidth)
{
    RestoreFormPosition(this, m_positionName, defaultTop, defaultLeft, defaultWidth);
}

void RecordForm::savePosition()
{
    SaveFormPosition(this, m_positionName);
}

void RecordForm::showModeLook(Mode mode, const QList<QWidget *> &entryControls,
                              const QList<QWidget *> &browseButtons,
                              const QList<QWidget *> &editButtons)
{
    const bool editing = mode != Mode::Browse;
    // name() gives the colour as "#rrggbb", so black text ends up as "color: #000000" in the
    // browse style.
    const QString text = palette().color(QPalette::Active, QPalette::WindowText).name();
    const QString colour = editing ? QStringLiteral("background: white")
                                   : QStringLiteral("background: rgb(223, 234, 250); color: %1").arg(text);
    for (QWidget *w : entryControls)
        w->setStyleSheet(colour);
    for (QWidget *w : browseButtons)
        w->setEnabled(!editing);
    for (QWidget *w : editButtons)
        w->setEnabled(editing);
}

void RecordForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from minimised (spontaneous) or a show of a window that is
    // already open keeps the window as it is.
    if (event->spontaneous() || std::exchange(m_opened, true))
        return;
    RunAction([this] { firstShow(); });
}

bool RecordForm::event(QEvent *event)
{
    // The base class runs first because it calls closeEvent, and only then is it known whether the
    // close was accepted. Clearing m_opened makes the next show run firstShow again; a refused
    // close leaves it set.
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Close && event->isAccepted())
        m_opened = false;
    return result;
}

// Registers the work to run when the focus leaves a field; a second call for the same field
// replaces the first. With queued set, the work waits until the event loop comes round, otherwise
// it runs inside the focus-out event. The work receives false when the field was left and true
// when a save completes it with the focus still there.
void RecordForm::onFieldLeft(QWidget *field, FieldLeftWork work, bool queued)
{
    m_leaveWork.insert(field, std::move(work));
    field->setProperty("gwLeaveQueued", queued);
    field->installEventFilter(m_leaveWatcher);
    // The watcher, the form's first child, goes before the fields when the
    // form is destroyed.
    connect(field, &QObject::destroyed, m_leaveWatcher, [this, field] { m_leaveWork.remove(field); });
}

bool RecordForm::mayRunLeaveWork() const
{
    if (!isEditing())
        return false;
    // A modal dialog stands over the window: its event loop is no place for
    // the entry's work.
    QWidget *modal = QApplication::activeModalWidget();
    // The form's own window may itself be the modal one, and then the work is allowed.
    return !modal || modal == window();
}

void RecordForm::fieldFocusLost(QWidget *field, QFocusEvent *event)
{
    // The window lost the keyboard (a dialog or another window came up):
    // the field was not left and keeps the focus when the window returns.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!mayRunLeaveWork())
        return;
    const auto found = m_leaveWork.constFind(field);
    if (found == m_leaveWork.constEnd())
        return;
    // A copy, because the work may change m_leaveWork, for instance by destroying the field, and
    // the stored function would then vanish while it runs.
    FieldLeftWork work = found.value();
    if (!field->property("gwLeaveQueued").toBool()) {
        RunAction([&] { work(false); });
        return;
    }
    // setMode raises m_entry, so queued work can tell whether its entry is still the current one.
    // A field left in entry 5 and cancelled before the queue runs finds m_entry at 6 and does
    // nothing. The QPointer covers a field destroyed in between.
    const quint64 entry = m_entry;
    QPointer<QWidget> alive(field);
    QMetaObject::invokeMethod(
        this,
        [this, work, entry, alive] {
            if (alive && entry == m_entry && mayRunLeaveWork())
                RunAction([&] { work(false); });
        },
        Qt::QueuedConnection);
}

// A save by function key does not move the focus, so the leave work of the current field has not
// run yet. This runs it before the entry is written. True also means there was nothing to do;
// false stops the save.
bool RecordForm::completeFocusedField()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused->window() != window() || !isEditing())
        return true;
    // The field's own checks first (a date that is no day, a mobile too long).
    if (!checkFocusedField())
        return false;
    const auto found = m_leaveWork.constFind(focused);
    if (found == m_leaveWork.constEnd())
        return true;
    const FieldLeftWork work = found.value();
    return RunAction([&] { work(true); });
}

void RecordForm::setMode(Mode mode)
{
    // Counts every call, also one from Add to Add, so work queued by the previous entry is
    // dropped.
    ++m_entry;
    m_mode = mode;
    // Both notes belong to the entry that just ended. Anything that still needs them, such as the
    // record number, must be copied before this call.
    m_edited = {};
    m_shown = {};
    m_modeLabel->setText(modeCaption(mode));
    if (mode == Mode::Browse)
        session().releaseCidPopup(this);
    else
        session().holdCidPopup(this);
    applyMode(mode);
}

bool RecordForm::addCommand()
{
    return RunAction([this] {
        if (!tablesOpen())
            throw UserError(QStringLiteral("자료 테이블이 열려 있지 않아 자료를 입력할 수 없습니다.\r\r"
                                           "데이타베이스 서버 설정을 확인하십시오."));
        if (!checkRight(addRight()))
            return;
        // The mode is set first, so prepareNewEntry fills the controls of an entry already counted
        // as adding.
        setMode(Mode::Add);
        prepareNewEntry();
    });
}

bool RecordForm::editCommand()
{
    return RunAction([this] {
        if (!isBrowsing() || !checkRight(editRight()))
            return;
        // Kept in a local, since setMode clears m_edited. If the record is gone this throws before
        // the mode changes, and the form stays in browsing.
        const EditNote note = showStoredRecord();
        setMode(Mode::Edit);
        m_edited = note;
        // Taken before beginEdit, so a value that beginEdit alters counts as changed by this edit.
        if (const gwdb::Cursor *c = editedRecord().cursor; c && note.guard.isSet())
            noteShown(c->record());
        beginEdit();
    });
}

bool RecordForm::deleteCommand()
{
    return RunAction([this] {
        if (!isBrowsing() || !checkRight(deleteRight()))
            return;
        if (deleteRecord())
            displayRecord();
    });
}

bool RecordForm::saveCommand()
{
    return RunAction([this] {
        if (!isEditing())
            return;
        // The mode is tested again because the field's work may itself have ended the entry.
        if (!completeFocusedField() || !isEditing())
            return;
        // Another workstation's change is merged and saved again without a
        // question; one that lands again while this save merges is merged
        // again, a few times at most before the user is asked.
        QString oldCode;
        QString newCode;
        // At most three writes are tried: a foreign change met with merges at 0 or 1 is merged and
        // written again, and at 2 it is merged and the user is asked. A value changed on both
        // sides asks at once.
        for (int merges = 0;; ++merges) {
            try {
                if (!writeEntry(false))
                    return;
                break;
            } catch (const RecordChangedElsewhere &changed) {
                // An entry being added, or an edit without a guard, has no base to merge against,
                // so the exception goes on to RunAction.
                EditNote *note = mode() == Mode::Edit ? editNote() : nullptr;
                if (!note)
                    throw;
                if (const auto codes = rekeyed(*note, changed)) {
                    // The first old code and the last new one are kept: a record re-keyed from A
                    // to B and then from B to C during this save is reported as A to C.
                    if (oldCode.isEmpty())
                        oldCode = codes->first;
                    newCode = codes->second;
                }
                bool ask = false;
                const QStringList both = mergeOnScreen(*note, changed, ask);
                if (ask || merges == 2) {
                    askAboutBothChanged(*note, both);
                    return;
                }
            }
        }
        // Reached only after writeEntry returned true; until then the mode and its notes must
        // stay, because a repeated write needs them.
        setMode(Mode::Browse);
        displayRecord();
        if (!newCode.isEmpty())
            ShowInfoMessage(guardtext::SavedUnderNewCode(oldCode.trimmed(), newCode.trimmed()));
    });
}

RecordForm::EditNote RecordForm::showStoredRecord()
{
    // Without a cursor or a record number the empty note is returned, and the edit then goes on
    // without a guard.
    const EditedRecord edited = editedRecord();
    if (!edited.cursor || edited.recno == 0)
        return {};
    // What is shown may be older than what is stored (the form shows what
    // it read when it moved there): the edit begins from the stored record,
    // shown as it is now.
    gwdb::Cursor &c = *edited.cursor;
    c.go(edited.recno);
    displayRecord();
    // displayRecord may move the cursor, so it is brought back before the record is judged and
    // noted.
    if (c.recno() != edited.recno)
        c.go(edited.recno);
    // Nothing is typed yet: the message says what happened only.
    if (c.recno() == 0 || c.record().isEmpty())
        throw UserError(RecordGoneElsewhere::happened(GoneReason::Replaced));
    if (c.isDeleted())
        throw UserError(RecordGoneElsewhere::happened(deletedReason(c.table(), c.record())));
    // The code is noted as a value like the others: a record another
    // workstation re-keyed is still this record (see saveCommand).
    EditNote note;
    note.guard.begin(c.table(), edited.recno, c.record(), -1, GuardedEdit::everyField(c.table(), derivedFields()));
    note.table = &c.table();
    // With -1 the form has no key field, and rekeyed never reports a new code.
    note.keyField = edited.keyField ? c.table().fieldIndex(QString::fromLatin1(edited.keyField)) : -1;
    return note;
}

RecordForm::EditNote *RecordForm::editNote()
{
    return m_edited.guard.isSet() && m_edited.table ? &m_edited : nullptr;
}

void RecordForm::showStored(quint32 recno)
{
    const EditedRecord edited = editedRecord();
    if (edited.cursor)
        edited.cursor->go(recno);
    displayRecord();
    if (edited.cursor && edited.cursor->recno() != recno)
        edited.cursor->go(recno);
}

// Lets displayRecord show bytes that are not stored, by lending them to the cursor for one
// display. The image is cleared on both ways out, because a cursor still holding it would pass it
// off as the record. False means the form has no cursor to show it with.
bool RecordForm::showImage(quint32 recno, const QByteArray &image)
{
    gwdb::Cursor *c = editedRecord().cursor;
    if (!c)
        return false;
    c->showImage(recno, image);
    try {
        showStored(recno);
    } catch (...) {
        c->clearShownImage();
        throw;
    }
    c->clearShownImage();
    return true;
}

QStringList RecordForm::mergeOnScreen(EditNote &note, const RecordChangedElsewhere &changed, bool &ask)
{
    const GuardOutcome *outcome = changed.outcome();
    const quint32 recno = note.guard.recno();
    QStringList named;
    if (!outcome || !showImage(recno, outcome->stored)) {
        // Nothing to merge with: the stored record becomes the base, the
        // entry stays, and the user is asked.
        QByteArray stored;
        // An unreadable record gives an empty base, and the user is still asked.
        if (!note.table->readRecord(recno, stored))
            stored.clear();
        GuardOutcome read;
        read.stored = stored;
        note.guard.rebase(read);
        ask = true;
        return named;
    }
    // Each value changed on both sides is named by the controls that show
    // it: the stored record, then the same with this edit's value, shown.
    const EntryValues storedShown = EntryValues::Take(this);
    for (const GuardedValue &v : outcome->both) {
        // One value at a time is put into a fresh copy of the stored record. For a span at offset
        // 20 of width 4, bytes 20 to 23 come from this edit and the rest stays as stored, so any
        // control that now differs shows exactly that value.
        QByteArray one = outcome->stored;
        for (const auto &[offset, width] : v.spans)
            one.replace(offset, width, outcome->mine.mid(offset, width));
        showImage(recno, one);
        if (!storedShown.anyChanged())
            continue;   // no control shows it: it follows from others
        ask = true;
        for (const QString &caption : storedShown.changedCaptions())
            if (!named.contains(caption))
                named.append(caption);
    }
    showImage(recno, outcome->merged());
    // Must come after the merged record is on the screen, since it reads the controls, and before
    // ownOffsets is filled, since it empties m_shown.
    noteShown(outcome->merged());
    for (const QList<GuardedValue> *list : {&outcome->written, &outcome->both})
        for (const GuardedValue &v : *list)
            for (const auto &[offset, width] : v.spans)
                m_shown.ownOffsets.insert(offset);
    // From here the guard compares with the record as the other workstation left it. Without this
    // the next write would meet the same change again.
    note.guard.rebase(*outcome);
    return named;
}

void RecordForm::askAboutBothChanged(EditNote &note, const QStringList &both)
{
    // Copied now because note lies in m_edited, which setMode clears before showStored needs the
    // number.
    const quint32 recno = note.guard.recno();
    if (!AskAfterMerge(both))
        return;   // the merged entry stays, the stored record noted
    setMode(Mode::Browse);
    showStored(recno);
}

// Gives the old and new code when the other workstation changed the key field, and nothing
// otherwise. Both are cut from the record at the full field width, so the caller trims them.
std::optional<std::pair<QString, QString>> RecordForm::rekeyed(const EditNote &note,
                                                               const RecordChangedElsewhere &changed)
{
    const GuardOutcome *o = changed.outcome();
    if (!o || note.keyField < 0 || !note.table)
        return std::nullopt;
    const gwdb::Field &f = note.table->field(note.keyField);
    for (const GuardedValue &v : o->theirs)
        if (v.fields.contains(note.keyField))
            return std::pair{cp949::decode(o->base.mid(f.offset, f.width)),
                             cp949::decode(o->stored.mid(f.offset, f.width))};
    return std::nullopt;
}

void RecordForm::guardedWrite(gwdb::Table &table, const std::function<void()> &set,
                              const std::function<void(const GuardOutcome &)> &derive) const
{
    GuardedEdit::Options options;
    options.policy = GuardPolicy::Ask;
    options.mergeFirst = true;
    options.deletedReason = [this](const gwdb::Table &t, const QByteArray &stored) { return deletedReason(t, stored); };
    options.derive = derive;
    // Needs the guard noted by editCommand, so it has to run before the mode changes. A foreign
    // change raised here is what the loop in saveCommand catches and merges.
    RaiseUnwritten(m_edited.guard.write(table, set, options));
}

void RecordForm::noteShown(const QByteArray &image)
{
    m_shown = {};
    // An empty image leaves nothing noted, and shownUntouched then answers false for every field.
    if (image.isEmpty())
        return;
    m_shown.image = image;
    m_shown.values = EntryValues::Take(this);
}

// No result and an empty list mean different things. No result says the field is unlisted or a
// control is missing, and it is written as the form makes it. An empty list says that no control
// shows the field, which shownUntouched takes as untouched.
std::optional<QList<const QWidget *>> RecordForm::controlsNamed(const QHash<QString, QStringList> &shownBy,
                                                                const QString &field) const
{
    const auto names = shownBy.constFind(field);
    if (names == shownBy.cend())
        return std::nullopt;
    QList<const QWidget *> controls;
    for (const QString &name : *names) {
        const QWidget *w = findChild<QWidget *>(name);
        if (!w)
            return std::nullopt;   // not on this window: written as the form makes it
        controls << w;
    }
    return controls;
}

bool RecordForm::shownUntouched(const QString &field) const
{
    if (m_shown.image.isEmpty() || mode() != Mode::Edit || derivedFields().contains(field))
        return false;
    const auto controls = controlsOf(field);
    return controls && std::none_of(controls->cbegin(), controls->cend(),
                                     [this](const QWidget *w) { return m_shown.values.changed(w); });
}

// Returns the index of a field the form still has to write, or -1 when nothing is left to do for
// it.
int RecordForm::unlessAsShown(gwdb::Table &table, const QString &field) const
{
    const int i = table.fieldIndexOrThrow(field);
    if (!shownUntouched(field) || m_shown.image.size() != table.record().size())
        return i;
    const gwdb::Field &f = table.field(i);
    const QByteArray shown = m_shown.image.mid(f.offset, f.width);
    if (f.type != 'M') {
        // The bytes are put back as they were shown, because a value read from a control and
        // encoded again need not give the same ones.
        table.setRaw(i, shown);
        return -1;
    }
    // A memo shown as stored keeps the stored pointer (no block written);
    // one a merged entry shows as this edit changed it is written again.
    return m_shown.ownOffsets.contains(f.offset) ? i : -1;
}

// Fills the record with the bytes the edit began from, except for memo fields, whose bytes point
// to a block and are left alone. An image of another length does not fit this table and is
// ignored.
void RecordForm::startFromShown(gwdb::Table &table) const
{
    if (m_shown.image.isEmpty() || m_shown.image.size() != table.record().size())
        return;
    for (int i = 0; i < table.fieldCount(); ++i) {
        const gwdb::Field &f = table.field(i);
        if (f.type != 'M')
            table.setRaw(i, m_shown.image.mid(f.offset, f.width));
    }
}

void RecordForm::writeOwnChange(gwdb::Table &table, quint32 recno, const std::function<void()> &change)
{
    // Only the record the guard was begun on takes this way; any other record, or an entry without
    // a guard, gets a plain edit.
    if (m_edited.guard.isSet() && recno == m_edited.guard.recno())
        RaiseUnwritten(m_edited.guard.writeOwnChange(table, change));
    else
        table.editRecord(recno, change);
}

bool RecordForm::saveAndContinueCommand()
{
    return RunAction([this] {
        if (!isAdding())
            return;
        if (!completeFocusedField() || !isAdding())
            return;
        if (!writeEntry(true))
            return;
        // The right to add is asked again for each further entry. Without it the saved record is
        // shown in browsing.
        if (!checkRight(addRight())) {
            setMode(Mode::Browse);
            displayRecord();
            return;
        }
        // Setting Add again starts a new entry: the count goes up and the notes are emptied before
        // the next one is prepared.
        setMode(Mode::Add);
        prepareNewEntry();
    });
}

bool RecordForm::cancelCommand()
{
    // Leaving without saving checks nothing the entry holds.
    abandonFocusedField();
    return RunAction([this] {
        // If this throws, setMode is not reached and the form stays in its entry, which is why
        // closeEvent releases the popup itself.
        displayRecord();
        setMode(Mode::Browse);
    });
}

void RecordForm::closeEvent(QCloseEvent *event)
{
    if (isEditing())
        cancelCommand();
    // Whatever the cancel did, a closed form holds nothing.
    session().releaseCidPopup(this);
    QWidget::closeEvent(event);
}

bool RecordForm::searchCommand()
{
    return RunAction([this] {
        if (isBrowsing())
            searchRecord();
    });
}

bool RecordForm::listCommand()
{
    return RunAction([this] {
        if (isBrowsing())
            listRecords();
    });
}

bool RecordForm::memoCommand()
{
    return RunAction([this] {
        if (isBrowsing())
            editMemo();
    });
}

// PageUp passes -1 and PageDown 1; during an entry nothing moves.
bool RecordForm::moveCommand(int delta)
{
    return RunAction([this, delta] {
        if (isBrowsing())
            moveRecord(delta);
    });
}

bool RecordForm::previewKeyRelease(QKeyEvent *event)
{
    const int key = event->key();
    // Combinations with Alt or Ctrl are left to others; Shift makes no difference.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    bool handled = true;
    // The mode is looked at once per key, so one Escape does one thing: during an entry it
    // cancels, and only the next one closes the form.
    if (isEditing()) {
        switch (key) {
        case Qt::Key_F12:
            saveCommand();
            break;
        case Qt::Key_F2:
            // While a record is being edited F2 does nothing, yet it counts as handled.
            if (isAdding())
                saveAndContinueCommand();
            break;
        case Qt::Key_Escape:
            cancelCommand();
            break;
        default:
            handled = false;
        }
    } else {
        switch (key) {
        case Qt::Key_F2:
            addCommand();
            break;
        case Qt::Key_F3:
            editCommand();
            break;
        case Qt::Key_F4:
            deleteCommand();
            break;
        case Qt::Key_F5:
            searchCommand();
            break;
        case Qt::Key_F7:
            listCommand();
            break;
        case Qt::Key_F8:
            memoCommand();
            break;
        case Qt::Key_PageUp:
            moveCommand(-1);
            break;
        case Qt::Key_PageDown:
            moveCommand(1);
            break;
        case Qt::Key_Escape:
            RunAction([this] { closeForm(); });
            break;
        default:
            handled = false;
        }
    }
    return handled;
}

} // namespace gw
