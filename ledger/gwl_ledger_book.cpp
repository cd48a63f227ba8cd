#include "ledger/gwl_ledger_book.h"

#include "core/cp949.h"
#include "ledger/gwl_amounts.h"
#include "foundation/record_form.h"

#include <algorithm>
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
    const QList<BalanceField> fields = balanceFields();
    QList<Row> all;
    for (bool more = c.first(); more; more = c.next()) {
        Row row = readRow(c);
        for (const BalanceField &f : fields)
            row.stored.append(c.integer(f.field));
        all.append(row);
    }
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

void LedgerBook::setBalances(const QList<qint64> &values)
{
    gwdb::Table &t = m_table.table();
    const QList<BalanceField> fields = balanceFields();
    for (qsizetype f = 0; f < fields.size() && f < values.size(); ++f)
        t.setInteger(t.fieldIndexOrThrow(QString::fromLatin1(fields[f].field)), values[f]);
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
        writes.append({i, rows[i].recno, *values, rows[i].stored});
    }
    closing = balance;
    return writes;
}

quint32 LedgerBook::firstWrongEntry(const QList<Row> &rows) const
{
    if (rows.isEmpty())
        return 0;
    qint64 balance = rows.first().carried;
    for (const Row &row : rows) {
        const std::optional<QList<qint64>> values = advance(row, balance);
        if (values && *values != row.stored)
            return row.recno;
    }
    return 0;
}

qsizetype LedgerBook::startOf(const QList<Row> &rows, qsizetype from, quint32 wrong, bool &useCarried) const
{
    for (qsizetype i = 0; wrong && i <= from && i < rows.size(); ++i) {
        if (rows[i].recno != wrong)
            continue;
        // A wrong entry after the first carries a wrong balance into it:
        // the start is the previous entry's balance.
        if (i > 0)
            useCarried = false;
        else if (i < from)
            useCarried = true;
        return i;
    }
    return from;
}

void LedgerBook::apply(const Write &write)
{
    if (write.values != write.stored)
        m_table.table().editRecord(write.recno, [&] { setBalances(write.values); });
}

QList<GuardedValue> LedgerBook::entryValues() const
{
    const gwdb::Table &t = m_table.table();
    QList<int> balances;
    for (const BalanceField &f : balanceFields())
        balances.append(t.fieldIndexOrThrow(QString::fromLatin1(f.field)));
    QList<GuardedValue> values;
    for (int i = 0; i < t.fieldCount(); ++i)
        if (!balances.contains(i))
            values.append(GuardedValue{{i}, {}, {}});
    return values;
}

void LedgerBook::checkGuard(const GuardedEdit &guard, quint32 recno, const std::function<void()> &set) const
{
    if (!guard.isSet())
        return;
    // A note of another entry than the one written guards nothing.
    if (guard.recno() != recno)
        throw RecordGoneElsewhere();
    gwdb::Table &t = m_table.table();
    if (set)
        guard.checkAhead(t, set);
    else
        t.editRecord(recno, [&] { guard.checkUnchanged(t); });
}

qint64 LedgerBook::recalc(quint32 recno, bool useCarried)
{
    qint64 closing = 0;
    m_table.table().runBatch([&] {
        const QList<Row> all = rows();
        qsizetype from = all.size();
        for (qsizetype i = 0; recno && i < all.size(); ++i) {
            if (all[i].recno == recno) {
                from = i;
                break;
            }
        }
        from = startOf(all, from, firstWrongEntry(all), useCarried);
        for (const Write &w : plan(all, from, useCarried, closing))
            apply(w);
    });
    return closing;
}

quint32 LedgerBook::saveEntry(Row entry, quint32 editRecno, const GuardedEdit &guard,
                              const std::function<void()> &fillNew, const std::function<void()> &fill,
                              bool fromFirstOnEdit, bool useCarried, qint64 &closing)
{
    gwdb::Table &t = m_table.table();
    quint32 recno = editRecno;
    t.runBatch([&] {
        if (editRecno)
            checkGuard(guard, editRecno, fill);
        const QList<Row> all = rows();
        const quint32 wrong = firstWrongEntry(all);
        // The recompute the save causes, worked out with the entry in the
        // place the tag will give it (after its equals when new), before
        // any write.
        QList<Row> trial = all;
        if (editRecno) {
            const auto stored = std::find_if(trial.cbegin(), trial.cend(),
                                             [editRecno](const Row &r) { return r.recno == editRecno; });
            if (stored == trial.cend())
                throw RecordGoneElsewhere();
            // An edited entry keeps the balance carried into it.
            entry.carried = stored->carried;
            trial.erase(stored);
        }
        entry.recno = editRecno ? editRecno : std::numeric_limits<quint32>::max();
        qsizetype at = 0;
        while (at < trial.size()
               && (trial[at].order < entry.order
                   || (trial[at].order == entry.order && trial[at].recno < entry.recno)))
            ++at;
        trial.insert(at, entry);
        bool carried = useCarried;
        const qsizetype from = startOf(trial, editRecno && fromFirstOnEdit ? 0 : at, wrong, carried);
        const QList<Write> writes = plan(trial, from, carried, closing);

        // In the book's order: the entry with its own balances in one
        // record write, the others where their balances change.
        bool written = false;
        auto writeEntry = [&](const QList<qint64> &own) {
            written = true;
            if (editRecno == 0) {
                recno = t.appendRecord([&] {
                    fillNew();
                    setBalances(own);
                });
            } else {
                t.editRecord(editRecno, [&] {
                    fill();
                    setBalances(own);
                });
            }
        };
        for (const Write &w : writes) {
            if (w.at == at) {
                writeEntry(w.values);
                continue;
            }
            if (!written && w.at > at)
                writeEntry({});
            apply(w);
        }
        if (!written)
            writeEntry({});
    });
    return recno;
}

qint64 LedgerBook::removeEntry(quint32 recno, const GuardedEdit &guard, const std::function<void()> &clear)
{
    gwdb::Table &t = m_table.table();
    qint64 closing = 0;
    t.runBatch([&] {
        checkGuard(guard, recno);
        const QList<Row> all = rows();
        QList<Row> trial = all;
        qsizetype at = -1;
        for (qsizetype i = 0; i < trial.size(); ++i) {
            if (trial[i].recno == recno) {
                at = i;
                break;
            }
        }
        if (at < 0) {
            closing = all.isEmpty() ? 0 : all.last().balance;
            return;
        }
        const quint32 wrong = firstWrongEntry(all);
        trial.removeAt(at);
        // The entry after the deleted one starts from the balance before it.
        bool carried = false;
        const qsizetype from = startOf(trial, at, wrong, carried);
        const QList<Write> writes = plan(trial, from, carried, closing);

        // In the book's order; the entry goes in one record write.
        const int dateField = t.fieldIndexOrThrow(QStringLiteral("GWLST02"));
        bool deleted = false;
        auto deleteEntry = [&] {
            deleted = true;
            t.editRecord(recno, [&] {
                clear();
                t.setText(dateField, cp949::encode(RecordForm::deletedMarker()));
                t.markDeleted();
            });
        };
        for (const Write &w : writes) {
            if (!deleted && w.at >= at)
                deleteEntry();
            apply(w);
        }
        if (!deleted)
            deleteEntry();
    });
    return closing;
}

} // namespace gw
