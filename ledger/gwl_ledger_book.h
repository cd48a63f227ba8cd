#pragma once
// LedgerBook: what the cash book (GWLST2.DBF) and the receipts ledger
// (GWLST.DBF) share: the scope of one book on tag GWLST01, the running
// balance recomputed from an entry to the end of the scope, saving an entry
// with its recompute and deleting one with the marker.
//
// A save, a delete and a recompute are each one Table::runBatch under the
// table's write lock: the book's rows are read inside it, so the recompute
// is worked out from what is stored at that moment, and no other
// workstation writes the book between the entry and its balances. The
// entry is written with its own balances in the same record write, and
// the writes go in the book's order, each entry only when its balance
// changes: a new last entry is one record write. A process that dies
// part-way through a recompute can leave the entries after the one it
// saved without that entry's effect: every recompute therefore starts, at
// the latest, at the first entry whose stored balance the rule does not
// give, and so mends such a book with the next save, delete or recompute
// in it.
//
// One policy for a balance too wide for its field: every recompute is
// worked out in full before it writes, and a save or a delete first works
// out the recompute it will cause with the entry in (or out of) its place.
// A balance that does not fit is refused with a UserError naming the field
// ("<caption> 값이 너무 큽니다 ...") before anything is written: no entry
// stored without its balances, none stored twice by a second save.
//
// An edit or delete carries the guarded edit's note of the entry taken
// when the user began (data/guarded_edit.h, its values: entryValues; none:
// the entry is noted as stored inside the batch). Inside the batch the
// entry's guarded write comes first, and nothing else is written when it
// does not write: a save merges (values changed elsewhere only: nothing
// written, RecordChangedElsewhere for the form to show the merged entry and
// save again; values changed on both sides: asked), a delete is refused at
// any change; an entry gone meanwhile, or moved to a book other than this
// one, is refused (RecordGoneElsewhere). The balance fields and the book
// key are no values of the entry (a recompute writes the one, a customer's
// change of code the other). The values that follow from others (derived)
// are never compared: the book computes them again from the entry as
// merged (deriveEntry), before it is written, so no entry is stored whose
// amounts do not follow from its inputs. The running balances follow in
// book order, the entry's own in a write of their own.

#include "data/guarded_edit.h"
#include "data/table_framework.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>

namespace gw {

class LedgerBook {
public:
    virtual ~LedgerBook() = default;

    // Puts a cursor of the table on tag GWLST01 scoped to this book.
    virtual void scope(gwdb::Cursor &cursor) const = 0;
    qint64 entryCount() const;
    // Record numbers of the scope's first and last entry (0: none).
    quint32 firstEntry() const;
    quint32 lastEntry() const;
    // The values of an entry its writers guard: every field but the
    // balance fields and the book key; the derived ones marked.
    QList<GuardedValue> entryValues() const;
    // The book's key as its entries hold it in GWLST01 (a customer's code,
    // followed to its new code when another workstation changed it).
    virtual QString bookKey() const = 0;
    virtual void setBookKey(const QString &key) = 0;
    // Makes right the running balances a save killed part-way left old, in
    // every part of the book that has some (one batch each, only where
    // some are wrong). Run when the book is opened, before anything shows
    // or prints them.
    virtual void repairBalances() = 0;

protected:
    explicit LedgerBook(DataTable &table) : m_table(table) {}

    // One entry as the balance rule reads it.
    struct Row {
        quint32 recno = 0;
        QByteArray order;       // its key in tag GWLST01 (GWLST01+GWLST02)
        QByteArray kind;        // the book's kind field, when it has one
        qint64 figures[3] = {}; // the figures the rule reads
        qint64 carried = 0;     // the balance carried into it (0: none)
        qint64 balance = 0;     // the stored balance after it
        QList<qint64> stored;   // the stored values of the balance fields
    };
    // A balance field the recompute writes, with its caption for the
    // message.
    struct BalanceField {
        const char *field;
        QString caption;
    };

