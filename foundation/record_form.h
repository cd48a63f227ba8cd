#pragma once
// RecordForm: the base of every record form (customer, staff, consultation,
// reservation, listing, ledger). One record at a time, browsed in an order,
// added, edited and deleted in place.
//
// Modes: browse "자료조회", add "자료입력", edit "자료수정", shown in the
// caption label `LabelMain`; entering add or edit takes this form's hold of
// the caller-ID pop-up (Session::holdCidPopup), returning to browse or
// closing the form releases it. Closing while adding or editing leaves that
// mode as Esc does (the entry is discarded) before the form's own close.
//
// Shared keys (handled on key release, each inside the action handler; the
// form previews them, so they work from every field):
//   browsing: F2 add, F3 edit, F4 delete, F5 search, F7 list, F8 memo,
//             PgUp / PgDn one record back / forth, Esc closes the window as
//             its close does (position, settings and tables included);
//   editing:  F12 save, F2 save and continue (adding only), Esc cancels.
// Every command checks its right first (ADD, REP, DEL) and stops after the
// refusal message.
//
// A form supplies its fields and rules by overriding the hooks below; the
// base owns the mode, the keys, the rights, the position memory and the
// delete-with-marker step (MarkAndDeleteRecord).
//
// Opening: firstShow() does a window's opening work (tables, settings, the
// first record) when it is shown for the first time since it was made or
// last closed. A window restored from minimised gets a spontaneous show:
// that never re-initialises it, never changes its mode and never moves its
// current record, so an entry in progress survives a minimise.
//
// Other workstations: no lock is held while a user types. When an edit
// begins (F3) the form names the record it changes (editedRecord); the base
// reads it again, shows it as stored and notes it for the guarded edit
// (data/guarded_edit.h). The form's edit write runs its field settings
// through guardedWrite, which takes the record lock itself;
// what is compared is what is stored, value by value, never the controls:
// - a value changed only here is written; one changed only elsewhere is
//   kept. When another workstation changed anything, nothing is written at
//   first: the stored record with this edit's values in it is shown (the
//   merged entry) and saved again through the form's own save code, so that
//   what follows from the values (phone keys, search texts) comes out of
//   the merged record. No question is asked: nothing either side did is
//   lost.
// - a value changed on both sides to different values writes nothing; the
//   question names it by the caption of the control that shows it (a value
//   no control shows follows from others and is made again by the save);
//   yes shows the stored record (the entry is dropped), no keeps the merged
//   entry on screen and the next save writes this edit's values knowingly.
// A record whose code another workstation changed meanwhile is the same
// record: the code is a value changed elsewhere, the entry is saved under
// the new code and the user is told. A record deleted or gone meanwhile
// refuses the save with a message that says which, and the entry stays
// until Esc.
// Writes of the form's own into the record during the edit (a counter
// button) go through writeOwnChange: a change of the stored value under
// the lock, taken into the note, so the save never writes it back unless
// it was typed.
//
// Leaving a field: a form registers a field's exit work with onFieldLeft.
// It runs when the focus moves from the field to another control of the
// window while adding or editing; never when the window only lost the
// keyboard (a dialog opened over it, another window activated), never
// inside a modal dialog, and never for an entry other than the one the
// field was left in. F12 (and F2 while adding) first completes the focused
// field as leaving it would (the edit's own checks included), then saves.

#include "data/guarded_edit.h"
#include "foundation/entry_values.h"
#include "foundation/key_preview.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

#include <algorithm>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QFocusEvent;

namespace gwdb {
class Cursor;
class Table;
} // namespace gwdb

namespace gw {

class RecordForm : public QWidget, public KeyPreview {
    Q_OBJECT
public:
    enum class Mode { Browse, Add, Edit };

    // positionName: the section of QNPOSITION.INI the window's place is
    // kept under (usually the form's objectName).
    explicit RecordForm(const QString &positionName, QWidget *parent = nullptr);
    ~RecordForm() override;

    static QString modeCaption(Mode mode);
    Mode mode() const { return m_mode; }
    bool isBrowsing() const { return m_mode == Mode::Browse; }
    bool isAdding() const { return m_mode == Mode::Add; }
    bool isEditing() const { return m_mode != Mode::Browse; }
    QLabel *modeLabel() const { return m_modeLabel; }

    // Whether the form's tables are open; a form whose tables could not be
    // opened refuses F2 (there is nothing to enter into).
    virtual bool tablesOpen() const { return true; }

    // The commands behind the keys and buttons; each runs inside the action
    // handler and returns whether it ran to its end.
    bool addCommand();
    bool editCommand();
    bool deleteCommand();
    bool saveCommand();
    bool saveAndContinueCommand();
    bool cancelCommand();
    bool searchCommand();
    bool listCommand();
    bool memoCommand();
    bool moveCommand(int delta);

