#pragma once
// The one guarded edit every writer of a record a user edited goes through
// (a record form's save, the notes editors, a status change, an attendance
// cell, a counter button, a desk's write-back into its customer, a
// quotation's header and lines).
//
// No lock is held while a user types. When the edit begins, the writer
// notes the record as stored (begin): its image and the texts of its memo
// fields, the values it owns. At the write, inside Table::editRecord (so
// under the record lock, the record just read again), apply:
//   1. says whether the record is gone and why (deleted, keyed anew, made
//      anew with its table, closed: RecordGoneElsewhere) and writes nothing;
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
// a value shown in two boxes, or a date with its flag, is one value.
//
// Policies:
//   Ask        a value changed on both sides writes nothing and throws
//              RecordChangedElsewhere naming it (the writer asks its user);
//              values changed elsewhere only are kept, the rest written.
//   TheirsWin  a value changed on both sides keeps the stored one; the
//              outcome names it (the writer tells its user).
//   Refuse     any value of the writer's changed elsewhere writes nothing
//              (RecordChangedElsewhere), also one this side left as
//              stored (a set that writes only some values) or set to the
//              same value; the outcome names it among theirs.
// A writer whose own fields follow from others (search keys, phone keys)
// and that must compute them from the merged values passes
// mergeFirst: any value changed elsewhere then writes nothing and throws
// RecordChangedElsewhere with the outcome, so that the writer shows the
// merged record (GuardOutcome::merged) and writes again from it.
//
// A write of the edit's own into the record while the edit goes on (a
// counter button) changes the stored value under the lock and is taken
// into the note (keepOwnChange), so that the save neither takes it for
// another workstation's change nor writes the count back unless typed.

#include "core/gw_error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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
// the writer names it itself).
struct GuardedValue {
    QList<int> fields;
    QString caption;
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
    // changed on both sides included): what a merged entry shows.
    QByteArray merged() const;
    static QStringList captions(const QList<GuardedValue> &values);
};

// Another workstation changed what this edit writes. The outcome (when the
// guarded edit found it) says what changed where.
class RecordChangedElsewhere : public UserError {
public:
    RecordChangedElsewhere();
    explicit RecordChangedElsewhere(GuardOutcome outcome);
    // Null when the thrower had no outcome to give.
    const GuardOutcome *outcome() const { return m_outcome.get(); }

private:
    std::shared_ptr<const GuardOutcome> m_outcome;
};

// The record was deleted, closed, re-keyed or replaced since the edit
// began. The message says which, and that the entry cannot be saved.
class RecordGoneElsewhere : public UserError {
public:
    RecordGoneElsewhere();   // DeletedOrRekeyed
    explicit RecordGoneElsewhere(GoneReason reason);
    GoneReason reason() const { return m_reason; }
    // The first line of the message: what happened, without the entry.
    static QString happened(GoneReason reason);

private:
    GoneReason m_reason;
};

class GuardedEdit {
public:
    GuardedEdit() = default;

    // Notes record recno of table as stored now (one read, and one per
    // memo field the writer owns). keyField (-1: none) is the field whose
    // change means the record is another one now. values: the writer's
    // values; empty: every field of the table, each a value of its own but
    // a date and its calendar flag (a logical field named like the date
    // with an "X" after it), which are one. Not set when there is no such
    // record or it is deleted.
    void begin(const gwdb::Table &table, quint32 recno, int keyField = -1, QList<GuardedValue> values = {});
    // Notes the image given (read by the caller) in the same way.
    void begin(const gwdb::Table &table, quint32 recno, const QByteArray &image, int keyField = -1,
               QList<GuardedValue> values = {});
    void clear();
    bool isSet() const { return m_recno != 0; }
    quint32 recno() const { return m_recno; }
    const QByteArray &image() const { return m_image; }

    // Inside Table::editRecord(recno()), before anything is set: throws
    // RecordGoneElsewhere when the table's current record is no longer the
    // noted one (gone, deleted, keyed anew). deletedReason, when given,
    // says why a deleted record went (a move to a closed table).
    using DeletedReason = std::function<GoneReason(const gwdb::Table &, const QByteArray &stored)>;
    void checkSameRecord(const gwdb::Table &table, const DeletedReason &deletedReason = {}) const;

    // The whole write, inside Table::editRecord(recno()): the check above,
    // then set, then the comparison and the policy (see the top). Returns
    // what it found; a throw abandons the edit, so nothing is written. A
    // note that is not set lets set write as it is.
    GuardOutcome apply(gwdb::Table &table, const std::function<void()> &set, GuardPolicy policy,
                       bool mergeFirst = false, const DeletedReason &deletedReason = {}) const;

    // The check and the comparison of apply (policy Ask, mergeFirst) ahead
    // of the write, for a writer whose write of the record comes later in
    // a batch that writes other records before it (a ledger rewrites the
    // balances of its book in the book's order under the table's write
    // lock): under that lock, before anything of the batch is written, it
    // takes its own edit of the record, throws what apply would throw and
    // writes nothing either way. When it returns, no value is stored
    // otherwise than noted but those both sides changed alike, and the
    // caller writes set's values as they are. set runs (in the edit, which
    // is then cancelled) only when some value is stored otherwise than
    // noted, so that a save nobody else came near writes no memo text
    // twice.
    void checkAhead(gwdb::Table &table, const std::function<void()> &set,
                    const DeletedReason &deletedReason = {}) const;
    // For a writer that changes none of the values (a delete asked with
    // the record shown): inside Table::editRecord(recno()), the check of
    // checkSameRecord, then RecordChangedElsewhere (the values in theirs)
    // when any value is stored otherwise than noted. Sets nothing.
    void checkUnchanged(const gwdb::Table &table, const DeletedReason &deletedReason = {}) const;

    // Runs change on the noted record under its lock (a counter button: a
    // change of the stored value, never a typed one) and takes the bytes it
    // changed into the note.
    void writeOwnChange(gwdb::Table &table, const std::function<void()> &change);

    // The edit goes on from the stored record of an outcome (the merged
    // entry is on screen): it is the base of the next write.
    void rebase(const GuardOutcome &outcome);

private:
    void noteMemos(const gwdb::Table &table);
    // Inside Table::editRecord(recno()): the values stored otherwise than
    // noted; storedMemos gets the stored texts of the memo fields noted.
    QList<GuardedValue> storedOtherwise(const gwdb::Table &table, QHash<int, QByteArray> &storedMemos) const;
    QByteArray valueIn(const gwdb::Table &table, const QByteArray &image, int field,
                       const QHash<int, QByteArray> *memos) const;

    quint32 m_recno = 0;
    QByteArray m_image;
    int m_keyField = -1;
    QList<GuardedValue> m_values;
    QHash<int, QByteArray> m_memos;   // field -> text, as the edit began
};

// Fails at once (a programming error) when the table is not inside
// Table::editRecord(recno): what must run under the record lock says so.
void RequireRecordEdit(const gwdb::Table &table, quint32 recno);

} // namespace gw
