/*
 * Converts text between CP949 and UTF-8 and compares UTF-8 texts by their CP949 codes. All of it
 * rests on one pair of lookup tables, one per direction, filled from ICU on first use and only
 * read afterwards. The two converters walk their input character by character and replace what
 * they cannot map, so neither fails on malformed input. The comparison ranks characters through
 * the same reverse table, and the byte-order test uses both tables to find the texts for which
 * that ranking and plain byte order agree.
 */
#include "engine/sql_text.h"

#include <unicode/ucnv.h>

#include <vector>

namespace gwdb::sqltext {

namespace {

struct Tables {
    std::vector<char16_t> toUnicode;   // (lead << 8 | trail) -> BMP code point, 0 = none
    std::vector<quint16> fromUnicode;  // BMP code point -> CP949 code, 0 = none

    // If the converter cannot be opened both tables stay zero: ordersAsBytes then accepts only
    // ASCII texts, and compare ranks non-ASCII characters by code point.
    Tables() : toUnicode(65536, 0), fromUnicode(65536, 0)
    {
        UErrorCode err = U_ZERO_ERROR;
        UConverter *conv = ucnv_open("windows-949", &err);
        if (U_FAILURE(err) || !conv)
            return;   // no tables: every non-ASCII text becomes U+FFFD / '?'
        err = U_ZERO_ERROR;
        // With the stop callback an unmapped pair ends in an error; ICU's default would substitute
        // a character instead.
        ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x41; trail <= 0xFE; ++trail) {
                const char in[2] = {char(lead), char(trail)};
                UChar out[4];
                err = U_ZERO_ERROR;
                // A failed pair can leave state in the converter, which must not leak into the
                // next pair.
                ucnv_reset(conv);
                const int32_t n = ucnv_toUChars(conv, out, 4, in, 2, &err);
                if (U_FAILURE(err) || n != 1 || out[0] == 0xFFFD || out[0] < 0x80)
                    continue;
                const quint16 code = quint16(lead << 8 | trail);
                toUnicode[code] = char16_t(out[0]);
                // Codes are tried in ascending order, so when several convert to one code point
                // the lowest is kept.
                if (fromUnicode[out[0]] == 0)
                    fromUnicode[out[0]] = code;
            }
        }
        ucnv_close(conv);
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

void appendUtf8(QByteArray &out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

// Reads one code point of UTF-8 at p[i]; malformed input gives U+FFFD and
// advances one byte.
char32_t readUtf8(const unsigned char *p, int n, int &i)
{
    const unsigned char c = p[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    // Example: EA B0 80 gives 0x0A, then 0x2B0, then U+AC00.
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { ++i; return 0xFFFD; }
    if (i + extra >= n) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        // Only the lead byte is skipped here, so in E0 41 42 the "A" and "B" are still read as
        // themselves.
        if ((p[i + k] & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Order value of a code point: its CP949 code (ASCII below every double-byte
// code, as in byte order); characters CP949 lacks after all of them.
quint32 orderOf(char32_t cp)
{
    if (cp < 0x80)
        return cp;
    if (cp < 0x10000) {
        const quint16 code = tables().fromUnicode[cp];
        if (code)
            return code;
    }
    // Double-byte codes end at 0xFEFE, so the offset puts these characters above them, in code
    // point order: U+1F600 ranks as 0x2F600.
    return 0x10000 + cp;
}

} // namespace

QByteArray toUtf8(QByteArrayView in)
{
    const Tables &t = tables();
    QByteArray out;
    out.reserve(in.size() + in.size() / 2);
    for (qsizetype i = 0; i < in.size();) {
        const unsigned char c = uchar(in[i]);
        if (c < 0x80) {
            out.append(char(c));
            ++i;
            continue;
        }
        if (c >= 0x81 && c <= 0xFE && i + 1 < in.size()) {
            const char16_t u = t.toUnicode[c << 8 | uchar(in[i + 1])];
            if (u) {
                appendUtf8(out, u);
                i += 2;
                continue;
            }
        }
        appendUtf8(out, 0xFFFD);
        // Only one byte is consumed, so an ASCII byte after a stray lead byte survives.
        ++i;
    }
    return out;
}

QByteArray toCp949(QByteArrayView in)
{
    const Tables &t = tables();
    QByteArray out;
    out.reserve(in.size());
    const auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const int n = int(in.size());
    for (int i = 0; i < n;) {
        const char32_t cp = readUtf8(p, n, i);
        if (cp < 0x80) {
            out.append(char(cp));
            continue;
        }
        // The table ends at U+FFFF, so higher code points must not index it. U+FFFD has no entry
        // either: a byte that toUtf8 could not convert comes back as '?'.
        const quint16 code = cp < 0x10000 ? t.fromUnicode[cp] : 0;
        if (code) {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        } else {
            out.append('?');
        }
    }
    return out;
}

bool ordersAsBytes(QByteArrayView in)
{
    const Tables &t = tables();
    for (qsizetype i = 0; i < in.size();) {
        const unsigned char c = uchar(in[i]);
        // compare puts "A" before "A" plus a tab, but in blank-padded bytes the tab (0x09) sorts
        // below the blank (0x20), reversing the two.
        if (c < 0x20)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 >= in.size())
            return false;
        const quint16 code = quint16(c << 8 | uchar(in[i + 1]));
        const char16_t u = t.toUnicode[code];
        // A code that converts back to a different one would be ranked by that other code, not by
        // its own bytes.
        if (!u || t.fromUnicode[u] != code)
            return false;
        i += 2;
    }
    return true;
}

int compare(const char *a, int an, const char *b, int bn)
{
    while (an > 0 && a[an - 1] == ' ')
        --an;
    while (bn > 0 && b[bn - 1] == ' ')
        --bn;
    const auto *pa = reinterpret_cast<const unsigned char *>(a);
    const auto *pb = reinterpret_cast<const unsigned char *>(b);
    int i = 0, j = 0;
    while (i < an && j < bn) {
        // Two ASCII bytes need no decoding or table; mixed pairs go through orderOf, where ASCII
        // ranks lower.
        if (pa[i] < 0x80 && pb[j] < 0x80) {
            if (pa[i] != pb[j])
                return int(pa[i]) - int(pb[j]);
            ++i;
            ++j;
            continue;
        }
        const quint32 x = orderOf(readUtf8(pa, an, i));
        const quint32 y = orderOf(readUtf8(pb, bn, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One text is a prefix of the other here, and the shorter sorts first.
    if (i < an)
        return 1;
    if (j < bn)
        return -1;
    return 0;
}

} // namespace gwdb::sqltext
