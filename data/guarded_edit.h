#pragma once
// The one guarded edit every writer of a record a user edited goes through
// (a record form's save, the notes editors, a status change, an attendance
// cell, a counter button, a desk's write-back into its customer, a
// quotation's header and lines, the ledgers, the code tables, the postcode
// book, the user list).
//
// No lock is held while a user types. When the edit begins, the writer
// notes the record as stored (begin): its image and the texts of its memo
// fields, the values it owns. At the write (write: it takes the record
// lock itself and reads the record again under it), the guarded edit
//   1. says whether the record is gone and why (deleted, keyed anew, made
//      anew with its table, closed) and writes nothing;
//   2. lets the writer set its fields (set);
//   3. compares, value by value, what the edit began from (base), what is
//      stored now (theirs) and what the writer set (mine):
//        changed only elsewhere   -> the stored value is kept (theirs),
//        changed only here        -> written (written),
//        changed on both sides    -> both, to different values: named,
//                                    and the writer's policy decides;
//        to the same value        -> nothing to decide.
//      A value is one stored field, or several fields that are one value to
//      the user (a date and its calendar flag); memo fields compare by
//      their texts, never by where the memo file keeps them. A field one
//      side cleared is a change like any other: cleared elsewhere and left
//      here, it stays cleared; cleared here and left elsewhere, it is
//      cleared; cleared on one side and changed on the other, it is named.
// What is compared is what is stored, never what a window's controls show:
// a value shown in two boxes, or a date with its flag, is one value. A value
// is compared in the form a window writes it (normalised): a blank number
// is 0, a blank logical is F, a text of blanks and mask punctuation only
// (an empty date "    .  .  ") is blank, text is compared without its
// trailing blanks and a memo without its trailing blank lines and with
// its line ends as one. So a value its user did not touch is never a
// change; and such a value is written back exactly as stored, bytes and
// all, never in the window's form.
//
// A value that follows from others (a line's 공급가액 from 단가 × 수량, a
// receivable's 외상 from 금액 − 입금) is marked derived: it is never
// compared; after the merge the writer's derive step computes it again
// from the merged inputs, before anything is written.
//
// The one way in is write(): it takes the record lock itself (the
// record number is the one noted), refuses to write without a note, runs
// the comparison and says what it found as a kind:
//   Written    nothing was changed elsewhere: this edit's values written;
//   Merged     values changed elsewhere only were kept and this edit's
//              written with them (mergeFirst: nothing written; the writer
//              shows outcome.merged() and writes again from it);
//   Asked      values changed on both sides (policy Ask): nothing written,
//              outcome.both names them for the question (AskAfterMerge);
//   Refused    policy Refuse found a change elsewhere: nothing written;
//   Gone       the record was deleted, re-keyed, closed or made anew:
//              nothing written, gone says which.
// Policies:
//   Ask        see Asked; values changed elsewhere only are kept.
//   TheirsWin  a value changed on both sides keeps the stored one; the
//              outcome names it (the writer tells its user).
//   Refuse     any value of the writer's changed elsewhere writes nothing,
//              also one this side left as stored (a set that writes only
//              some values) or set to the same value; the outcome names it
//              among theirs.
// A writer whose own fields follow from others through its own save code
// (search keys, phone keys) passes mergeFirst: a value changed elsewhere
// then writes nothing (Merged, not written), so that the writer shows the
// merged record and writes again from it.
//
// A write of the edit's own into the record while the edit goes on (a
// counter button) changes the stored value under the lock and is taken
// into the note (writeOwnChange), so that the save neither takes it for
// another workstation's change nor writes the count back unless typed.
//
// Misuse is an error a caller sees (GuardMisuse), never an abort: a write
// without a note, and (in the engine) a second lock of a record this
// program already holds.

#include "core/gw_error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace gwdb {
class Table;
}

