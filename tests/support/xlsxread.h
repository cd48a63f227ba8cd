#pragma once
// Independent reader for tests: runs Debian's python3 with python3-openpyxl
// on an .xlsx and returns its first sheet as JSON, so tests check what the
// program wrote against another program's reading of the file.
//
// Result object:
//   "ok": true/false, "error": text (when not ok)
//   "rows": [ [ cell ... ] ... ]   every row up to the sheet's last one
//   cell: null for an empty cell, else { "v": value, "t": openpyxl's data
//         type ("s" text, "n" number, "b" Boolean, ...) }

#include <QJsonObject>
#include <QString>

namespace testsupport {

QJsonObject readXlsx(const QString &path);

} // namespace testsupport
