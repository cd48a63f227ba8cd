#include "quotations/gwg_quote_merge.h"

#include "core/cp949.h"
#include "core/text_routines.h"
#include "data/guarded_edit_texts.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/table.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace gw {

namespace {

QString text(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.paddedText(field));
}

// Line record recno as stored now; none when it is no line of key any more
// (deleted, or another quotation's).
std::optional<QuoteLine> storedLine(gwdb::Cursor &c, quint32 recno, const QByteArray &key)
{
    if (!c.go(recno) || c.isDeleted() || c.paddedText("LST01") != key)
        return std::nullopt;
    return ReadQuoteLine(c);
}

} // namespace

QList<quint32> QuoteLineRecords(DataTable &lines, const QString &key)
{
    gwdb::Cursor &c = lines.cursor();
    c.clearFilter();
    c.setOrder(QByteArray("LST01"));
    const QByteArray k = cp949::encode(key);
    QList<quint32> out;
    for (bool ok = c.seek(k); ok && c.paddedText("LST01") == k; ok = c.next())
        out.append(c.recno());
    return out;
}

QuoteLine ReadQuoteLine(const gwdb::Cursor &c)
{
    QuoteLine l;
    l.marked = text(c, "LST_X") == QLatin1String("Y");
    l.item = TrimRight(text(c, "LST_A"));
    l.quantity = c.integer("LST_B");
    l.spec = TrimRight(cp949::decode(c.memo("LST_C")));
    l.price = c.integer("LST_D");
    l.amount = c.integer("LST_E");
    return l;
}

QuoteLine MergeQuoteLine(const QuoteLine &base, const QuoteLine &mine, const QuoteLine &theirs, int row,
                         QList<GuardedValue> *both)
{
    QuoteLine merged = theirs;
    // Each input: this edit's when it changed it, else as stored. Texts as
    // the save stores them, so that one typed to what is stored is no change.
    const auto input = [&](auto QuoteLine::*field, const char *caption, auto stored) {
        const auto here = stored(mine.*field);
        if (here == stored(base.*field))
            return;
        if (both && stored(theirs.*field) != stored(base.*field) && stored(theirs.*field) != here)
            both->append(GuardedValue({}, guardtext::QuotationLineInput(row, QString::fromUtf8(caption))));
        merged.*field = mine.*field;
    };
    const auto same = [](const auto &v) { return v; };
    input(&QuoteLine::marked, "√", same);
    input(&QuoteLine::item, "품명", [](const QString &v) { return TrimRight(v); });
    input(&QuoteLine::quantity, "수량", same);
    input(&QuoteLine::spec, "규격", [](const QString &v) { return v.trimmed(); });
    input(&QuoteLine::price, "단가", same);
    // The amount follows from the merged inputs.
    if (!LineAmount(merged.quantity, merged.price, merged.amount))
        throw UserError(QuoteAmountTooWide());
    return merged;
}