    // The rights check every command uses: true when the code is granted; a
    // refusal has shown its message. The default is CheckUserRight; a
    // checker may be installed in its place (tests, special forms).
    using RightChecker = std::function<bool(const QString &code)>;
    static void setRightChecker(RightChecker checker);
    static bool checkRight(const QString &code);

    // Deletes the current record of `table` in one step under its lock:
    // the code field is overwritten with the marker "<삭제자료>" and the
    // record marked deleted, both in one write, then unlocked. Raises the engine's lock
    // error when the lock cannot be had (nothing is changed then).
    static void MarkAndDeleteRecord(gwdb::Table &table, quint32 recno, int codeField);
    static QString deletedMarker();

    // Window position memory (QNPOSITION.INI under positionName).
    void restorePosition(int defaultTop, int defaultLeft, bool defaultWidth);
    void savePosition();

protected:
    // Switches the mode: caption, pop-up hold, then applyMode().
    void setMode(Mode mode);
    // The opening work of the window (see above); runs inside the action
    // handler.
    virtual void firstShow() {}
    // Registers the exit work of an entry field. forSave is true when F12
    // completes the focused field before the save: work that would leave
    // the entry (a jump to another record) is then left to the save's own
    // checks. Queued work runs after the focus has settled.
    using FieldLeftWork = std::function<void(bool forSave)>;
    void onFieldLeft(QWidget *field, FieldLeftWork work, bool queued = false);
    // Runs the exit work of the focused field as F12 does; false only when
    // that work was stopped by an error (its message has been shown).
    bool completeFocusedField();
    // Hooks. applyMode enables and paints the controls for the mode.
    virtual void applyMode(Mode mode) = 0;
    // The card forms' look of a mode: the entry controls white while adding
    // or changing and pale blue while browsing (their text kept in the
    // window-text colour, which a disabled panel would grey out); the browse
    // buttons enabled only while browsing, the edit buttons only while not.
    void showModeLook(Mode mode, const QList<QWidget *> &entryControls,
                      const QList<QWidget *> &browseButtons, const QList<QWidget *> &editButtons);
    // Fills the controls for a new record (after the mode became Add).
    virtual void prepareNewEntry() = 0;
    // After the mode became Edit: focus the first field.
    virtual void beginEdit() {}
    // Writes the controls into the table. False keeps the form editing
    // (e.g. the user declined a question).
    virtual bool writeEntry(bool continuing) = 0;
    // Puts the current record into the controls.
    virtual void displayRecord() = 0;
    // Delete: ask, then delete. False when the user declined.
    virtual bool deleteRecord() = 0;
    virtual void moveRecord(int delta) = 0;
    virtual void searchRecord() {}
    virtual void listRecords() {}
    virtual void editMemo() {}
    // Esc while browsing.
    virtual void closeForm() { close(); }

    // The record an edit changes: the cursor the form shows it from, the
    // record number and the name of its key field (null: none). A null
    // cursor or record number 0: nothing to guard. displayRecord must leave the
    // cursor on that record holding the image it showed.
    struct EditedRecord {
        gwdb::Cursor *cursor = nullptr;
        quint32 recno = 0;
        const char *keyField = nullptr;
    };
    virtual EditedRecord editedRecord() { return {}; }
    // What became of the edited record found deleted (its stored image):
    // a form whose records also leave by a move says so.
    virtual GoneReason deletedReason(const gwdb::Table &, const QByteArray &) const { return GoneReason::Deleted; }
    // The record the edit in progress began from (0: none noted).
    quint32 editedRecNo() const { return m_edited.guard.recno(); }
    // The guarded write of the edited record (it takes the record's lock
    // itself), set setting the form's fields (see above); derive computes
    // what follows from other fields from the record as it stands after the
    // merge. Throws RecordGoneElsewhere, or RecordChangedElsewhere for the
    // save to merge or ask; GuardMisuse when no edit was noted.
    void guardedWrite(gwdb::Table &table, const std::function<void()> &set,
                      const std::function<void(const GuardOutcome &)> &derive = {}) const;
    // The fields of the edited record that follow from others (never
    // compared; derive makes them again).
    virtual QStringList derivedFields() const { return {}; }
    // A write of the form's own into a record while it is being edited, as
    // Table::editRecord(recno, change) does it; what change sets is kept in
    // the edit's note of the record.
    void writeOwnChange(gwdb::Table &table, quint32 recno, const std::function<void()> &change);

