#pragma once
// One quotation as the entry form holds it, and its storage: the header in
// GWG.DBF and its lines in GWGLST.DBF, joined by the key GWG01 = LST01.

#include "data/record_guard.h"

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

// What a quotation held when its edit began: the header's record and the
// key's line records in LST01 order, each as it was read.
struct QuoteSnapshot {
    RecordSnapshot header;
    QList<RecordSnapshot> lines;
};

// The quotation refused at save because another workstation deleted it.
extern const QString kQuoteDeletedElsewhere;

// The header at the quote table's current record and its stored lines
// (the line table in LST01 order). noted (when given): the header is read
// again from the file, and the header and lines are noted as they were
// loaded; a header deleted meanwhile throws kQuoteDeletedElsewhere.
Quote LoadQuote(DataTable &quotes, DataTable &lines, const QString &key, QuoteSnapshot *noted = nullptr);

// Saves the quotation. Every amount, quantity and price is checked against
// its field first: a value too wide stops the save (UserError) with nothing
// written. newKey: a new header under the next free key, chosen and written
// with its values in one step under the table's append lock (the key is
// written back into quote.key); else the header with quote.key is rewritten
// under its lock. Lines whose item name is blank are left out; the stored
// lines are reconciled in one batch of the line table (surplus lines deleted
// from the first, the rest rewritten in row order, new rows appended with
// their values). Returns the header's record.
//
// began (an edit): the header and its lines are compared, inside the line
// table's batch and under the header's lock, with what the edit began
// from; when another workstation changed either, nothing is written and
// RecordChangedElsewhere is thrown; a header deleted meanwhile (or a note
// without a header) is refused with kQuoteDeletedElsewhere.
quint32 SaveQuote(DataTable &quotes, DataTable &lines, Quote &quote, bool newKey,
                  const QuoteSnapshot *began = nullptr);

// Deletes the quotation of the header record recno: its lines first (a
// bound statement); only when that worked the header, whose key marker and
// delete mark go to the file in one write. False (with the message shown)
// when the lines could not be deleted.
bool DeleteQuote(DataTable &quotes, quint32 recno);

} // namespace gw
