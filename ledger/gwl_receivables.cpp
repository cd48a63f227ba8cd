#include "ledger/gwl_receivables.h"

#include "ledger/gwl_amounts.h"
#include "core/cp949.h"
#include "foundation/record_form.h"

namespace gw {

namespace {

const QByteArray kTag = QByteArrayLiteral("GWLST01");

int fieldOf(const gwdb::Table &t, const char *name)
{
    return t.fieldIndexOrThrow(QString::fromLatin1(name));
}

} // namespace

ReceivableLedger::ReceivableLedger(DataTable &table, const QString &ledgerKey)
    : m_table(table), m_key(ledgerKey)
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

qint64 ReceivableLedger::entryCount() const
{
    gwdb::Cursor &c = m_table.cursor();
    scopeLedger(c);
    return c.count();
}

quint32 ReceivableLedger::lastEntry() const
{
    gwdb::Cursor &c = m_table.cursor();
    scopeLedger(c);
    return c.last() ? c.recno() : 0;
}

void ReceivableLedger::recalcFrom(quint32 recno)
{
    recalc(recno, true);
}

void ReceivableLedger::recalc(quint32 recno, bool useCarried)
{
    gwdb::Cursor &c = m_table.cursor();
    gwdb::Table &t = m_table.table();
    scopeLedger(c);
    m_changed = true;
    if (recno == 0 || !c.go(recno)) {
        m_closing = c.last() ? c.integer("GWLST08") : 0;
        return;
    }
    qint64 balance = useCarried ? c.integer("GWLST04") : 0;
    if (balance == 0) {
        if (c.prev())
            balance = c.integer("GWLST08");
        c.go(recno);
    }
    const int carried = fieldOf(t, "GWLST04");
    const int after = fieldOf(t, "GWLST08");
    for (bool more = true; more; more = c.next()) {
        const qint64 start = balance;
        if (c.integer("GWLST05") + c.integer("GWLST07") != 0)
            balance += c.integer("GWLST07");
        else
            balance -= c.integer("GWLST06");
        CheckFitsField(t, "GWLST04", start, QStringLiteral("이월금액"));
        CheckFitsField(t, "GWLST08", balance, QStringLiteral("미수잔액"));
        t.editRecord(c.recno(), [&] {
            t.setInteger(carried, start);
            t.setInteger(after, balance);
        });
    }
    m_closing = balance;
}

quint32 ReceivableLedger::save(const ReceiptEntry &entry, quint32 editRecno)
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
    quint32 recno = editRecno;
    if (editRecno == 0) {
        recno = t.appendRecord([&] {
            t.setText(fieldOf(t, "GWLST01"), cp949::encode(m_key));
            fill();
        });
        t.unlock(recno);
    } else {
        t.editRecord(editRecno, fill);
    }
    recalcFrom(recno);
    return recno;
}

void ReceivableLedger::remove(quint32 recno)
{
    gwdb::Table &t = m_table.table();
    gwdb::Cursor &c = m_table.cursor();
    scopeLedger(c);
    quint32 next = 0;
    if (c.go(recno) && c.next())
        next = c.recno();
    t.editRecord(recno, [&] {
        t.setText(fieldOf(t, "GWLST02"), cp949::encode(RecordForm::deletedMarker()));
        t.setInteger(fieldOf(t, "GWLST06"), 0);
        t.setInteger(fieldOf(t, "GWLST07"), 0);
    });
    RecordForm::MarkAndDeleteRecord(t, recno, fieldOf(t, "GWLST02"));
    // The entry after the deleted one starts from the balance before it.
    recalc(next, false);
}

} // namespace gw
