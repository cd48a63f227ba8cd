#pragma once
// Reads the first sheet of a spreadsheet file into rows of cell texts, as
// the sheet shows them: whole numbers plain, dates as "YYYY-MM-DD", the
// zero-padded number formats of an .xlsx applied ("000-0000-0000" shows
// 1012345678 as "010-1234-5678").
//
// .xls (BIFF8, and the BIFF5 of Excel 5 and 95) through our own record
// reader over a small compound-file layer, with the same number formats;
// .xlsx through libzip and Qt's XML stream reader; anything else as
// comma-separated text (quotes, embedded commas and line breaks; UTF-8 with
// or without BOM, otherwise CP949). A
// workbook that does not read is tried as comma-separated text; a file that
// is neither raises UserError with a Korean message.
//
// The grid is bounded: cells right of the columns asked for are not kept,
// and a sheet whose rows and cells pass kSheetMaxCells raises UserError
// (a crafted file cannot take all memory). A cell of a kind no reader here
// knows is never shown as an empty cell silently: its place is reported.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace gw {

using SheetRows = QList<QStringList>;

constexpr int kSheetMaxColumns = 256;          // the columns of an .xls sheet
constexpr int kSheetMaxRows = 1048576;         // the rows of an .xlsx sheet
constexpr qsizetype kSheetMaxCells = 4000000;  // rows plus cells up to each row's last

// A cell that did not read: 0-based row and column.
struct SheetCellRef {
    int row = 0;
    int column = 0;
    bool operator==(const SheetCellRef &) const = default;
};

// The rows being read, bounded as above.
class SheetGrid {
public:
    explicit SheetGrid(int columns = kSheetMaxColumns, qsizetype cells = kSheetMaxCells)
        : m_columns(qBound(1, columns, kSheetMaxColumns * 64)), m_cells(qBound<qsizetype>(1, cells, kSheetMaxCells))
    {
    }
    // Puts a cell's text; cells right of the bound are dropped. False once
    // the grid is past its limits (the reader then stops).
    bool put(int row, int column, const QString &text);
    void unread(int row, int column);
    bool tooLarge() const { return m_tooLarge; }
    // The rows without trailing empty cells and rows.
    SheetRows takeRows();
    QList<SheetCellRef> unreadCells() const { return m_unread; }

private:
    SheetRows m_rows;
    QList<SheetCellRef> m_unread;
    int m_columns;
    qsizetype m_cells;
    qsizetype m_slots = 0;
    bool m_tooLarge = false;
};

// columns: how many sheet columns from A are kept; unread (may be null)
// receives the cells that did not read.
SheetRows ReadSheetFile(const QString &path, int columns = kSheetMaxColumns, QList<SheetCellRef> *unread = nullptr);

// "A", "B", ... "Z", "AA": a column's letters (from 0).
QString SheetColumnLetters(int column);

// "3행 B열, 7행 E열": the places of unread cells, at most ten, for a message.
QString DescribeSheetCells(const QList<SheetCellRef> &cells);

// The readers behind it; false when the file is not of their kind or does
// not read (damaged, past a size limit).
bool ReadXlsWorkbook(const QByteArray &file, SheetGrid &grid);
bool ReadXlsxWorkbook(const QString &path, SheetGrid &grid);
// Comma-separated text; nullopt for binary data (NUL bytes).
std::optional<SheetRows> ParseCsvText(const QByteArray &data);

// A number cell laid into an .xlsx number format: general (whole numbers
// plain), digit patterns of '0' and '#' with literal characters, and
// dates ("YYYY-MM-DD") for the built-in and custom date formats.
QString FormatSheetNumber(double value, int numFmtId, const QString &formatCode);

} // namespace gw
