/*
 * Reads and writes typed values in the fixed-width slots of a raw record, each slot given by a
 * Field's offset and width. The record pointer must be the start of a buffer that covers the whole
 * slot. Readers do not throw: blank or unreadable content gives zero, false, empty text or a
 * default memo reference. Numbers with decimals are written by way of their decimal digits, from
 * scaledRound through roundDecimalText to fixedText. A number that does not fit throws before the
 * record is touched.
 */
#include "engine/field.h"
#include "engine/table_io.h"

#include "engine/engine_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace gwdb::fieldcodec {

using io::le32;
using io::putLe32;

namespace {

// NUL counts as padding too, so a zero-filled slot reads as blank just like a space-filled one.
inline bool isPad(char c) { return c == ' ' || c == '\0'; }

// Trimmed [begin, end) of a field, blanks and NULs removed on both sides.
inline void trimmed(const Field &f, const char *record, const char *&b, const char *&e)
{
    b = record + f.offset;
    e = b + f.width;
    // For an all-blank field b runs up to e, and callers test b == e to detect that. Blanks
    // between other characters stay.
    while (b < e && isPad(*b))
        ++b;
    while (e > b && isPad(e[-1]))
        --e;
}

[[noreturn]] void tooLarge(const QString &name, int width, int decimals)
{
    throw EngineError(ErrorKind::ValueTooLarge,
                      QStringLiteral("숫자가 필드 %1의 크기(%2,%3)를 넘어 저장할 수 없습니다.")
                          .arg(name).arg(width).arg(decimals));
}

// Rounds a decimal number written as text ("-123.456", "1.5e3") to
// `decimals` places, half away from zero, and returns it scaled by
// 10^decimals. Works on the digits themselves, so no binary representation
// error enters. False when the text is not a number or the result does not
// stay below 9 * 10^18.
bool roundDecimalText(QByteArrayView text, int decimals, qint64 &out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Holds the significant digits without sign, point or leading zeros. For "-123.456" it becomes
    // "123456" with exponent -3.
    QByteArray digits;
    int exponent = 0;   // value = digits * 10^exponent
    bool any = false, point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            // Leading zeros are dropped, but those after the point still lower the exponent:
            // "0.05" gives digits "5" and exponent -2.
            if (digits.isEmpty() && c == '0') {
                if (point)
                    --exponent;
                continue;
            }
            digits.append(c);
            if (point)
                --exponent;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '-' || text[i] == '+'))
            expNegative = text[i++] == '-';
        int e = 0;
        bool expAny = false;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            expAny = true;
            // Stops accumulating once e has six digits, so a very long exponent cannot overflow
            // the int; the remaining digits are still consumed.
            if (e < 100000)
                e = e * 10 + (text[i] - '0');
        }
        if (!expAny)
            return false;
        exponent += expNegative ? -e : e;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return false;
    constexpr quint64 kLimit = 9000000000000000000ull;
    const qsizetype shift = qsizetype(exponent) + decimals;   // digits * 10^shift
    // With "123.456" and two decimals, shift is -1 and keep is 5, so 12345 is taken and the 6
    // decides the rounding. keep can be zero or negative for small values: "0.001" with no
    // decimals gives -2, and the result is 0.
    const qsizetype keep = digits.size() + std::min<qsizetype>(shift, 0);   // digits before the cut
    quint64 r = 0;
    for (qsizetype k = 0; k < keep; ++k) {
        r = r * 10 + quint64(digits[k] - '0');
        if (r >= kLimit)
            return false;
    }
    // Appends the zeros still missing when the text has fewer decimals than asked for. The test
    // for zero ends the loop at once for a text such as "0e99999".
    for (qsizetype k = 0; k < shift && r != 0; ++k) {
        if (r >= kLimit / 10)
            return false;
        r *= 10;
    }
    // The first dropped digit alone decides, as rounding is by halves: 2.675 to two decimals keeps
    // 267, sees the 5 and gives 268.
    if (keep >= 0 && keep < digits.size() && digits[keep] >= '5')
        ++r;
    if (r >= kLimit)
        return false;
    // Rounding was done on the magnitude, so restoring the sign last makes it go away from zero:
    // -2.5 becomes -3. A small negative value that rounds to zero loses its sign.
    out = negative ? -qint64(r) : qint64(r);
    return true;
}

