#include "ledger/gwl_ledger_book.h"

#include "core/cp949.h"
#include "ledger/gwl_amounts.h"
#include "foundation/record_form.h"

#include <limits>

namespace gw {

qint64 LedgerBook::entryCount() const
{
    gwdb::Cursor &c = m_table.cursor();
    scope(c);
    return c.count();
}

quint32 LedgerBook::firstEntry() const
{
    gwdb::Cursor &c = m_table.cursor();
    scope(c);
    return c.first() ? c.recno() : 0;
}

quint32 LedgerBook::lastEntry() const
{
    gwdb::Cursor &c = m_table.cursor();
    scope(c);
    return c.last() ? c.recno() : 0;
}

QList<LedgerBook::Row> LedgerBook::rows() const
{
    gwdb::Cursor &c = m_table.cursor();
    scope(c);
    QList<Row> all;
    for (bool more = c.first(); more; more = c.next())
        all.append(readRow(c));
    return all;
}

QByteArray LedgerBook::orderOf(const QString &bookKey, const QString &date) const
{
    const gwdb::Table &t = m_table.table();
    auto padded = [&t](const char *field, const QString &text) {
        const int width = t.field(t.fieldIndexOrThrow(QString::fromLatin1(field))).width;
        return cp949::encode(text).left(width).leftJustified(width, ' ');
    };
    return padded("GWLST01", bookKey) + padded("GWLST02", date);
}

QList<LedgerBook::Write> LedgerBook::plan(const QList<Row> &rows, qsizetype from, bool useCarried,
                                          qint64 &closing) const
{
    QList<Write> writes;
    closing = rows.isEmpty() ? 0 : rows.last().balance;
    if (from < 0 || from >= rows.size())
        return writes;
    qint64 balance = useCarried ? rows[from].carried : 0;
    if (balance == 0 && from > 0)
        balance = rows[from - 1].balance;
    const gwdb::Table &t = m_table.table();
    const QList<BalanceField> fields = balanceFields();
    for (qsizetype i = from; i < rows.size(); ++i) {
        const std::optional<QList<qint64>> values = advance(rows[i], balance);
        if (!values)
            continue;
        for (qsizetype f = 0; f < fields.size(); ++f)
            CheckFitsField(t, fields[f].field, values->at(f), fields[f].caption);
        writes.append({rows[i].recno, *values});
    }
    closing = balance;
    return writes;
}

void LedgerBook::apply(const QList<Write> &writes)
{
    gwdb::Table &t = m_table.table();
    QList<int> indexes;
    for (const BalanceField &f : balanceFields())
        indexes.append(t.fieldIndexOrThrow(QString::fromLatin1(f.field)));
    for (const Write &w : writes) {
        t.editRecord(w.recno, [&] {
            for (qsizetype f = 0; f < indexes.size(); ++f)
                t.setInteger(indexes[f], w.values[f]);
        });
    }
}

qint64 LedgerBook::recalc(quint32 recno, bool useCarried)
{
    const QList<Row> all = rows();
    qsizetype from = -1;
    for (qsizetype i = 0; recno && i < all.size(); ++i) {
        if (all[i].recno == recno) {
            from = i;
            break;
        }
    }
    qint64 closing = 0;
    const QList<Write> writes = plan(all, from, useCarried, closing);
    apply(writes);
    return closing;
}

quint32 LedgerBook::saveEntry(Row entry, quint32 editRecno, const std::function<void()> &fillNew,
                              const std::function<void()> &fill, bool fromFirstOnEdit, bool useCarried)
{
    // The recompute the save causes, worked out with the entry in the place
    // the tag will give it (after its equals when new), before any write.
    QList<Row> trial = rows();
    if (editRecno)
        trial.removeIf([editRecno](const Row &r) { return r.recno == editRecno; });
    entry.recno = editRecno ? editRecno : std::numeric_limits<quint32>::max();
    qsizetype at = 0;
    while (at < trial.size()
           && (trial[at].order < entry.order || (trial[at].order == entry.order && trial[at].recno < entry.recno)))
        ++at;
    trial.insert(at, entry);
    qint64 closing = 0;
    plan(trial, editRecno && fromFirstOnEdit ? 0 : at, useCarried, closing);

    gwdb::Table &t = m_table.table();
    quint32 recno = editRecno;
    if (editRecno == 0) {
        recno = t.appendRecord(fillNew);
    } else {
        t.editRecord(editRecno, fill);
    }
    recalc(editRecno && fromFirstOnEdit ? firstEntry() : recno, useCarried);
    return recno;
}

void LedgerBook::removeEntry(quint32 recno, const std::function<void()> &clear)
{
    QList<Row> trial = rows();
    qsizetype at = -1;
    for (qsizetype i = 0; i < trial.size(); ++i) {
        if (trial[i].recno == recno) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return;
    trial.removeAt(at);
    qint64 closing = 0;
    plan(trial, at, false, closing);
    const quint32 next = at < trial.size() ? trial[at].recno : 0;

    gwdb::Table &t = m_table.table();
    t.editRecord(recno, clear);
    RecordForm::MarkAndDeleteRecord(t, recno, t.fieldIndexOrThrow(QStringLiteral("GWLST02")));
    // The entry after the deleted one starts from the balance before it.
    recalc(next, false);
}

} // namespace gw
