/*
 * Converts between QString and windows-949 bytes through ICU, and measures, cuts and pads text by
 * its byte length. Encoding tries the whole string first and goes character by character only when
 * that fails; decoding yields UTF-16, or UTF-8 appended to a buffer with the help of a table of
 * characters already met. The text helpers encode, work on the bytes and decode the result.
 * Converters and table belong to the thread, so calls on different threads share no state.
 */
#include "core/cp949.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <string>
#include <stdexcept>

namespace cp949 {
namespace {

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(bool stopOnUnmappable)
{
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open("windows-949", &err));
    if (U_FAILURE(err) || !conv)
        throw std::runtime_error("ICU has no windows-949 converter");
    // By default ICU writes a substitute for an unmappable character and reports success. With the
    // stop callback the conversion fails instead, which is how encode() and encodeUnit() notice
    // such a character.
    if (stopOnUnmappable) {
        err = U_ZERO_ERROR;
        ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    }
    return conv;
}

// One converter per thread and direction; reset before every use.
UConverter *decoder()
{
    // The thread keeps ownership; callers borrow the pointer and must not close it.
    thread_local ConverterPtr conv = openConverter(false);
    ucnv_reset(conv.get());
    return conv.get();
}

UConverter *strictEncoder()
{
    thread_local ConverterPtr conv = openConverter(true);
    ucnv_reset(conv.get());
    return conv.get();
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Encodes one code point (one or two UTF-16 units); empty when unmappable.
QByteArray encodeUnit(const char16_t *units, int count)
{
    UConverter *conv = strictEncoder();
    char buf[8];
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv, buf, sizeof buf, reinterpret_cast<const UChar *>(units), count, &err);
    if (U_FAILURE(err) || n <= 0)
        return {};
    return QByteArray(buf, n);
}

} // namespace

QByteArray encode(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (isAscii(text))
        return text.toLatin1();

    // Fast path: whole string at once; fall back per character on failure.
    {
        UConverter *conv = strictEncoder();
        // A UTF-16 unit needs two bytes at most, so this buffer holds any result.
        QByteArray out(text.size() * 2 + 8, Qt::Uninitialized);
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(conv, out.data(), out.size(),
                                    reinterpret_cast<const UChar *>(text.utf16()), text.size(), &err);
        if (U_SUCCESS(err)) {
            out.truncate(n);
            return out;
        }
    }
    // Going one character at a time confines the loss: each unmappable character becomes one '?'
    // and the rest of the text survives.
    QByteArray out;
    out.reserve(text.size() * 2);
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size();) {
        // Both halves of a surrogate pair go to ICU together, so an unmappable emoji gives one '?'
        // rather than two. A lone surrogate is passed by itself and fails.
        int len = (QChar::isHighSurrogate(u[i]) && i + 1 < text.size() && QChar::isLowSurrogate(u[i + 1])) ? 2 : 1;
        if (u[i] < 0x80) {
            out.append(char(u[i]));
        } else {
            QByteArray b = encodeUnit(u + i, len);
            if (b.isEmpty()) {
                out.append('?');
                if (ok)
                    *ok = false;
            } else {
                out.append(b);
            }
        }
        i += len;
    }
    return out;
}

QString decode(const char *data, qsizetype size)
{
    if (size <= 0)
        return {};
    bool ascii = true;
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(data, size);
    UConverter *conv = decoder();
    // Each input byte gives at most one UTF-16 unit, so `size` units are enough.
    QString out(size, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar *>(out.data()), out.size(), data, size, &err);
    // A failed conversion still returns text: one replacement character for each input byte.
    if (U_FAILURE(err))
        return QString(size, QChar::ReplacementCharacter);
    out.truncate(n);
    return out;
}

namespace {

// The UTF-8 form of each two-byte character met so far on this thread,
// worked out by ICU the first time: its length in the top byte, its bytes
// below; 0 = not looked at yet, kNotOne = the two bytes are not one
// character. windows-949 is stateless, so a text of ASCII bytes and whole
// two-byte characters decodes to the decodings of its parts in a row.
constexpr quint32 kNotOne = 0xFFFFFFFFu;

// The lead byte must lie in 0x81..0xFE, since the index is not checked. Lead 0xB0 with trail 0xA1
// is entry 47 * 256 + 161 = 12193. The table is zeroed on creation, which marks every pair as not
// looked at.
quint32 &pairEntry(unsigned char lead, unsigned char trail)
{
    thread_local std::unique_ptr<quint32[]> table(new quint32[126 * 256]());
    return table[size_t(lead - 0x81) * 256 + trail];
}

quint32 learnPair(unsigned char lead, unsigned char trail)
{
    const char pair[2] = {char(lead), char(trail)};
    UChar unit[4];
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(decoder(), unit, 4, pair, 2, &err);
    quint32 entry = kNotOne;
    // Only a pair that gave exactly one real character is stored as such. Two units, a substitute
    // (U+FFFD or 0x1A) or a surrogate leave kNotOne, which sends the text through ICU as a whole.
    if (U_SUCCESS(err) && n == 1 && unit[0] != 0xFFFD && unit[0] != 0x1A && !QChar::isSurrogate(unit[0])) {
        // 가 (U+AC00) takes the three-byte form EA B0 80 and is stored as 0x03EAB080. The length
        // byte is 1 to 3, so no stored character can equal 0 or kNotOne.
        const char16_t u = unit[0];
        if (u < 0x80)
            entry = (1u << 24) | u;
        else if (u < 0x800)
            entry = (2u << 24) | quint32(0xC0 | (u >> 6)) << 8 | quint32(0x80 | (u & 0x3F));
        else
            entry = (3u << 24) | quint32(0xE0 | (u >> 12)) << 16 | quint32(0x80 | ((u >> 6) & 0x3F)) << 8
                    | quint32(0x80 | (u & 0x3F));
    }
    pairEntry(lead, trail) = entry;
    return entry;
}

// The whole text through ICU (any byte that is not ASCII or part of a
// known two-byte character).
void appendUtf8ThroughIcu(const char *data, qsizetype size, QByteArray &out)
{
    // One UTF-16 unit per CP949 byte at most, as in decode().
    thread_local std::u16string units;
    units.resize(size_t(size));
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(decoder(), reinterpret_cast<UChar *>(units.data()), int32_t(size), data,
                                    int32_t(size), &err);
    if (U_FAILURE(err)) {
        out.append(QString(size, QChar::ReplacementCharacter).toUtf8());
        return;
    }
    // At most three UTF-8 bytes per UTF-16 unit.
    const qsizetype at = out.size();
    out.resize(at + qsizetype(n) * 3);
    int32_t written = 0;
    err = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + at, n * 3, &written, reinterpret_cast<const UChar *>(units.data()), n,
                       0xFFFD, nullptr, &err);
    // On failure the buffer returns to its earlier length, so nothing half-written stays.
    out.resize(at + (U_SUCCESS(err) ? written : 0));
}

} // namespace