// Rounds value * 10^decimals half away from zero, taking the value as the
// shortest decimal text that reads back as the same double (5000000.0 is
// "5000000", 2.675 is "2.675"): numbers are stored as they were written.
bool scaledRound(double value, int decimals, qint64 &out)
{
    if (!std::isfinite(value))
        return false;
    char buf[64];
    // Without a precision argument to_chars writes the shortest text that reads back exactly, at
    // most 24 characters for a double. Multiplying 2.675 by 100 instead would give slightly less
    // than 267.5 and round down.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc())
        return false;
    return roundDecimalText(QByteArrayView(buf, res.ptr - buf), decimals, out);
}

// Fixed-point text of scaled/10^decimals, e.g. (-1234, 1) -> "-123.4".
QByteArray fixedText(qint64 scaled, int decimals)
{
    const bool negative = scaled < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing; -1234 goes through 1233
    // to 1234.
    quint64 mag = negative ? quint64(-(scaled + 1)) + 1 : quint64(scaled);
    QByteArray digits = QByteArray::number(mag);
    if (decimals > 0) {
        // Ensures a digit before the point: 5 with two decimals is padded to "005" and then
        // becomes "0.05".
        if (digits.size() <= decimals)
            digits.prepend(QByteArray(decimals + 1 - digits.size(), '0'));
        digits.insert(digits.size() - decimals, '.');
    }
    if (negative && mag != 0)
        digits.prepend('-');
    return digits;
}

} // namespace