namespace gw {

// What became of a record that is no longer the one an edit began from.
enum class GoneReason {
    DeletedOrRekeyed,   // one of the two (the caller cannot tell which)
    Deleted,            // marked deleted
    Rekeyed,            // its key (code, number) is another one now
    Replaced,           // no such record: the table was made anew (packed, restored, imported)
    Closed,             // moved to the closed table (a consultation)
};

// One value of a record as its writer owns it: one field, or fields that
// are one value to the user, with the caption the user knows it by (empty:
// the writer names it itself). A derived value follows from others: it is
// never compared, and the writer computes it again after the merge.
struct GuardedValue {
    GuardedValue(QList<int> fields = {}, QString caption = {}, bool derived = false)
        : fields(std::move(fields)), caption(std::move(caption)), derived(derived)
    {
    }
    QList<int> fields;
    QString caption;
    bool derived = false;
    // Filled by the guarded edit: each field's offset and width.
    QList<std::pair<int, int>> spans;
};

enum class GuardPolicy { Ask, TheirsWin, Refuse };

// What a guarded write found.
struct GuardOutcome {
    QByteArray base;     // the record the edit began from
    QByteArray stored;   // the record as stored, read under the lock
    QByteArray mine;     // what the writer set, before the merge
    QHash<int, QByteArray> storedMemos;   // the stored texts of the memo fields compared
    QList<GuardedValue> theirs;    // changed elsewhere only: kept (Refuse: every value changed elsewhere but both)
    QList<GuardedValue> written;   // changed here only
    QList<GuardedValue> both;      // changed on both sides, to different values
    // The stored record with every value this side changed in it (those
    // changed on both sides and the derived ones included): what a merged
    // entry shows.
    QByteArray merged() const;
    static QStringList captions(const QList<GuardedValue> &values);
};

// What a guarded write did (see the top).
enum class GuardKind { Written, Merged, Asked, Refused, Gone };

struct GuardResult {
    GuardKind kind = GuardKind::Written;
    bool wrote = false;          // the record was written (Written, Merged without mergeFirst)
    GoneReason gone = GoneReason::Deleted;   // Gone: why
    GuardOutcome outcome;        // what was compared (empty for Gone)
    // The message of Gone, Refused and Asked as the guarded edit words them.
    QString message() const;
};

// Another workstation changed what this edit writes. The outcome (when the
// guarded edit found it) says what changed where. Thrown by writers that
// end their command over a result (GuardResult::raise).
class RecordChangedElsewhere : public UserError {
public:
    RecordChangedElsewhere();
    // kind: Asked (values changed on both sides), Refused, or Merged (a
    // mergeFirst writer must show the merged record and write again).
    RecordChangedElsewhere(GuardOutcome outcome, GuardKind kind);
    // Null when the thrower had no outcome to give.
    const GuardOutcome *outcome() const { return m_outcome.get(); }
    GuardKind kind() const { return m_kind; }

private:
    std::shared_ptr<const GuardOutcome> m_outcome;
    GuardKind m_kind = GuardKind::Refused;
};

// The record was deleted, closed, re-keyed or replaced since the edit
// began. The message says which, and that the entry cannot be saved.
class RecordGoneElsewhere : public UserError {
public:
    RecordGoneElsewhere();   // DeletedOrRekeyed
    explicit RecordGoneElsewhere(GoneReason reason);
    GoneReason reason() const { return m_reason; }
    // The first line of a refusal: what happened, without the entry.
    static QString happened(GoneReason reason);

private:
    GoneReason m_reason;
};

// The guarded edit called in a way that would lose a write or a lock: a
// write without a note, a nested lock of a record this program holds.
class GuardMisuse : public std::logic_error {
public:
    explicit GuardMisuse(const char *what) : std::logic_error(what) {}
};

class GuardedEdit {
public:
    GuardedEdit() = default;

