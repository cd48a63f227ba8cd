#pragma once
// One customer's receipts ledger (GWLST.DBF): entries of a ledger key (the
// customer code + "M") in date order, each carrying the receivable before
// it (GWLST04) and after it (GWLST08). The window TFormGWLSTMain drives it.
//
// Balance rule: a sale (amount + on credit not 0) adds what went on credit,
// a payment subtracts what was paid.
//
// An entry's 외상 (on credit) follows from its 금액 and 입금: it is what of
// the amount was not paid (ReceivableCredit). It is derived: never compared
// by the guarded edit, made again from the merged amount and payment before
// any write.

#include "ledger/gwl_ledger_book.h"

#include <QString>

namespace gw {

struct ReceiptEntry {
    QString date;               // "YYYY.MM.DD" as typed
    QString content, remark;
    qint64 price = 0, quantity = 0, amount = 0, paid = 0, credit = 0;
};

// What an entry of amount with paid paid goes on credit: amount − paid, 0
// when paid covers the amount; an entry without an amount (a credit of its
// own, a payment) keeps the typed credit.
qint64 ReceivableCredit(qint64 amount, qint64 paid, qint64 typed);

class ReceivableLedger : public LedgerBook {
public:
    // `table` is open on GWLST.DBF (OpenReceivableTable); not owned.
    ReceivableLedger(DataTable &table, const QString &ledgerKey);

    QString ledgerKey() const { return m_key; }
    QString bookKey() const override { return m_key; }
    void setBookKey(const QString &key) override;
    // Also makes the closing balance known when it repaired anything.
    void repairBalances() override;
    // Puts a cursor of GWLST on tag GWLST01 scoped to the ledger key, or
    // to the key followed by the bounds of a period.
    void scopeLedger(gwdb::Cursor &cursor) const;
    void scopePeriod(gwdb::Cursor &cursor, const QByteArray &from, const QByteArray &to) const;
    void scope(gwdb::Cursor &cursor) const override { scopeLedger(cursor); }

    // Recomputes from recno to the ledger's end. The start is the entry's
    // carried balance when not 0, else the previous entry's balance (0
    // for the first); afterwards the closing balance is known.
    void recalcFrom(quint32 recno);
    // Refuses (UserError) a figure wider than its field or a balance the
    // save would make too wide for its field, with nothing written; else
    // writes the entry (editRecno 0: a new one) and recomputes from it.
    // An edit is refused, nothing written, when a value of the entry
    // `guard` noted was changed elsewhere (RecordChangedElsewhere with the
    // outcome) or the entry is gone (RecordGoneElsewhere); see LedgerBook.
    // Returns its recno.
    quint32 save(const ReceiptEntry &entry, quint32 editRecno, const GuardedEdit &guard = {});
    // Deletes the entry and recomputes from its place (the start is the
    // balance of the entry before it); refused, nothing written, when the
    // entry `guard` noted changed or went meanwhile.
    void remove(quint32 recno, const GuardedEdit &guard = {});

    bool balanceChanged() const { return m_changed; }
    qint64 closingBalance() const { return m_closing; }

protected:
    Row readRow(const Source &source) const override;
    QStringList derivedFields() const override;
    void deriveEntry(gwdb::Table &t) const override;
    QList<BalanceField> balanceFields() const override;
    std::optional<QList<qint64>> advance(const Row &row, qint64 &balance) const override;

private:
    void recompute(quint32 recno, bool useCarried);

    QString m_key;
    bool m_changed = false;
    qint64 m_closing = 0;
};

} // namespace gw
