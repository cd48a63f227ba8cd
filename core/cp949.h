#pragma once
// CP949 (Microsoft code page 949, "UHC") text layer.
//
// Every text the system stores is CP949; widths and positions count its bytes
// (a Hangul syllable takes two). Conversion goes through ICU's "windows-949"
// converter: Qt's own "CP949"/"EUC-KR" names map to tables that lose most
// Hangul syllables. Each call converts on its own (the converter is reset), so
// a lead byte dangling at the end of one field never joins the next field.
//
// No routine here ever splits a double-byte character: a cut that would fall
// inside one stops before it.

#include <QByteArray>
#include <QString>

namespace cp949 {

// A byte that starts a two-byte character (0x81..0xFE).
inline bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// QString -> CP949 bytes. A character CP949 cannot hold becomes '?' and,
// when ok is given, sets *ok to false.
QByteArray encode(const QString &text, bool *ok = nullptr);

// CP949 bytes -> QString. An invalid sequence becomes U+FFFD.
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// CP949 bytes appended to out as UTF-8: the same characters decode() gives
// (U+FFFD for an invalid sequence), without a QString in between. For
// writers that take UTF-8 (spreadsheet cells).
void appendUtf8(const char *data, qsizetype size, QByteArray &out);

// True when every character of text has a CP949 form.
bool canEncode(const QString &text);

// Replaces every character CP949 cannot hold by '?' (text from outside).
QString replaceUnencodable(const QString &text);

// Length of text in CP949 bytes.
qsizetype byteLength(const QString &text);

// The largest length <= maxBytes at which bytes can be cut without
// splitting a double-byte character (a lone lead byte at the end counts as
// a broken character and is cut off too).
qsizetype safeCutLength(const QByteArray &bytes, qsizetype maxBytes);

// Bytes cut to at most maxBytes on a character boundary.
QByteArray cutBytes(const QByteArray &bytes, qsizetype maxBytes);

// Bytes cut to width and padded with blanks on the right to exactly width.
QByteArray fitBytes(const QByteArray &bytes, qsizetype width);

// Same as cutBytes/fitBytes on a QString (through its CP949 form).
QString cutText(const QString &text, qsizetype maxBytes);
QString fitText(const QString &text, qsizetype width);

// True when position pos of bytes (0-based) is the second byte of a
// two-byte character, scanning from the start.
bool isTrailPosition(const QByteArray &bytes, qsizetype pos);

} // namespace cp949
