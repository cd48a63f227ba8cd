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
    if (stopOnUnmappable) {
        err = U_ZERO_ERROR;
        ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    }
    return conv;
}

// One converter per thread and direction; reset before every use.
UConverter *decoder()
{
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
        QByteArray out(text.size() * 2 + 8, Qt::Uninitialized);
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(conv, out.data(), out.size(),
                                    reinterpret_cast<const UChar *>(text.utf16()), text.size(), &err);
        if (U_SUCCESS(err)) {
            out.truncate(n);
            return out;
        }
    }
    QByteArray out;
    out.reserve(text.size() * 2);
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size();) {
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
    QString out(size, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar *>(out.data()), out.size(), data, size, &err);
    if (U_FAILURE(err))
        return QString(size, QChar::ReplacementCharacter);
    out.truncate(n);
    return out;
}

void appendUtf8(const char *data, qsizetype size, QByteArray &out)
{
    if (size <= 0)
        return;
    qsizetype ascii = 0;
    while (ascii < size && static_cast<unsigned char>(data[ascii]) < 0x80)
        ++ascii;
    if (ascii == size) {
        out.append(data, size);
        return;
    }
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
    out.resize(at + (U_SUCCESS(err) ? written : 0));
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
    return ok ? text : decode(b);
}

qsizetype byteLength(const QString &text)
{
    return encode(text).size();
}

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

QByteArray fitBytes(const QByteArray &bytes, qsizetype width)
{
    QByteArray out = cutBytes(bytes, width);
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), ' '));
    return out;
}

QString cutText(const QString &text, qsizetype maxBytes)
{
    return decode(cutBytes(encode(text), maxBytes));
}

QString fitText(const QString &text, qsizetype width)
{
    return decode(fitBytes(encode(text), width));
}

bool isTrailPosition(const QByteArray &bytes, qsizetype pos)
{
    qsizetype i = 0;
    while (i < pos) {
        i += isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    }
    return i > pos;
}

} // namespace cp949