QuoteLinePlan PlanQuoteLines(DataTable &lines, const Quote &quote, const QuoteNote &began)
{
    gwdb::Cursor &c = lines.cursor();
    const QByteArray key = cp949::encode(quote.key);
    QuoteLinePlan plan;
    QHash<quint32, QuoteLine> rewritten;
    for (qsizetype row = 0; row < quote.lines.size(); ++row) {
        const QuoteLine &mine = quote.lines[row];
        const bool blank = TrimRight(mine.item).isEmpty();
        const quint32 recno = began.lineOf(row);
        if (recno == 0) {
            if (!blank)
                plan.add.append(&mine);
            continue;
        }
        const QuoteLine &base = began.shown.lines.at(row);
        if (mine == base)
            continue;   // not changed here: the line stays as stored, whatever became of it
        const std::optional<QuoteLine> theirs = storedLine(c, recno, key);
        if (blank) {
            // Blanked here: deleted when nobody changed it elsewhere.
            if (theirs == base)
                plan.remove.append(recno);
            else if (theirs)
                plan.both.append(GuardedValue({}, guardtext::QuotationLine(int(row + 1))));
        } else if (!theirs) {
            // Changed here, deleted elsewhere.
            plan.both.append(GuardedValue({}, guardtext::QuotationLine(int(row + 1))));
        } else {
            const QuoteLine merged = MergeQuoteLine(base, mine, *theirs, int(row + 1), &plan.both);
            if (merged != *theirs) {
                plan.rewrite.append({recno, merged});
                rewritten.insert(recno, merged);
            }
        }
    }
    for (const quint32 recno : QuoteLineRecords(lines, quote.key)) {
        if (plan.remove.contains(recno))
            continue;
        QuoteLine line;
        if (const auto it = rewritten.constFind(recno); it != rewritten.cend()) {
            line = *it;
        } else {
            c.go(recno);
            line = ReadQuoteLine(c);
        }
        if (line.marked)
            plan.amount += line.amount;
    }
    for (const QuoteLine *l : std::as_const(plan.add))
        if (l->marked)
            plan.amount += l->amount;
    return plan;
}

Quote MergeQuoteEntry(const QuoteNote &began, const Quote &entry, QuoteNote &stored)
{
    const Quote &was = began.shown;
    const Quote &now = stored.shown;
    const auto pick = [](const QString &mine, const QString &base, const QString &theirs) {
        return mine != base ? mine : theirs;
    };
    Quote merged = now;
    merged.date = pick(entry.date, was.date, now.date);
    merged.client = pick(entry.client, was.client, now.client);
    merged.contact = pick(entry.contact, was.contact, now.contact);
    merged.title = pick(entry.title, was.title, now.title);
    merged.note = pick(entry.note, was.note, now.note);

    // Each row: this edit's line when it changed it (or it is a row of its
    // own), else the line it showed as stored now (an empty row when it is
    // gone). A row stays on its stored line while that line is stored.
    const qsizetype rows = entry.lines.size();
    QList<quint32> records(rows, 0);
    QList<QuoteLine> bases(rows);
    merged.lines.clear();
    QSet<quint32> shown;
    for (qsizetype row = 0; row < rows; ++row) {
        const QuoteLine &mine = entry.lines[row];
        const quint32 recno = began.lineOf(row);
        const bool changed = recno == 0 || mine != was.lines.at(row);
        const qsizetype at = recno ? stored.lineRecords.indexOf(recno) : -1;
        if (at >= 0) {
            records[row] = recno;
            bases[row] = now.lines[at];
            shown.insert(recno);
        }
        // A row on a stored line takes this edit's inputs into the line as
        // stored, its amount worked out again from them.
        if (at >= 0 && recno != 0 && !TrimRight(mine.item).isEmpty())
            merged.lines.append(MergeQuoteLine(was.lines.at(row), mine, now.lines[at], int(row + 1), nullptr));
        else
            merged.lines.append(changed ? mine : at >= 0 ? now.lines[at] : QuoteLine());
    }
    // Lines stored but in no row (added elsewhere) take the empty rows after
    // the last row that shows a stored line; without one left they stay as
    // stored, unshown.
    qsizetype free = 0;
    for (qsizetype row = 0; row < rows; ++row)
        if (records[row] != 0)
            free = row + 1;
    for (qsizetype at = 0; at < stored.lineRecords.size(); ++at) {
        if (shown.contains(stored.lineRecords[at]))
            continue;
        while (free < rows && !TrimRight(merged.lines[free].item).isEmpty())
            ++free;
        if (free == rows)
            break;
        records[free] = stored.lineRecords[at];
        bases[free] = now.lines[at];
        merged.lines[free] = now.lines[at];
        ++free;
    }
    merged.amount = 0;
    for (const QuoteLine &l : std::as_const(merged.lines))
        if (l.marked)
            merged.amount += l.amount;
    stored.lineRecords = records;
    stored.shown.lines = bases;
    return merged;
}

} // namespace gw
