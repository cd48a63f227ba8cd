#pragma once
// The cash book of one book key (GWLST2.DBF): one month at a time, its
// running balance, saving, deleting and checking entries, the copy of the
// book's fixed items (GWLST3.DBF) into an empty month and the month totals.
// The window TFormGWLST2Main drives it; the rules live here so that every
// path that writes an entry keeps the balances right.
//
// All work uses the table's main cursor on tag GWLST01 (GWLST01+GWLST02),
// scoped to the book key followed by "YYYY.MM"; a save, a delete, a
// recompute and the copy of fixed items each write in one batch under the
// table's write lock (see LedgerBook).

#include "ledger/gwl_ledger_book.h"

#include <QString>

namespace gw {

// An entry's total (합계금액, GWLST26 for kind "1", GWLST27 for kind "2")
// follows from its amount and VAT: their sum, when they are not both 0 (an
// entry of a total only keeps the typed one, and so does a save whose
// total was typed over the sum). It is derived: never compared by the
// guarded edit, made again from the merged amount, VAT and kind before any
// write.
qint64 CashEntryTotal(qint64 amount, qint64 vat, qint64 typed);

inline const QString kGeneralBookKey = QStringLiteral("XXXXXXXXXX");

// What the entry panel holds when it is saved.
struct CashEntry {
    QString day;                // typed day, "1" .. "31"
    QString kind;               // "1" expense / purchase, "2" income / sale
    QString flag;               // tax invoice "Y" / "N"
    QString summary, details, party, remark;
    qint64 price = 0, quantity = 0, amount = 0, vat = 0, total = 0;
};

class CashBook : public LedgerBook {
public:
    // `table` is open on GWLST2.DBF (OpenCashBookTable); not owned.
    CashBook(DataTable &table, const QString &bookKey);

    QString bookKey() const override { return m_key; }
    void setBookKey(const QString &key) override;
    // Every month of the book that a killed save left with old balances.
    void repairBalances() override;
    int year() const { return m_year; }
    int month() const { return m_month; }
    void setMonth(int year, int month);
    // "YYYY.MM" of the shown month; the scope key (book key + it) in CP949.
    QString monthText() const;
    QByteArray monthKey() const;
    // Puts a cursor of GWLST2 on tag GWLST01 scoped to the shown month.
    void scopeMonth(gwdb::Cursor &cursor) const;
    void scope(gwdb::Cursor &cursor) const override { scopeMonth(cursor); }

    // Recomputes the running balance from the entry recno to the month's
    // end; the start is the previous entry's balance (0 for the first).
    void recalcFrom(quint32 recno);
    void recalcMonth() { recalcFrom(firstEntry()); }

    // Refuses (UserError) a day outside 1..31 or past the shown month's
    // end (30 February), a figure wider than its
    // field or a balance the save would make too wide for GWLST30, with
    // nothing written; otherwise writes the entry (editRecno 0: a new one,
    // marked done) and recomputes. An edit is refused, nothing written,
    // when a value of the entry `guard` noted was changed elsewhere
    // (RecordChangedElsewhere with the outcome) or the entry is gone
    // (RecordGoneElsewhere); see LedgerBook. Returns the record number of
    // the entry.
    quint32 save(const CashEntry &entry, quint32 editRecno, const GuardedEdit &guard = {});
    // Marks the entry "<삭제자료>", zeroes its amounts, deletes it and
    // recomputes the entries after it; refused, nothing written, when
    // the entry `guard` noted changed or went meanwhile.
    void remove(quint32 recno, const GuardedEdit &guard = {});
    // F8: a marked entry is cleared and stays current; a waiting one is
    // marked and the next entry becomes current. Returns the record to
    // stand on.
    quint32 toggleCheck(quint32 recno);

    // When the shown month has no entry, copies the book's fixed items into
    // it under the whole-table write lock, checking again under the lock
    // that the month is still empty; an item's day past the month's end
    // becomes its last day. Returns the number of entries copied.
    int copyFixedItems();

    struct Totals {
        qint64 expense = 0;   // sum of GWLST26 over kind "1"
        qint64 income = 0;    // sum of GWLST27 over kind "2"
    };
    // Two SQL sums over the shown month with bound parameters.
    Totals monthTotals() const;

protected:
    Row readRow(const Source &source) const override;
    QStringList derivedFields() const override;
    void deriveEntry(gwdb::Table &t) const override;
    QList<BalanceField> balanceFields() const override;
    std::optional<QList<qint64>> advance(const Row &row, qint64 &balance) const override;

private:
    QString m_key;
    bool m_totalTyped = false;   // the save in progress: its total typed over the sum
    int m_year = 2000;
    int m_month = 1;
};

// The date of an entry: year, month and day "%2d.%.2d.%.2d".
QString CashEntryDate(int year, int month, int day);

} // namespace gw
