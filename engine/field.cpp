#include "engine/field.h"
#include "engine/table_io.h"

#include "engine/engine_error.h"

#include <cmath>
#include <cstring>

namespace gwdb::fieldcodec {

using io::le32;
using io::putLe32;

namespace {

inline bool isPad(char c) { return c == ' ' || c == '\0'; }

// Trimmed [begin, end) of a field, blanks and NULs removed on both sides.
inline void trimmed(const Field &f, const char *record, const char *&b, const char *&e)
{
    b = record + f.offset;
    e = b + f.width;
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

// Rounds value * 10^decimals half away from zero, tolerating the binary
// representation error of decimal fractions (1.15 stays 1.15, not 1.1499..).
bool scaledRound(double value, int decimals, qint64 &out)
{
    if (!std::isfinite(value))
        return false;
    const double scaled = value * std::pow(10.0, decimals);
    if (std::fabs(scaled) >= 9.0e18)
        return false;
    const double mag = std::fabs(scaled);
    double whole = std::floor(mag);
    const double frac = mag - whole;
    const double tol = 1e-9 * (mag > 1.0 ? mag : 1.0);
    if (frac >= 0.5 - tol)
        whole += 1.0;
    const qint64 r = qint64(whole);
    out = scaled < 0 ? -r : r;
    return true;
}

// Fixed-point text of scaled/10^decimals, e.g. (-1234, 1) -> "-123.4".
QByteArray fixedText(qint64 scaled, int decimals)
{
    const bool negative = scaled < 0;
    quint64 mag = negative ? quint64(-(scaled + 1)) + 1 : quint64(scaled);
    QByteArray digits = QByteArray::number(mag);
    if (decimals > 0) {
        if (digits.size() <= decimals)
            digits.prepend(QByteArray(decimals + 1 - digits.size(), '0'));
        digits.insert(digits.size() - decimals, '.');
    }
    if (negative && mag != 0)
        digits.prepend('-');
    return digits;
}

} // namespace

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
    const qint64 v = s.toLongLong(&ok);
    if (ok)
        return v;
    const double d = s.toDouble(&ok);
    qint64 r = 0;
    if (!ok || !scaledRound(d, 0, r))
        return 0;
    return r;
}

bool logical(const Field &f, const char *record)
{
    // The first byte carries the value whatever width the field declares
    // (some installations keep logicals ten bytes wide).
    const char c = record[f.offset];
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
    if (type == 0x2020)
        return ref;
    ref.length = le32(p + 2);
    ref.block = le32(p + 6);
    return ref;
}

void setText(const Field &f, char *record, QByteArrayView bytes)
{
    char *p = record + f.offset;
    const int n = safeCut(bytes, f.width);
    if (n > 0)
        std::memcpy(p, bytes.data(), size_t(n));
    std::memset(p + n, ' ', size_t(f.width - n));
}

QByteArray formatNumber(double value, int width, int decimals, const QString &fieldName)
{
    qint64 scaled = 0;
    if (!scaledRound(value, decimals, scaled))
        tooLarge(fieldName, width, decimals);
    const QByteArray s = fixedText(scaled, decimals);
    if (s.size() > width)
        tooLarge(fieldName, width, decimals);
    return QByteArray(width - s.size(), ' ') + s;
}

void setNumber(const Field &f, char *record, double value)
{
    const QByteArray s = formatNumber(value, f.width, f.decimals, f.name);
    std::memcpy(record + f.offset, s.constData(), size_t(f.width));
}

void setInteger(const Field &f, char *record, qint64 value)
{
    // Whole numbers are formatted exactly (no detour through double).
    QByteArray s = QByteArray::number(value);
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
    std::memset(p, ' ', size_t(f.width));
    p[0] = value ? 'T' : 'F';
}

void setMemoRef(const Field &f, char *record, const MemoRef &ref)
{
    char *p = record + f.offset;
    if (ref.isEmpty()) {
        std::memset(p, ' ', size_t(f.width));
        return;
    }
    p[0] = 1;
    p[1] = 0;
    putLe32(p + 2, ref.length);
    putLe32(p + 6, ref.block);
}

void setBlank(const Field &f, char *record)
{
    std::memset(record + f.offset, ' ', size_t(f.width));
}

} // namespace gwdb::fieldcodec
