#pragma once
// The rules of document lines and trading-party keys: key padding, the
// next document number, the line arithmetic in whole won, the limits of
// the stored amount fields and the date-key range condition.

#include "engine/condition.h"

#include <QString>

namespace gw {

class DataTable;

// Keys as stored: trimmed and left-padded with blanks to 10 characters
// (GWD01, LST02), month and day trimmed and left-padded with "0" to 2.
QString PadDocumentKey(const QString &text);
QString PadTwoDigits(const QString &text);

// Supply amount = price x quantity; VAT = supply x rate / 100 truncated.
// Both exact in 64 bits for every value the entry fields accept.
qint64 SupplyAmount(qint64 price, qint64 quantity);
qint64 VatAmount(qint64 supply, qint64 rate);

// The limits of LST15 (unit price), LST16 (quantity), LST17 (supply
// amount), LST18 (rate) and LST19 (VAT) as stored. Returns an empty text
// when every value fits, else the message naming the first field that
// does not.
struct LineAmounts {
    qint64 price = 0;
    qint64 quantity = 0;
    qint64 supply = 0;
    qint64 rate = 0;
    qint64 vat = 0;
};
QString LineAmountProblem(const LineAmounts &amounts);

// What a line's amounts were worked out from (or stored, or typed, with):
// the supply amount from a unit price and a quantity, the VAT from a
// supply amount and a rate.
struct AmountBasis {
    qint64 price = 0;
    qint64 quantity = 0;
    qint64 supply = 0;
    qint64 rate = 0;

    bool operator==(const AmountBasis &) const = default;
};
// The basis a line's amounts stand on when they follow from its inputs.
AmountBasis BasisOf(const LineAmounts &line);
// The line's amounts made to follow its inputs: a supply amount worked out
// from another price or quantity than the line's is worked out again, then
// a VAT worked out from another supply amount or rate. An amount whose
// inputs are the ones it stood on (typed by hand included) stays.
void FollowInputs(LineAmounts &line, const AmountBasis &basis);

// The document number after the highest of the party's lines: the table
// (scoped to one party, in LST01 order) goes to its last line; that number
// advanced by one, blank-padded to 10; "1" padded for a party without lines.
QString NextDocumentNo(DataTable &partyLines);

// True when the party has a line with the document number (both as
// stored): a seek on the table's LST01 order (LST01+LST02).
bool HasDocumentNo(DataTable &lines, const QString &partyKey, const QString &number);

// Lines whose date key LST10+LST11+LST12 lies between the bounds (dots
// removed, compared as text, both inclusive, a shorter bound comparing
// over its own length: "YYYYMM" takes the whole month).
gwdb::Condition DateKeyBetween(const QString &from, const QString &to);

// The lines of one party (LST01 exactly the key).
gwdb::Condition PartyLines(const QString &partyKey);

} // namespace gw
