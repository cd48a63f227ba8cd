#pragma once
// Text inside the SQL bridge. SQLite holds texts as UTF-8, so that its
// character functions (LIKE, instr, substr, length) never split or match
// inside a double-byte character; the bridge converts at its edges (table
// bytes and parameters in CP949, results back to CP949) and orders texts
// with a collation in CP949 byte order. Conversion tables are built once
// from ICU's windows-949 converter.

#include <QByteArray>
#include <QByteArrayView>

namespace gwdb::sqltext {

// CP949 bytes -> UTF-8; a byte sequence that is no CP949 character becomes
// U+FFFD.
QByteArray toUtf8(QByteArrayView cp949);
// UTF-8 -> CP949; a character CP949 cannot hold becomes '?'.
QByteArray toCp949(QByteArrayView utf8);
// True when SQL orders this CP949 text exactly as its bytes order: no byte
// below the blank, and every double-byte character one that converts to
// Unicode and back to itself. The tags of such texts answer SQL's
// comparisons.
bool ordersAsBytes(QByteArrayView cp949);
// Compares two UTF-8 texts in CP949 byte order, trailing blanks ignored.
int compare(const char *a, int an, const char *b, int bn);

} // namespace gwdb::sqltext
