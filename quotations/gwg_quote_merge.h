#pragma once
// How an edit of a quotation meets what other workstations saved since it
// began: each row of the entry form against the stored line it showed when
// the edit began and that line as stored now (a line is one value: changed
// only elsewhere kept, only here written, on both sides named by its row),
// and the entry the user goes on from after a save that found values
// changed on both sides.

#include "quotations/gwg_quote.h"

#include <QList>
#include <QString>

#include <utility>

namespace gwdb {
class Cursor;
}

namespace gw {

class DataTable;

// Record numbers of the key's stored lines in LST01 order.
QList<quint32> QuoteLineRecords(DataTable &lines, const QString &key);
// The line at the cursor's record.
QuoteLine ReadQuoteLine(const gwdb::Cursor &c);

// One row's line merged input by input (mark, item, quantity, size
// (규격), unit price): this edit's input where it changed it since
// base, else theirs (the line as stored now); the amount is worked out
// again from the merged quantity and price (a result too wide for its
// field throws UserError). An input changed on both sides to different
// values is named in both (when given) by the row and the input's caption.
QuoteLine MergeQuoteLine(const QuoteLine &base, const QuoteLine &mine, const QuoteLine &theirs, int row,
                         QList<GuardedValue> *both);

// What a save does to the stored lines, decided before anything is written
// (inside the line table's batch, so nothing changes before the writes).
struct QuoteLinePlan {
    QList<std::pair<quint32, QuoteLine>> rewrite;   // the line record, with the line written into it
    QList<quint32> remove;                                  // line records to delete
    QList<const QuoteLine *> add;                           // rows appended as new lines
    QList<GuardedValue> both;   // inputs changed on both sides ("2번 품목 단가"), or a whole line ("2번 품목")
    qint64 amount = 0;          // the marked lines' sum as stored after the save
};

// The plan for quote's rows (quote.lines, row by row) against began: a row
// that showed a stored line and is unchanged leaves the line as stored
// (changed, deleted or kept elsewhere); changed, the line as stored takes
// the inputs changed here (MergeQuoteLine) and its amount follows; an
// input changed on both sides to different values is named. A row whose
// item is blanked deletes its line when nobody changed it elsewhere; a row
// blanked or changed here whose line was changed or deleted elsewhere is
// named by its row. A row of the edit's own with an item is added. Stored
// lines in no row are kept.
QuoteLinePlan PlanQuoteLines(DataTable &lines, const Quote &quote, const QuoteNote &began);

// After a save refused for values changed on both sides, the entry the user
// goes on from: the stored quotation (stored: LoadQuote's note of it now)
// with what this edit changed since began put in (the header fields typed
// over, the inputs of the rows changed here put into their lines as
// stored with the amounts worked out again, the rows added here). A stored line nobody changed here
// shows as stored, in its row; one deleted elsewhere and not changed here
// leaves its row empty; one added elsewhere takes an empty row after the
// rows that show stored lines (none left: it stays as stored, unshown).
// stored's rows are laid out as the entry's, so that the next save writes
// what the entry changed from it.
Quote MergeQuoteEntry(const QuoteNote &began, const Quote &entry, QuoteNote &stored);

} // namespace gw
