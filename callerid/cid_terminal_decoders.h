#pragma once
// Decoders of the caller-ID terminals: oval 1-line (device code "1" and
// every unknown code), rectangular 2/4-line ("2"), Pospia square 2-line
// ("3"), CTI World USB ("4") and the LG LDK-50 keyphone ("5").

#include "callerid/cid_decoder.h"

namespace gw {

// State shared by the decoders that collect one frame at a time between a
// start and an end byte.
class FramedCidDecoder : public CidDecoder {
public:
    explicit FramedCidDecoder(CidDecoderContext ctx) : m_ctx(std::move(ctx)) {}
    qsizetype bufferedBytes() const override { return m_buffer.size(); }

protected:
    CidDecoderContext m_ctx;
    QByteArray m_buffer;
    bool m_inFrame = false;
};

// "b" starts a frame, CR ends it; the number is the frame from its fourth
// character on and the line label is the port's name. The rest of the chunk
// after CR is discarded (the terminal sends one frame per chunk).
class OvalCidDecoder : public FramedCidDecoder {
public:
    using FramedCidDecoder::FramedCidDecoder;
    void feed(const QByteArray &chunk) override;
};

// "[" starts a frame; "]" ends it only when the frame's fourth character is
// a backspace. Channel in the first character; "P" in the fifteenth means
// withheld; otherwise the number follows the fourteenth character up to the
// next backspace.
class RectangularCidDecoder : public FramedCidDecoder {
public:
    using FramedCidDecoder::FramedCidDecoder;
    void feed(const QByteArray &chunk) override;
};

// Every byte carries its channel in its two top bits. 0x10/0x50 start
// channel 0/1, 0x1F/0x5F end it; the buffers are kept after the end mark.
class PospiaCidDecoder : public CidDecoder {
public:
    explicit PospiaCidDecoder(CidDecoderContext ctx) : m_ctx(std::move(ctx)) {}
    void feed(const QByteArray &chunk) override;
    qsizetype bufferedBytes() const override { return m_buffer[0].size() + m_buffer[1].size(); }

private:
    void endChannel(int channel);
    CidDecoderContext m_ctx;
    QByteArray m_buffer[2];
    bool m_overflow[2] = {false, false};
};

// STX starts a frame, ETX ends it; printable bytes only. Channel in the
// first character, "P" in the third means withheld, the number follows the
// second character.
class CtiWorldCidDecoder : public FramedCidDecoder {
public:
    using FramedCidDecoder::FramedCidDecoder;
    void feed(const QByteArray &chunk) override;
};

// BEL starts a frame, CR ends it; printable bytes only. Channel in the third
// character; only a ":" in the fourth makes a call, numbered from the fifth.
class Ldk50CidDecoder : public FramedCidDecoder {
public:
    using FramedCidDecoder::FramedCidDecoder;
    void feed(const QByteArray &chunk) override;
};

} // namespace gw
