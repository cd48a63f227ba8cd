/*
 * Keeps the running balances stored in one book's entries in step with its rows. Recomputing,
 * saving and deleting follow one path inside a batch: read the scoped rows into memory, find the
 * first whose stored balance the rule does not give, move the start back to it when it lies
 * earlier, plan the new balances, and only then write. The concrete book supplies the scope, the
 * reading of a row and the balance rule. The scans run on the table's own cursor, so they move it
 * for whoever else reads from it.
 */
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

// The lambdas keep a reference and read at the time of the call: one Source made before a loop
// follows the cursor from row to row, and it must not outlive the cursor.
LedgerBook::Source LedgerBook::sourceOf(const gwdb::Cursor &c)
{
    return {[&c](const char *f) { return c.paddedText(f); }, [&c](const char *f) { return c.integer(f); }};
}

// Reads the record buffer, so inside an append's fill or a guarded write it sees values that are
// not stored yet.
LedgerBook::Source LedgerBook::sourceOf(const gwdb::Table &t)
{
    return {[&t](const char *f) { return t.paddedText(t.fieldIndexOrThrow(QString::fromLatin1(f))); },
            [&t](const char *f) { return t.integer(t.fieldIndexOrThrow(QString::fromLatin1(f))); }};
}

QList<LedgerBook::Row> LedgerBook::rows() const
{
    gwdb::Cursor &c = m_table.cursor();
    scope(c);
    return rowsOf(c);
}

QList<LedgerBook::Row> LedgerBook::rowsOf(gwdb::Cursor &c) const
{
    const QList<BalanceField> fields = balanceFields();
    const Source source = sourceOf(c);
    QList<Row> all;
    for (bool more = c.first(); more; more = c.next()) {
        Row row = readRow(source);
        row.recno = c.recno();
        for (const BalanceField &f : fields)
            row.stored.append(c.integer(f.field));
        all.append(row);
    }
    return all;
}

// Cuts and pads by CP949 bytes, not characters, because the result is compared bytewise with the
// rows' order keys.
QByteArray LedgerBook::orderOf(const QString &bookKey, const QString &date) const
{
    const gwdb::Table &t = m_table.table();
    auto padded = [&t](const char *field, const QString &text) {
        const int width = t.field(t.fieldIndexOrThrow(QString::fromLatin1(field))).width;
        return cp949::encode(text).left(width).leftJustified(width, ' ');
    };
    return padded("GWLST01", bookKey) + padded("GWLST02", date);
}

// Values pair with balanceFields() by position. An empty list writes nothing, which is what a new
// entry that takes no part in the balance gets.
void LedgerBook::setBalances(const QList<qint64> &values)
{
    gwdb::Table &t = m_table.table();
    const QList<BalanceField> fields = balanceFields();
    for (qsizetype f = 0; f < fields.size() && f < values.size(); ++f)
        t.setInteger(t.fieldIndexOrThrow(QString::fromLatin1(fields[f].field)), values[f]);
}

