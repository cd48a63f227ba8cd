#pragma once
// Reads the first sheet of a spreadsheet file into rows of cell texts, as
// the sheet shows them: whole numbers plain, dates as "YYYY-MM-DD", the
// zero-padded number formats of an .xlsx applied ("000-0000-0000" shows
// 1012345678 as "010-1234-5678").
//
// .xls goes through FreeXL (which reports no number formats: a phone kept
// as a number loses its leading zero), .xlsx through libzip and Qt's XML
// stream reader, anything else as comma-separated text (quotes, embedded
// commas and line breaks; UTF-8 with or without BOM, otherwise CP949). A
// workbook that does not read is tried as comma-separated text; a file that
// is neither raises UserError with a Korean message.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace gw {

using SheetRows = QList<QStringList>;

SheetRows ReadSheetFile(const QString &path);

// The readers behind it; nullopt when the file is not of their kind or
// does not read.
std::optional<SheetRows> ReadXlsSheet(const QString &path);
std::optional<SheetRows> ReadXlsxSheet(const QString &path);
// Comma-separated text; nullopt for binary data (NUL bytes).
std::optional<SheetRows> ParseCsvText(const QByteArray &data);

// A number cell laid into an .xlsx number format: general (whole numbers
// plain), digit patterns of '0' and '#' with literal characters, and
// dates ("YYYY-MM-DD") for the built-in and custom date formats.
QString FormatSheetNumber(double value, int numFmtId, const QString &formatCode);

} // namespace gw
