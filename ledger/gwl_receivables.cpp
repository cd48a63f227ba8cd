/*
 * Keeps the receivable balances of one customer's receipts ledger in step with its entries. The
 * class supplies the rules: how a row is read, which credit an entry has and how a row moves the
 * balance. Saving, removing and recalculating go through the LedgerBook base, and the resulting
 * closing balance and a changed flag are kept for the caller.
 */
#include "ledger/gwl_receivables.h"

#include "ledger/gwl_amounts.h"
#include "core/cp949.h"

namespace gw {

namespace {

const QByteArray kTag = QByteArrayLiteral("GWLST01");

int fieldOf(const gwdb::Table &t, const char *name)
{
    return t.fieldIndexOrThrow(QString::fromLatin1(name));
}

} // namespace

ReceivableLedger::ReceivableLedger(DataTable &table, const QString &ledgerKey)
    : LedgerBook(table), m_key(ledgerKey)
{
}

void ReceivableLedger::scopeLedger(gwdb::Cursor &cursor) const
{
    const QByteArray key = cp949::encode(m_key);
    cursor.clearFilter();
    cursor.setOrder(kTag);
    cursor.setScope(key, key);
}

void ReceivableLedger::scopePeriod(gwdb::Cursor &cursor, const QByteArray &from,
                                   const QByteArray &to) const
{
    // from and to are joined to the key as they are, so they must already be bytes in the form the
    // index holds.
    const QByteArray key = cp949::encode(m_key);
    cursor.clearFilter();
    cursor.setOrder(kTag);
    cursor.setScope(key + from, key + to);
}

qint64 ReceivableCredit(qint64 amount, qint64 paid, qint64 typed)
{
    // With an amount of 10,000, 4,000 paid leaves 6,000 on credit and 12,000 paid leaves 0.
    if (amount <= 0)
        return typed;
    return paid < amount ? amount - paid : 0;
}

void ReceivableLedger::setBookKey(const QString &key)
{
    m_key = key;
}

LedgerBook::Row ReceivableLedger::readRow(const Source &s) const
{
    Row row;
    // Padded texts keep the parts at fixed widths, so rows order by ledger key and then by date.
    // The places in figures are fixed too: advance expects amount, payment and credit at 0, 1 and
    // 2.
    row.order = s.padded("GWLST01") + s.padded("GWLST02");
    row.figures[0] = s.integer("GWLST05");
    row.figures[1] = s.integer("GWLST06");
    row.figures[2] = s.integer("GWLST07");
    row.carried = s.integer("GWLST04");
    row.balance = s.integer("GWLST08");
    return row;
}

QStringList ReceivableLedger::derivedFields() const
{
    return {QStringLiteral("GWLST07")};
}

// The stored credit serves as the typed one, so an entry without an amount keeps it and a second
// run changes nothing.
void ReceivableLedger::deriveEntry(gwdb::Table &t) const
{
    const int credit = fieldOf(t, "GWLST07");
    t.setInteger(credit, ReceivableCredit(t.integer(fieldOf(t, "GWLST05")), t.integer(fieldOf(t, "GWLST06")),
                                          t.integer(credit)));
}

void ReceivableLedger::repairBalances()
{
    // When no entry is wrong nothing is recomputed, and balanceChanged stays as it was.
    if (firstWrongEntry(rows()))
        recompute(0, true);
}

QList<LedgerBook::BalanceField> ReceivableLedger::balanceFields() const
{
    return {{"GWLST04", QStringLiteral("이월금액")}, {"GWLST08", QStringLiteral("미수잔액")}};
}

std::optional<QList<qint64>> ReceivableLedger::advance(const Row &row, qint64 &balance) const
{
    // A sale adds what went on credit; a payment subtracts what was paid.
    const qint64 start = balance;
    if (row.figures[0] + row.figures[2] != 0)
        balance += row.figures[2];
    else
        balance -= row.figures[1];
    return QList<qint64>{start, balance};
}

void ReceivableLedger::recalcFrom(quint32 recno)
{
    recompute(recno, true);
}

void ReceivableLedger::recompute(quint32 recno, bool useCarried)
{
    m_changed = true;
    m_closing = recalc(recno, useCarried);
}

quint32 ReceivableLedger::save(const ReceiptEntry &entry, quint32 editRecno, const GuardedEdit &guard)
{
    gwdb::Table &t = m_table.table();
    CheckFitsField(t, "GWLST09", entry.price, QStringLiteral("거래단가"));
    CheckFitsField(t, "GWLST10", entry.quantity, QStringLiteral("수량"));
    CheckFitsField(t, "GWLST05", entry.amount, QStringLiteral("금액"));
    CheckFitsField(t, "GWLST06", entry.paid, QStringLiteral("입금"));
    CheckFitsField(t, "GWLST07", entry.credit, QStringLiteral("외상"));
    auto fill = [&] {
        t.setText(fieldOf(t, "GWLST02"), cp949::encode(entry.date));
        t.setMemo(fieldOf(t, "GWLST03"), cp949::encode(entry.content.trimmed()));
        t.setInteger(fieldOf(t, "GWLST05"), entry.amount);
        t.setInteger(fieldOf(t, "GWLST06"), entry.paid);
        t.setInteger(fieldOf(t, "GWLST07"), entry.credit);
        t.setInteger(fieldOf(t, "GWLST09"), entry.price);
        t.setInteger(fieldOf(t, "GWLST10"), entry.quantity);
        t.setMemo(fieldOf(t, "GWLST88"), cp949::encode(entry.remark.trimmed()));
    };
    // The ledger key is written for new entries; an edit leaves it alone.
    auto fillNew = [&] {
        t.setText(fieldOf(t, "GWLST01"), cp949::encode(m_key));
        fill();
    };
    qint64 closing = 0;
    const quint32 recno = saveEntry(editRecno, guard, fillNew, fill, false, true, closing);
    // Only a save that went through changes the balance handed back.
    m_changed = true;
    m_closing = closing;
    return recno;
}

void ReceivableLedger::remove(quint32 recno, const GuardedEdit &guard)
{
    gwdb::Table &t = m_table.table();
    // With payment and credit at 0, advance leaves the balance unchanged whichever branch it
    // takes, so the entry no longer counts.
    m_closing = removeEntry(recno, guard, [&] {
        t.setInteger(fieldOf(t, "GWLST06"), 0);
        t.setInteger(fieldOf(t, "GWLST07"), 0);
    });
    m_changed = true;
}

} // namespace gw