    // Notes record recno of table as stored now (one read, and one per
    // memo field the writer owns). keyField (-1: none) is the field whose
    // change means the record is another one now. values: the writer's
    // values; empty: everyField(table). Not set when there is no such
    // record or it is deleted.
    void begin(const gwdb::Table &table, quint32 recno, int keyField = -1, QList<GuardedValue> values = {});
    // Notes the image given (read by the caller) in the same way.
    void begin(const gwdb::Table &table, quint32 recno, const QByteArray &image, int keyField = -1,
               QList<GuardedValue> values = {});
    void clear();
    bool isSet() const { return m_recno != 0; }
    quint32 recno() const { return m_recno; }
    const QByteArray &image() const { return m_image; }

    // Every field of the table, each a value of its own but a date and its
    // calendar flag (a logical field named like the date with an "X" after
    // it), which are one; the fields named in derived are derived values.
    static QList<GuardedValue> everyField(const gwdb::Table &table, const QStringList &derived = {});

    // What becomes of a record found deleted (its stored image), or of one
    // that carries a writer's own mark of a record gone (returns nullopt
    // for a record that is still the one noted).
    using DeletedReason = std::function<GoneReason(const gwdb::Table &, const QByteArray &stored)>;
    using GoneMark = std::function<bool(const gwdb::Table &, const QByteArray &stored)>;

    struct Options {
        GuardPolicy policy = GuardPolicy::Ask;
        bool mergeFirst = false;
        DeletedReason deletedReason;
        GoneMark goneMark;
        // Runs first under the record lock, before anything is checked (a
        // desk settles its entry's code from the customer and writes the
        // entry). May throw RecordGoneElsewhere.
        std::function<void()> first;
        // Runs after the merge, before the write: computes the derived
        // values (and anything else that follows) from the record as it
        // now stands in the table's buffer. Not run when nothing is written.
        std::function<void(const GuardOutcome &)> derive;
        // The write deletes the record (after set), when nothing refuses it.
        bool remove = false;
        // Nothing is written when the record would be stored unchanged.
        bool skipUnchanged = false;
    };

    // The one way in (see the top): takes the lock of the noted record,
    // checks it, lets set set the writer's fields, compares, and writes or
    // not. Engine errors (a lock not had, a wait given up) go on as errors;
    // what the comparison found comes back as the result's kind. Throws
    // GuardMisuse when there is no note.
    GuardResult write(gwdb::Table &table, const std::function<void()> &set, const Options &options) const;

    // Runs change on the noted record under its lock (a counter button: a
    // change of the stored value, never a typed one) and takes the bytes it
    // changed into the note. Gone when the record went meanwhile.
    GuardResult writeOwnChange(gwdb::Table &table, const std::function<void()> &change);

    // The edit goes on from the stored record of an outcome (the merged
    // entry is on screen): it is the base of the next write.
    void rebase(const GuardOutcome &outcome);

    // The comparison form of one field's bytes (see the top).
    static QByteArray normalised(const gwdb::Table &table, int field, QByteArrayView bytes);

private:
    void noteMemos(const gwdb::Table &table);
    // Inside the record lock: throws RecordGoneElsewhere when the table's
    // current record is no longer the noted one.
    void checkSameRecord(const gwdb::Table &table, const Options &options) const;
    GuardResult compareAndSet(gwdb::Table &table, const std::function<void()> &set, const Options &options) const;
    QByteArray valueIn(const gwdb::Table &table, const QByteArray &image, int field,
                       const QHash<int, QByteArray> *memos) const;

    quint32 m_recno = 0;
    QByteArray m_image;
    int m_keyField = -1;
    QList<GuardedValue> m_values;
    QHash<int, QByteArray> m_memos;   // field -> text, as the edit began
};

// Ends a command over a result that wrote nothing: throws what the result
// says (RecordGoneElsewhere, RecordChangedElsewhere with the outcome).
// Returns for a write.
void RaiseUnwritten(const GuardResult &result);

} // namespace gw
