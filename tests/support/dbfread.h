#pragma once
// Independent reader for tests: runs Debian's python3 with python3-dbfread on
// a .DBF and returns its structure and records as JSON, so tests check what
// the engine wrote against another program's reading of the file.
//
// Result object:
//   "ok": true/false, "error": text (when not ok)
//   "fields": [ { "name", "type", "length", "decimal_count" } ... ]
//   "records": [ { FIELD: value ... } ... ]   (records not marked deleted)
//   "deleted": [ { FIELD: value ... } ... ]   (records marked deleted)
//   "dbversion", "codepage" (language driver byte), "numrecords" (header count)
// Normal mode: text fields decoded as cp949 (trailing blanks removed),
// numbers as numbers (null when blank), logicals as true/false/null.
// raw mode (for tables with memo fields): text fields (C, D) decoded as cp949
// with trailing blanks removed, memo fields as hex of their 10 bytes, other
// fields as their raw bytes decoded as latin-1.

#include <QJsonObject>
#include <QString>

namespace testsupport {

QJsonObject readDbf(const QString &dbfPath, bool raw = false);

// The text of a memo, CP949 decoded, read from the table's .SMT by the
// record's 10-byte memo reference as a raw read gives it (hex: type, length,
// first block; little endian) and the block size in the memo file's header.
// Empty when the reference names no memo.
QString memoText(const QString &dbfPath, const QString &referenceHex);

} // namespace testsupport