// Returns how many leading bytes fit into maxBytes without splitting a double-byte character. It
// has to walk from the start, since a byte near the cut does not show by itself whether it is a
// lead or a trail byte. One ASCII letter followed by a double-byte character, cut to 2, gives 1.
int safeCut(QByteArrayView bytes, int maxBytes)
{
    if (bytes.size() <= maxBytes)
        return int(bytes.size());
    int i = 0;
    while (i < maxBytes) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const int len = (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return i;
}

// Removes padding at the end only; leading blanks are part of the text. The result is a copy and
// does not depend on the record afterwards.
QByteArray text(const Field &f, const char *record)
{
    const char *b = record + f.offset;
    const char *e = b + f.width;
    while (e > b && isPad(e[-1]))
        --e;
    return QByteArray(b, e - b);
}

bool isBlank(const Field &f, const char *record)
{
    const char *b = record + f.offset;
    for (int i = 0; i < f.width; ++i)
        if (!isPad(b[i]))
            return false;
    return true;
}

// Blank and unreadable fields both give 0.0; a caller that must tell a blank from a stored zero
// needs isBlank.
double number(const Field &f, const char *record)
{
    const char *b, *e;
    trimmed(f, record, b, e);
    if (b == e)
        return 0.0;
    bool ok = false;
    const double v = QByteArray::fromRawData(b, e - b).toDouble(&ok);
    return ok ? v : 0.0;
}

qint64 integer(const Field &f, const char *record)
{
    const char *b, *e;
    trimmed(f, record, b, e);
    if (b == e)
        return 0;
    const QByteArray s = QByteArray::fromRawData(b, e - b);
    bool ok = false;
    // Tried first because it is exact over the full qint64 range, including values from 9 * 10^18
    // up that roundDecimalText refuses. "12.50" fails here and is rounded to 13 below.
    const qint64 v = s.toLongLong(&ok);
    if (ok)
        return v;
    // A decimal text ("1000000000.00") rounds on its own digits.
    qint64 r = 0;
    if (!roundDecimalText(s, 0, r))
        return 0;
    return r;
}

bool logical(const Field &f, const char *record)
{
    // The first byte carries the value whatever width the field declares
    // (some installations keep logicals ten bytes wide).
    const char c = record[f.offset];
    // Any other byte, a blank included, reads as false.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

MemoRef memoRef(const Field &f, const char *record)
{
    MemoRef ref;
    if (f.width != 10 || isBlank(f, record))
        return ref;
    const char *p = record + f.offset;
    const quint16 type = quint16(static_cast<unsigned char>(p[0]))
                         | quint16(static_cast<unsigned char>(p[1])) << 8;
    // Two blanks in the type bytes mark the reference as unset even if the other eight bytes are
    // not all blank.
    if (type == 0x2020)
        return ref;
    // The ten bytes are two for the type, four for the length and four for the block, the same
    // layout setMemoRef writes.
    ref.length = le32(p + 2);
    ref.block = le32(p + 6);
    return ref;
}

void setText(const Field &f, char *record, QByteArrayView bytes)
{
    char *p = record + f.offset;
    const int n = safeCut(bytes, f.width);
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (n > 0)
        std::memcpy(p, bytes.data(), size_t(n));
    // Overwrites the rest of the slot so nothing of a longer old value remains. Three double-byte
    // characters in a field of width 5 store two of them and one blank.
    std::memset(p + n, ' ', size_t(f.width - n));
}

QByteArray formatNumber(double value, int width, int decimals, const QString &fieldName)
{
    qint64 scaled = 0;
    if (!scaledRound(value, decimals, scaled))
        tooLarge(fieldName, width, decimals);
    const QByteArray s = fixedText(scaled, decimals);
    // The sign and the point count towards the width. 12.345 with width 8 and two decimals becomes
    // "12.35" with three blanks in front.
    if (s.size() > width)
        tooLarge(fieldName, width, decimals);
    return QByteArray(width - s.size(), ' ') + s;
}

void setNumber(const Field &f, char *record, double value)
{
    const QByteArray s = formatNumber(value, f.width, f.decimals, f.name);
    // formatNumber returns exactly f.width bytes whenever it returns, so this copy fills the slot
    // completely.
    std::memcpy(record + f.offset, s.constData(), size_t(f.width));
}

void setInteger(const Field &f, char *record, qint64 value)
{
    // Whole numbers are formatted exactly (no detour through double).
    QByteArray s = QByteArray::number(value);
    // The decimals are written as zeros to keep the field's format: 7 with two decimals is stored
    // as "7.00".
    if (f.decimals > 0)
        s += '.' + QByteArray(f.decimals, '0');
    if (s.size() > f.width)
        tooLarge(f.name, f.width, f.decimals);
    char *p = record + f.offset;
    const int pad = f.width - int(s.size());
    std::memset(p, ' ', size_t(pad));
    std::memcpy(p + pad, s.constData(), size_t(s.size()));
}

void setLogical(const Field &f, char *record, bool value)
{
    char *p = record + f.offset;
    // Blanks the whole slot first, as the field may be wider than the one byte that logical()
    // reads.
    std::memset(p, ' ', size_t(f.width));
    p[0] = value ? 'T' : 'F';
}

// A non-empty reference writes ten bytes without looking at f.width, so the field must be ten
// wide, the width memoRef requires.
void setMemoRef(const Field &f, char *record, const MemoRef &ref)
{
    char *p = record + f.offset;
    if (ref.isEmpty()) {
        std::memset(p, ' ', size_t(f.width));
        return;
    }
    // The type is stored low byte first as 1, which memoRef can tell apart from the blank marker.
    p[0] = 1;
    p[1] = 0;
    putLe32(p + 2, ref.length);
    putLe32(p + 6, ref.block);
}

// A blanked field reads back as empty text, zero, false or a default memo reference, depending on
// the reader used.
void setBlank(const Field &f, char *record)
{
    std::memset(record + f.offset, ' ', size_t(f.width));
}

} // namespace gwdb::fieldcodec
