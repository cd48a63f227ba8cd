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
// An edit or delete may carry the guarded edit's note of the entry taken
// when the user began (data/guarded_edit.h, its values: entryValues). It is
// compared inside the batch, before anything is written: the balance
// fields are no values of the entry (a recompute writes them) and are never
// compared. A save stops at any value changed elsewhere
// (RecordChangedElsewhere with the outcome, for the form to show the
// merged entry and save again), a delete at any change at all; an entry
// gone meanwhile is refused (RecordGoneElsewhere). Nothing is written then.

#include "data/guarded_edit.h"
#include "data/table_framework.h"

#include <QByteArray>
#include <QList>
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
    // balance fields.
    QList<GuardedValue> entryValues() const;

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

    virtual Row readRow(const gwdb::Cursor &cursor) const = 0;
    virtual QList<BalanceField> balanceFields() const = 0;
    // The values of the balance fields after `row`, the running balance
    // advanced; nullopt when the row takes no part (its balance is kept).
    virtual std::optional<QList<qint64>> advance(const Row &row, qint64 &balance) const = 0;

    // The scope's rows in the tag's order.
    QList<Row> rows() const;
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
    // runs on the edited record, which `guard`, when set, checks before
    // anything is written). `entry` is the row the entry will be; the
    // recompute starts at the entry (at the scope's first entry when
    // fromFirstOnEdit and editing); an edited entry keeps
    // its stored carried balance when useCarried. Refused before anything
    // is written when a balance would not fit, or when the edited record is
    // no entry of this book (RecordGoneElsewhere). Returns the entry's
    // record number; `closing` is the book's closing balance after it.
    quint32 saveEntry(Row entry, quint32 editRecno, const GuardedEdit &guard,
                      const std::function<void()> &fillNew, const std::function<void()> &fill,
                      bool fromFirstOnEdit, bool useCarried, qint64 &closing);
    // Deletes the entry in one record write: `clear` runs on it (the
    // marker's fields and zeroed figures), the date field gets the marker
    // "<삭제자료>" and the delete mark; the entries after it are recomputed
    // from the balance before it. Refused as a save is. Returns the closing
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
    // The record number of the first row whose stored balances differ from
    // a recompute of the whole scope (0: none).
    quint32 firstWrongEntry(const QList<Row> &rows) const;
    // Where a recompute meant to start at `from` starts: at the first wrong
    // entry when that lies before it. useCarried applies at the entry
    // meant; a start moved to the book's first entry takes its carried
    // balance, one at a wrong entry after the first (moved there, or the
    // entry meant itself) the previous entry's balance.
    qsizetype startOf(const QList<Row> &rows, qsizetype from, quint32 wrong, bool &useCarried) const;
    // Writes the values that differ from what is stored.
    void apply(const Write &write);
    // Inside the batch, before any write: the note's check of entry recno.
    // set: what a save writes into it; none for a delete, which any change
    // refuses.
    void checkGuard(const GuardedEdit &guard, quint32 recno, const std::function<void()> &set = {}) const;
};

} // namespace gw
