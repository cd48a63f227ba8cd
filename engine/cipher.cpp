/*
 * Enciphers and deciphers bytes with a key stream drawn from an 8-byte key, and derives that key
 * from a password. Each call starts a fresh Stream, uses its key word for one byte, then advances
 * it. The data never feeds the stream, so both directions see the same key words, provided they
 * start at the same byte.
 */
#include "engine/cipher.h"

namespace gwdb::cipher {

namespace {

constexpr quint32 kMulLow = 0xDE6D;
constexpr quint32 kMulHigh = 0x278D;

inline quint16 word(const char *p)
{
    return quint16(static_cast<unsigned char>(p[0]))
           | quint16(quint16(static_cast<unsigned char>(p[1])) << 8);
}

// Keystream state: the seed and the current key word.
struct Stream {
    quint32 seed = 0;
    quint16 keyWord = 0;
    int position = 0;   // key word position for the next step, 0..6
    const char *key = nullptr;

    explicit Stream(const char *k) : key(k)
    {
        quint32 s = 0;
        // The words overlap, since i is a byte offset: the reads cover bytes 0-1, 1-2 and so on up
        // to 6-7.
        for (int i = 0; i < 7; ++i)
            s = (((s >> 16) | (s << 16)) * 17u) + word(key + i);
        s |= 1u;
        keyWord = quint16(s);
        seed = (s << 16) | (s >> 16);
    }

    void advance()
    {
        // Multiplies the seed by 0x278DDE6D modulo 2^32 in 16-bit halves; t2 takes in the carry
        // from t1.
        const quint32 low = seed & 0xFFFFu;
        const quint32 t1 = kMulLow * low;
        const quint32 t2 = kMulHigh * low + (t1 >> 16);
        const quint32 t3 = kMulLow * (seed >> 16);
        quint16 high = quint16(t3 + t2);
        seed = (quint32(high) << 16) | (t1 & 0xFFFFu);
        // Done after the seed is stored, so the forced bit reaches only the key word.
        high |= 1u;
        keyWord = quint16(high + word(key + position));
        if (++position == 7)
            position = 0;
    }
};

} // namespace

void encrypt(const char *src, char *dst, qsizetype length, const char *key)
{
    Stream st(key);
    for (qsizetype i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        const unsigned shift = st.keyWord & 0x07u;
        // Rotates right: with shift 3, 0x01 becomes 0x20.
        const unsigned char rotated =
            static_cast<unsigned char>((c >> shift) | (c << ((8 - shift) & 7)));
        dst[i] = char(static_cast<unsigned char>(rotated + (st.keyWord & 0xFFu)));
        st.advance();
    }
}

void decrypt(const char *src, char *dst, qsizetype length, const char *key)
{
    Stream st(key);
    for (qsizetype i = 0; i < length; ++i) {
        // Undoes encrypt in reverse order, subtracting before rotating left.
        const auto c = static_cast<unsigned char>(
            static_cast<unsigned char>(src[i]) - (st.keyWord & 0xFFu));
        const unsigned shift = st.keyWord & 0x07u;
        dst[i] = char(static_cast<unsigned char>((c << shift) | (c >> ((8 - shift) & 7))));
        st.advance();
    }
}

QByteArray recordKey(QByteArrayView password)
{
    if (password.isEmpty())
        return {};
    QByteArray padded(8, '\0');
    for (int i = 0; i < 8 && i < password.size(); ++i)
        padded[i] = password[i];
    // Needs its own buffer, because the stream keeps reading padded as the key while encrypt
    // writes.
    QByteArray key(8, '\0');
    encrypt(padded.constData(), key.data(), 8, padded.constData());
    return key;
}

} // namespace gwdb::cipher
