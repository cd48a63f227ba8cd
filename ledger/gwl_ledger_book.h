#pragma once
// LedgerBook: what the cash book (GWLST2.DBF) and the receipts ledger
// (GWLST.DBF) share: the scope of one book on tag GWLST01, the running
// balance recomputed from an entry to the end of the scope, saving an entry
// with its recompute and deleting one with the marker.
//
// One policy for a balance too wide for its field: every recompute is
// worked out in full before it writes, and a save or a delete first works
// out the recompute it will cause with the entry in (or out of) its place.
// A balance that does not fit is refused with a UserError naming the field
// ("<caption> 값이 너무 큽니다 ...") before anything is written: no entry
// stored without its balances, none stored twice by a second save.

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

    // Recomputes from recno to the end of the scope (nothing for 0). The
    // start is the entry's carried balance when useCarried and it is not 0,
    // else the previous entry's balance (0 for the first). Returns the
    // closing balance (the last entry's, when nothing was recomputed).
    qint64 recalc(quint32 recno, bool useCarried);

    // Saves an entry (editRecno 0: a new one, made by fillNew; else fill
    // runs on the edited record). `entry` is the row the entry will be;
    // the recompute starts at the entry (at the scope's first entry when
    // fromFirstOnEdit and editing). Refused before anything is written
    // when a balance would not fit. Returns the entry's record number.
    quint32 saveEntry(Row entry, quint32 editRecno, const std::function<void()> &fillNew,
                      const std::function<void()> &fill, bool fromFirstOnEdit, bool useCarried);
    // Deletes the entry: `clear` runs on it under its lock (the marker and
    // zeroed figures), then the delete mark; the entries after it are
    // recomputed from the balance before it. Refused before anything is
    // written when a balance would not fit.
    void removeEntry(quint32 recno, const std::function<void()> &clear);

    DataTable &m_table;

private:
    struct Write {
        quint32 recno;
        QList<qint64> values;
    };
    // The writes of a recompute of `rows` from index `from`; throws the
    // UserError of the first balance that does not fit.
    QList<Write> plan(const QList<Row> &rows, qsizetype from, bool useCarried, qint64 &closing) const;
    void apply(const QList<Write> &writes);
};

} // namespace gw