    // What the window showed of the record being changed. It is noted when
    // the edit begins and after a merged entry is shown: the record's image
    // and the values of the entry controls. A field whose controls still
    // show what they showed is written back as shown, bytes and all, never
    // in the form's own form of it: a text with leading blanks, a drop-down
    // value not in its list, a phone or a code in another form stay as
    // another program stored them, and are never taken for a change.
    // The controls that show a field: nullopt for a field the form always
    // writes as it makes it; an empty list for one no control shows (always
    // written as shown). A field that follows from a value (a phone's search
    // key) may name the controls of that value.
    virtual std::optional<QList<const QWidget *>> controlsOf(const QString &field) const
    {
        Q_UNUSED(field);
        return std::nullopt;
    }
    // controlsOf from a form's table of fields and the object names of the
    // controls (below the window) that show each; nullopt for a field the
    // table does not name or whose control is not on the window.
    std::optional<QList<const QWidget *>> controlsNamed(const QHash<QString, QStringList> &shownBy,
                                                        const QString &field) const;
    // Whether the field is written as shown (see above): never while adding,
    // nor for a field that follows from others (derivedFields).
    bool shownUntouched(const QString &field) const;
    // The field's index in `table` for the form to write its value into, or
    // -1 when the field was written into the table's buffer as shown (a memo
    // shown as the buffer holds it keeps the pointer: no block is written).
    int unlessAsShown(gwdb::Table &table, const QString &field) const;
    // The record as shown in the table's buffer, before the form writes its
    // fields: a field the form never writes is then one the edit left as it
    // was shown (memo pointers kept as stored).
    void startFromShown(gwdb::Table &table) const;
    // The image the window showed of the record being changed (empty: none).
    const QByteArray &shownImage() const { return m_shown.image; }

    // Right codes of the three commands.
    virtual QString addRight() const { return QStringLiteral("ADD"); }
    virtual QString editRight() const { return QStringLiteral("REP"); }
    virtual QString deleteRight() const { return QStringLiteral("DEL"); }

    bool previewKeyRelease(QKeyEvent *event) override;
    // Leaves add / edit mode as Esc does; forms that override call it first.
    void closeEvent(QCloseEvent *event) override;
    // Runs firstShow() on the first show since construction or the last
    // close; a form does its opening work there, not here.
    void showEvent(QShowEvent *event) final;
    bool event(QEvent *event) override;

    // What an edit began from: the guarded edit's note and its table.
    struct EditNote {
        GuardedEdit guard;
        const gwdb::Table *table = nullptr;
        int keyField = -1;   // the record's code: another workstation may change it
    };
    // The note of the edit in progress; null when there is none. A form
    // that keeps a note of its own (the ledgers) returns that one.
    virtual EditNote *editNote();
    // Shows record recno as stored now (the base: the edited cursor moved
    // there, then displayRecord).
    virtual void showStored(quint32 recno);
    // Shows `image` as record recno through showStored (the edited cursor
    // gives it in place of the stored record meanwhile). False when the
    // form names no cursor to show it through.
    bool showImage(quint32 recno, const QByteArray &image);

private:
    // F3: the record read again and shown; the edit's note of it. A record
    // deleted or gone meanwhile stops the edit with what happened.
    EditNote showStoredRecord();
    // The save found the record changed elsewhere: the merged entry shown
    // and the stored record noted as the edit's base (see above). Returns
    // the captions of the values changed on both sides that a control
    // shows; sets `asked` when the user must be asked (such values, or a
    // change the guarded edit could not tell apart).
    QStringList mergeOnScreen(EditNote &note, const RecordChangedElsewhere &changed, bool &ask);
    // The question about controls both changed: the user's choice.
    void askAboutBothChanged(EditNote &note, const QStringList &both);
    // The code the edit began from and the one the record holds now, when
    // another workstation changed it.
    static std::optional<std::pair<QString, QString>> rekeyed(const EditNote &note,
                                                              const RecordChangedElsewhere &changed);
    void fieldFocusLost(QWidget *field, QFocusEvent *event);
    bool mayRunLeaveWork() const;

    QString m_positionName;
    QLabel *m_modeLabel;
    Mode m_mode = Mode::Browse;
    bool m_opened = false;
    // Set while editing a record the form named.
    EditNote m_edited;
    // Counts the entries begun: queued exit work belongs to one entry.
    quint64 m_entry = 0;
    QHash<QWidget *, FieldLeftWork> m_leaveWork;
    struct ShownRecord {
        QByteArray image;
        EntryValues values;
        // Where a merged entry shows this edit's own values (their offsets
        // in the image): a memo among them is written again, not kept.
        QSet<int> ownOffsets;
    };
    ShownRecord m_shown;
    void noteShown(const QByteArray &image);
    QObject *m_leaveWatcher = nullptr;
};

} // namespace gw
