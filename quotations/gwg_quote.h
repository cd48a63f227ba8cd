#pragma once
// One quotation as the entry form holds it, and its storage: the header in
// GWG.DBF and its lines in GWGLST.DBF, joined by the key GWG01 = LST01.

#include "data/guarded_edit.h"

#include <QList>
#include <QString>

namespace gw {

class DataTable;

struct QuoteLine {
    bool marked = true;
    QString item;        // LST_A
    qint64 quantity = 1; // LST_B
    QString spec;        // LST_C
    qint64 price = 0;    // LST_D
    qint64 amount = 0;   // LST_E

    bool operator==(const QuoteLine &) const = default;
};

struct Quote {
    QString key;         // GWG01 as stored (right-aligned in 10)
    QString date;        // GWG02
    QString client;      // GWG04
    QString contact;     // GWG05
    QString title;       // GWG77
    QString note;        // GWG88
    qint64 amount = 0;   // GWG10
    qint64 total = 0;    // GWG13
    QList<QuoteLine> lines;
};

// The largest amount an N12 field holds.
constexpr qint64 kMaxQuoteAmount = 999'999'999'999LL;

// Quantity x unit price in 64 bits; false when the result is wider than
// the amount field.
bool LineAmount(qint64 quantity, qint64 price, qint64 &amount);
// The refusal of an amount too wide for its field.
QString QuoteAmountTooWide();

// What an edit of a quotation began from. The header is noted for the
// guarded edit (its values: the fields the form shows and the user types);
// each line is a record of the line table and a value of its own: row i of
// the form showed shown.lines[i], read from the line record lineRecords[i]
// (0: a row of the edit's own, no stored line).
struct QuoteNote {
    GuardedEdit header;
    Quote shown;
    QList<quint32> lineRecords;

    // The stored line row i showed (0: none).
    quint32 lineOf(qsizetype row) const { return row < lineRecords.size() ? lineRecords[row] : 0; }
};

// The header at the quote table's current record and its stored lines
// (the line table in LST01 order). noted (when given): the header is read
// again from the file, and the header and each line are noted as they were
// loaded; a header deleted meanwhile throws guardtext::QuotationDeleted.
Quote LoadQuote(DataTable &quotes, DataTable &lines, const QString &key, QuoteNote *noted = nullptr);

// Saves the quotation. Every amount, quantity and price is checked against
// its field first: a value too wide stops the save (UserError) with nothing
// written. newKey: a new header under the next free key, chosen and written
// with its values in one step under the table's append lock (the key is
// written back into quote.key); else the header with quote.key is rewritten
// under its lock. Lines whose item name is blank are left out: a row that
// showed a stored line and whose item is blanked deletes that line. Every
// line is written in one batch of the line table.
//
// began (an edit): the save merges, inside the line table's batch and under
// the header's lock, what the edit began from, what is stored now and what
// the form holds. The header through the guarded edit: a field changed only
// elsewhere is kept, one changed only here written. Each line as one value:
// a line added, deleted or changed only elsewhere is kept; changed (or
// blanked) only here, written (deleted); a row of the edit's own appended.
// A header field or a line changed on both sides to different values
// writes nothing at all: RecordChangedElsewhere, whose outcome names the
// header fields by their field (no caption) and the lines by their row
// ("2번 품목"). The quoted amount is the sum of the marked lines as stored
// after the merge. A header deleted meanwhile (or a note without a header)
// is refused with guardtext::QuotationDeleted.
// An edit without began begins from the quotation as stored when the save
// starts (LoadQuote's note): only what differs from it is written.
quint32 SaveQuote(DataTable &quotes, DataTable &lines, Quote &quote, bool newKey, const QuoteNote *began = nullptr);

// Deletes the quotation of the header record recno: its lines first (a
// bound statement); only when that worked the header, whose key marker and
// delete mark go to the file in one write. False (with the message shown)
// when the lines could not be deleted.
bool DeleteQuote(DataTable &quotes, quint32 recno);

} // namespace gw
