#pragma once
// The saving side of the sheet import: cell formats, the address split and
// the loop that appends one record per sheet row to the target table.

#include "foundation/sheet_reader.h"

#include <functional>

namespace gwdb {
class Table;
}

namespace gw {

class DataTable;

// "@D": the date's digits laid into "9999.99.99"; a date written with
// separators has its month and day zero-padded first ("2023-7-5" gives
// "2023.07.05").
QString FormatImportDate(const QString &cell);
// "@T": the digits, with areaCode (digits) put in front when it is not
// empty and the digits do not begin with "0", as the system shows phones;
// an empty cell stays empty.
QString FormatImportPhone(const QString &cell, const QString &areaCode);
// "@J": the digits laid into "999999-9999999".
QString FormatImportResident(const QString &cell);
// The cell as stored for a format ("@D", "@T", "@J" or none).
QString FormatImportCell(const QString &cell, const QString &format, const QString &areaCode);

// An address longer than 40 CP949 bytes moves its tail into the detail
// text (see the import form); false when nothing moved.
bool SplitLongAddress(QString &address, QString &detail);

struct SheetImportJob {
    DataTable *table = nullptr;
    QString keyField;            // empty: no key
    QStringList fields;          // per sheet column; empty = not imported
    QStringList captions;        // per sheet column, for messages
    QStringList formats;
    QList<int> splitColumns;     // address columns split into c and c + 1
    QString areaCode;            // digits put in front of phones; empty: none
    // Inside each row's append, after its cells: sets further fields made
    // from them, written with the row in its one write.
    std::function<void(gwdb::Table &)> fillMore;
    std::function<void(DataTable &)> afterPost;  // on the posted record
    // Rows done, after each batch of rows (outside the table's locks: it may
    // let the screen run).
    std::function<void(int)> progress;
    // After the split of row r's address column c: both cells of rows[r]
    // hold what is stored (the form writes them back into its grid).
    std::function<void(int r, int c)> splitWritten;
};

// The cells whose text cannot be stored as it stands: a text or memo
// field's text (formatted as it would be stored) holding a character CP949
// has not (an emoji, a rare Hanja). Rows and columns from 0.
QList<SheetCellRef> UnstorableSheetCells(const SheetImportJob &job, const SheetRows &rows);
// Throws UserError naming those cells (row, column, caption and text), so
// that nothing is stored altered; the form checks before anything is
// emptied or written.
void CheckSheetRowsStorable(const SheetImportJob &job, const SheetRows &rows);

// Appends one record per row, in order, in bounded batches (see
// data/batch_writes.h); returns the number posted. Each
// record's key (the next free key of keyField) is chosen and the record
// appended under the table's append lock. Rows holding a cell that cannot
// be stored refuse the whole import first (CheckSheetRowsStorable), with
// nothing written. Each mapped field is written by
// its type: numbers (StrToIntSafe, or the decimal value for a field with
// decimals), logicals, dates (eight digits), memo texts into the memo file,
// other texts formatted and cut to the field's width. An engine error stops
// the loop and reaches the caller; the rows posted before it stay. Split
// addresses are written back into rows.
int AppendSheetRows(const SheetImportJob &job, SheetRows &rows);

// Marks every record of the table deleted under the whole-table write lock,
// so nobody can hold a record meanwhile: the table is emptied entirely or,
// when the lock cannot be had, not at all (the engine's error is raised).
void EmptyTableLocked(DataTable &table);

} // namespace gw