void appendUtf8(const char *data, qsizetype size, QByteArray &out)
{
    if (size <= 0)
        return;
    // Three UTF-8 bytes for two CP949 bytes at most.
    const qsizetype start = out.size();
    // The buffer is not resized again while the loop writes through `to`, so the raw pointer stays
    // valid.
    out.resize(start + size + size / 2 + 1);
    char *to = out.data() + start;
    for (qsizetype i = 0; i < size;) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x80) {
            *to++ = char(c);
            ++i;
            continue;
        }
        if (isLeadByte(c) && i + 1 < size) {
            const unsigned char trail = static_cast<unsigned char>(data[i + 1]);
            quint32 entry = pairEntry(c, trail);
            if (entry == 0)
                entry = learnPair(c, trail);
            if (entry != kNotOne) {
                // Writes the highest byte first: for 0x03EAB080 the shifts 16, 8 and 0 give EA,
                // B0, 80.
                for (int b = int(entry >> 24) - 1; b >= 0; --b)
                    *to++ = char((entry >> (8 * b)) & 0xFF);
                i += 2;
                continue;
            }
        }
        // What was written so far is dropped because ICU starts again from the first byte;
        // otherwise the beginning would appear twice. Whatever `out` held before the call is kept.
        out.truncate(start);
        appendUtf8ThroughIcu(data, size, out);
        return;
    }
    out.truncate(to - out.constData());
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

bool canEncode(const QString &text)
{
    bool ok = true;
    encode(text, &ok);
    return ok;
}

QString replaceUnencodable(const QString &text)
{
    bool ok = true;
    QByteArray b = encode(text, &ok);
    // Text that encodes fully is returned as it came; otherwise the round trip leaves '?' in place
    // of each lost character.
    return ok ? text : decode(b);
}

qsizetype byteLength(const QString &text)
{
    return encode(text).size();
}

// Walks from the start because a trail byte can have the value of a lead byte, so the byte at the
// cut alone does not tell where a character begins. For 41 B0 A1 and a limit of 2, the walk stops
// at 1, since the next character would end at 3.
qsizetype safeCutLength(const QByteArray &bytes, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return 0;
    const qsizetype limit = std::min(maxBytes, bytes.size());
    qsizetype i = 0;
    while (i < limit) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const qsizetype step = isLeadByte(c) ? 2 : 1;
        if (i + step > limit)
            break;
        if (step == 2 && i + 1 >= bytes.size())
            break; // lone lead byte at the very end
        i += step;
    }
    return i;
}

QByteArray cutBytes(const QByteArray &bytes, qsizetype maxBytes)
{
    return bytes.left(safeCutLength(bytes, maxBytes));
}

// Gives exactly `width` bytes, or none for a negative width. A two-byte character that would
// straddle the end is dropped and its place filled with a space: 41 B0 A1 at width 2 becomes 41
// 20.
QByteArray fitBytes(const QByteArray &bytes, qsizetype width)
{
    QByteArray out = cutBytes(bytes, width);
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), ' '));
    return out;
}

// An unmappable character counts as one byte and comes back as '?', even when nothing is cut.
QString cutText(const QString &text, qsizetype maxBytes)
{
    return decode(cutBytes(encode(text), maxBytes));
}

QString fitText(const QString &text, qsizetype width)
{
    return decode(fitBytes(encode(text), width));
}

// The walk steps over `pos` only when a two-byte character begins just before it. In 41 B0 A1,
// position 2 is reached as 0, 1, 3 and gives true, while position 1 is hit exactly and gives
// false. `pos` must not exceed the number of bytes.
bool isTrailPosition(const QByteArray &bytes, qsizetype pos)
{
    qsizetype i = 0;
    while (i < pos) {
        i += isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    }
    return i > pos;
}

} // namespace cp949
