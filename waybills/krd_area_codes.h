#pragma once
// The courier area-code file KRFORMAT90.DAT of the data folder: CP949 text,
// line 1 the TAB-separated column names, every further line one row. The
// columns kept are PART (the pattern looked for in the receiver's first
// address line, 20 bytes), COMMON (the printed area code, 3 bytes) and CLOTH
// (3 bytes, not printed); other names are skipped, longer values are cut at
// the column's width without splitting a character. Rows keep file order.

#include <QList>
#include <QString>

namespace gw {

struct AreaCodeRow {
    int step = 0;       // row number in load order, from 1
    QString part;
    QString common;
    QString cloth;
};

using AreaCodeTable = QList<AreaCodeRow>;

// <data folder>/KRFORMAT90.DAT
QString AreaCodeFilePath();

// Rows of the file's bytes.
AreaCodeTable ParseAreaCodes(const QByteArray &file);
// Rows of the file; false when it does not exist or cannot be read.
bool LoadAreaCodes(const QString &path, AreaCodeTable &rows);

// Whether pattern occurs anywhere in text: "*" any run of characters, "?"
// any one whole character, "#" one digit, anything else itself (case counts).
bool WildcardFound(const QString &pattern, const QString &text);

// COMMON of the first row whose PART occurs in the trimmed address; empty
// without a match. Rows with an empty PART match nothing.
QString FindAreaCode(const AreaCodeTable &rows, const QString &address);

} // namespace gw