// Only collects the writes, so a balance that does not fit throws before the first of them is
// carried out. A `from` at or past the end plans nothing and leaves `closing` at the last row's
// stored balance, or 0 for an empty book.
QList<LedgerBook::Write> LedgerBook::plan(const QList<Row> &rows, qsizetype from, bool useCarried,
                                          qint64 &closing) const
{
    QList<Write> writes;
    closing = rows.isEmpty() ? 0 : rows.last().balance;
    if (from < 0 || from >= rows.size())
        return writes;
    // A carried balance of 0 counts as none and falls back to the previous row's stored balance.
    // That value can be relied on only because startOf has already moved `from` back to any wrong
    // entry before it.
    qint64 balance = useCarried ? rows[from].carried : 0;
    if (balance == 0 && from > 0)
        balance = rows[from - 1].balance;
    const gwdb::Table &t = m_table.table();
    const QList<BalanceField> fields = balanceFields();
    // Example with a rule that adds figures[0]: stored balances 100, 150, 170 and from = 1. The
    // start is 100; if row 1 now holds 30 and row 2 holds 20, the planned values are 130 and 150,
    // and closing becomes 150.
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

// Replays the rule from the first row's carried balance, whatever useCarried a caller has. Rows
// for which advance gives nullopt are not compared.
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

// Searches up to and including `from`, so a wrong entry further on changes nothing; the recompute
// reaches it anyway. Example: from = 5 and the wrong entry at 2 gives 2 with useCarried false, so
// plan starts from row 1's balance. With `from` equal to the row count every row is searched.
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

// A row whose stored values already match costs no record write.
void LedgerBook::writeBalances(const Write &write)
{
    if (write.values != write.stored)
        m_table.table().editRecord(write.recno, [&] { setBalances(write.values); });
}

QList<GuardedValue> LedgerBook::entryValues() const
{
    const gwdb::Table &t = m_table.table();
    QList<int> skipped{t.fieldIndexOrThrow(QStringLiteral("GWLST01"))};
    for (const BalanceField &f : balanceFields())
        skipped.append(t.fieldIndexOrThrow(QString::fromLatin1(f.field)));
    const QStringList derived = derivedFields();
    QList<GuardedValue> values;
    for (int i = 0; i < t.fieldCount(); ++i)
        if (!skipped.contains(i))
            values.append(GuardedValue({i}, {}, derived.contains(t.field(i).name)));
    return values;
}

// Must run before any balance is written in the batch: it throws when the entry was not written,
// and the callers' balance loops are then never reached.
void LedgerBook::guardedWrite(const GuardedEdit &guard, quint32 recno, const std::function<void()> &set,
                              GuardedEdit::Options options)
{
    gwdb::Table &t = m_table.table();
    // Works on a copy because the caller's note is const and begin() may have to fill it.
    GuardedEdit note = guard;
    if (!note.isSet())
        note.begin(t, recno, -1, entryValues());   // no note given: the entry as stored now
    else if (note.recno() != recno)
        throw RecordGoneElsewhere();   // a note of another entry guards nothing
    if (!note.isSet())
        throw RecordGoneElsewhere(GoneReason::Deleted);
    // The entry stays in this book: under the key it was noted with, or
    // under the book's key now (its customer's code changed meanwhile).
    const gwdb::Field &keyField = t.field(t.fieldIndexOrThrow(QStringLiteral("GWLST01")));
    const QByteArray notedKey = note.image().mid(keyField.offset, keyField.width);
    const QByteArray key = orderOf(bookKey(), {}).left(keyField.width);
    // Either key is accepted, so an entry still counts as this book's when the code was changed on
    // only one side. The lambda refers to locals and is valid only during this call.
    options.goneMark = [&](const gwdb::Table &, const QByteArray &stored) {
        const QByteArray now = stored.mid(keyField.offset, keyField.width);
        return now != notedKey && now != key;
    };
    RaiseUnwritten(note.write(t, set, options));
}

// Equal keys are ordered by record number. Example: keys A (record 5) and B (record 9); a new B
// entry has the largest number and lands at 2, while an edited record 7 with key B lands at 1.
qsizetype LedgerBook::placeOf(const QList<Row> &rows, const Row &entry)
{
    qsizetype at = 0;
    while (at < rows.size()
           && (rows[at].order < entry.order || (rows[at].order == entry.order && rows[at].recno < entry.recno)))
        ++at;
    return at;
}

qint64 LedgerBook::recalc(quint32 recno, bool useCarried)
{
    qint64 closing = 0;
    m_table.table().runBatch([&] {
        const QList<Row> all = rows();
        // Starts past the end, so recno 0 or one not found recomputes nothing unless startOf finds
        // a wrong entry.
        qsizetype from = all.size();
        for (qsizetype i = 0; recno && i < all.size(); ++i) {
            if (all[i].recno == recno) {
                from = i;
                break;
            }
        }
        from = startOf(all, from, firstWrongEntry(all), useCarried);
        for (const Write &w : plan(all, from, useCarried, closing))
            writeBalances(w);
    });
    return closing;
}

quint32 LedgerBook::saveEntry(quint32 editRecno, const GuardedEdit &guard, const std::function<void()> &fillNew,
                              const std::function<void()> &fill, bool fromFirstOnEdit, bool useCarried, qint64 &closing)
{
    gwdb::Table &t = m_table.table();
    quint32 recno = editRecno;
    t.runBatch([&] {
        const QList<Row> all = rows();
        const quint32 wrong = firstWrongEntry(all);
        // The recompute the save causes, worked out from the entry as it
        // will be stored (merged, its derived values made again), in the
        // place the tag will give it, before it is written.
        QList<Write> writes;
        // Each call starts again from `all` and replaces `writes` and `closing`, so a plan never
        // builds on an earlier one. `carried` is a copy for the same reason, as startOf may change
        // it.
        auto planFor = [&](Row entry) {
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
            // The largest number stands in for the record number a new entry does not have yet: it
            // sorts after its equals and marks its own planned write.
            entry.recno = editRecno ? editRecno : std::numeric_limits<quint32>::max();
            const qsizetype at = placeOf(trial, entry);
            trial.insert(at, entry);
            bool carried = useCarried;
            const qsizetype from = startOf(trial, editRecno && fromFirstOnEdit ? 0 : at, wrong, carried);
            writes = plan(trial, from, carried, closing);
            QList<qint64> own;
            for (const Write &w : std::as_const(writes))
                if (w.at == at)
                    own = w.values;
            return own;
        };
        if (editRecno == 0) {
            // A new entry is written with its own balances.
            recno = t.appendRecord([&] {
                fillNew();
                deriveEntry(t);
                const QList<qint64> own = planFor(readRow(sourceOf(t)));
                setBalances(own);
            });
            writes.removeIf([](const Write &w) { return w.recno == std::numeric_limits<quint32>::max(); });
        } else {
            GuardedEdit::Options options;
            options.policy = GuardPolicy::Ask;
            options.mergeFirst = true;
            // The plan is made here because only now does the buffer hold the merged entry. The
            // returned own balances are not needed; they are also in `writes` and follow in the
            // loop below.
            options.derive = [&](const GuardOutcome &) {
                deriveEntry(t);
                planFor(readRow(sourceOf(t)));
            };
            guardedWrite(guard, editRecno, fill, options);
        }
        for (const Write &w : std::as_const(writes))
            writeBalances(w);
    });
    return recno;
}

// Example with a rule that adds figures[0]: balances 100, 150, 130 and the second entry deleted.
// The last one (-20) moves to its place, starts from 100 and gets 80, which is the closing balance
// returned.
qint64 LedgerBook::removeEntry(quint32 recno, const GuardedEdit &guard, const std::function<void()> &clear)
{
    gwdb::Table &t = m_table.table();
    qint64 closing = 0;
    t.runBatch([&] {
        const QList<Row> all = rows();
        closing = all.isEmpty() ? 0 : all.last().balance;
        QList<Row> trial = all;
        const auto at = std::find_if(trial.cbegin(), trial.cend(), [recno](const Row &r) { return r.recno == recno; });
        QList<Write> writes;
        if (at != trial.cend()) {
            // After the erase this index is that of the following entry. When the last entry goes
            // it equals the row count: normally nothing is planned and closing is the balance of
            // the row before, or 0 when none is left.
            const qsizetype place = at - trial.cbegin();
            const quint32 wrong = firstWrongEntry(all);
            trial.erase(at);
            // The entry after the deleted one starts from the balance before it.
            bool carried = false;
            const qsizetype from = startOf(trial, place, wrong, carried);
            writes = plan(trial, from, carried, closing);
        }
        // The entry goes in one record write: the marker, its cleared
        // figures and the delete mark; refused at any change elsewhere.
        const int dateField = t.fieldIndexOrThrow(QStringLiteral("GWLST02"));
        GuardedEdit::Options options;
        options.policy = GuardPolicy::Refuse;
        options.remove = true;
        guardedWrite(guard, recno, [&] {
            clear();
            t.setText(dateField, cp949::encode(RecordForm::deletedMarker()));
        }, options);
        for (const Write &w : std::as_const(writes))
            writeBalances(w);
    });
    return closing;
}

} // namespace gw
