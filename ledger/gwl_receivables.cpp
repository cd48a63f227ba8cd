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
    const QByteArray key = cp949::encode(m_key);
    cursor.clearFilter();
    cursor.setOrder(kTag);
    cursor.setScope(key + from, key + to);
}

LedgerBook::Row ReceivableLedger::readRow(const gwdb::Cursor &c) const
{
    Row row;
    row.recno = c.recno();
    row.order = c.paddedText("GWLST01") + c.paddedText("GWLST02");
    row.figures[0] = c.integer("GWLST05");
    row.figures[1] = c.integer("GWLST06");
    row.figures[2] = c.integer("GWLST07");
    row.carried = c.integer("GWLST04");
    row.balance = c.integer("GWLST08");
    return row;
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
    auto fillNew = [&] {
        t.setText(fieldOf(t, "GWLST01"), cp949::encode(m_key));
        fill();
    };
    Row row;
    row.order = orderOf(m_key, entry.date);
    row.figures[0] = entry.amount;
    row.figures[1] = entry.paid;
    row.figures[2] = entry.credit;
    qint64 closing = 0;
    const quint32 recno = saveEntry(row, editRecno, guard, fillNew, fill, false, true, closing);
    // Only a save that went through changes the balance handed back.
    m_changed = true;
    m_closing = closing;
    return recno;
}

void ReceivableLedger::remove(quint32 recno, const GuardedEdit &guard)
{
    gwdb::Table &t = m_table.table();
    m_closing = removeEntry(recno, guard, [&] {
        t.setInteger(fieldOf(t, "GWLST06"), 0);
        t.setInteger(fieldOf(t, "GWLST07"), 0);
    });
    m_changed = true;
}

} // namespace gw