    // Reads a field as stored (padded text) and a number, of a cursor's
    // row or of the table's record buffer.
    struct Source {
        std::function<QByteArray(const char *)> padded;
        std::function<qint64(const char *)> integer;
    };
    static Source sourceOf(const gwdb::Cursor &cursor);
    static Source sourceOf(const gwdb::Table &table);
    // The entry as the balance rule reads it (recno and stored balances
    // are filled in by the caller).
    virtual Row readRow(const Source &source) const = 0;
    // The fields of an entry that follow from its other fields.
    virtual QStringList derivedFields() const { return {}; }
    // Computes the derived fields of the entry in the table's record
    // buffer from its inputs as they stand there.
    virtual void deriveEntry(gwdb::Table &) const {}
    virtual QList<BalanceField> balanceFields() const = 0;
    // The values of the balance fields after `row`, the running balance
    // advanced; nullopt when the row takes no part (its balance is kept).
    virtual std::optional<QList<qint64>> advance(const Row &row, qint64 &balance) const = 0;

    // The scope's rows in the tag's order; those of a cursor scoped by the
    // caller.
    QList<Row> rows() const;
    QList<Row> rowsOf(gwdb::Cursor &scoped) const;
    // The record number of the first row whose stored balances differ from
    // a recompute of all of rows (0: none).
    quint32 firstWrongEntry(const QList<Row> &rows) const;
    // The key the tag gives an entry of this book with the date text.
    QByteArray orderOf(const QString &bookKey, const QString &date) const;
    // Writes the values into the balance fields of the current record
    // (inside an append's fill or an edit).
    void setBalances(const QList<qint64> &values);

    // Recomputes from recno to the end of the scope (nothing for 0, unless
    // an earlier entry's stored balance is wrong). The start is the entry's
    // carried balance when useCarried and it is not 0, else the previous
    // entry's balance (0 for the first). Returns the closing balance (the
    // last entry's, when nothing was recomputed).
    qint64 recalc(quint32 recno, bool useCarried);

    // Saves an entry (editRecno 0: a new one, made by fillNew; else fill
    // runs on the edited record through the guarded write of `guard`; see
    // the top). The entry is read back from the record buffer (its derived
    // values made again); the
    // recompute starts at the entry (at the scope's first entry when
    // fromFirstOnEdit and editing); an edited entry keeps
    // its stored carried balance when useCarried. Refused before anything
    // is written when a balance would not fit, or when the edited record is
    // no entry of this book (RecordGoneElsewhere). Returns the entry's
    // record number; `closing` is the book's closing balance after it.
    quint32 saveEntry(quint32 editRecno, const GuardedEdit &guard, const std::function<void()> &fillNew,
                      const std::function<void()> &fill, bool fromFirstOnEdit, bool useCarried, qint64 &closing);
    // Deletes the entry in one guarded record write (refused at any change
    // elsewhere): `clear` runs on it (the zeroed figures), the date field
    // gets the marker "<삭제자료>" and the delete mark; the entries after it
    // are recomputed from the balance before it. Returns the closing
    // balance.
    qint64 removeEntry(quint32 recno, const GuardedEdit &guard, const std::function<void()> &clear);

    DataTable &m_table;

private:
    struct Write {
        qsizetype at;           // the row's place in the rows planned
        quint32 recno;
        QList<qint64> values;
        QList<qint64> stored;
    };
    // The writes of a recompute of `rows` from index `from`; throws the
    // UserError of the first balance that does not fit.
    QList<Write> plan(const QList<Row> &rows, qsizetype from, bool useCarried, qint64 &closing) const;
    // Where a recompute meant to start at `from` starts: at the first wrong
    // entry when that lies before it. useCarried applies at the entry
    // meant; a start moved to the book's first entry takes its carried
    // balance, one at a wrong entry after the first (moved there, or the
    // entry meant itself) the previous entry's balance.
    qsizetype startOf(const QList<Row> &rows, qsizetype from, quint32 wrong, bool &useCarried) const;
    // Writes the values that differ from what is stored.
    void writeBalances(const Write &write);
    // The guarded write of entry recno (inside the batch, first): the note
    // given, or one taken now. Raises what an unwritten result says.
    void guardedWrite(const GuardedEdit &guard, quint32 recno, const std::function<void()> &set,
                      GuardedEdit::Options options);
    // Where `entry` goes in rows (after its equals when new).
    static qsizetype placeOf(const QList<Row> &rows, const Row &entry);
};

} // namespace gw
