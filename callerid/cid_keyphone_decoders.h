#pragma once
// Decoders of keyphone call-detail output: LG LDK-60/100 lines (device code
// "6"), Samsung digital keyphone lines ("A") and the keyphone with scrambled
// frames ("B", port 1 only).

#include "callerid/cid_decoder.h"

#include <array>

namespace gw {

// The call-detail kinds the call log takes, for every keyphone: the
// LDK-60/100 calls ("I0") and the Samsung incoming answered calls ("IA").
// Outgoing calls ("O") and any other kind are not logged.
bool IsLoggedKeyphoneKind(const QString &kind);

// Parses one LDK-60/100 line. Only a line with "I0" in columns 40-41 is a
// call: time = columns 34-38 + ":00", extension 6-8, line 12-14, duration
// 16-23, number 41-54 right-trimmed. False for any other line.
bool ParseLdk60Record(const QByteArray &line, KeyphoneCallRecord &record);

// Hands a parsed LDK-60/100 line to the sink's call-detail log; other lines
// are ignored.
void LogLdk60Record(const CidDecoderContext &ctx, const QByteArray &line);

// A parsed Samsung line. Incoming answered calls ("IA") go to the sink's
// call-detail log like LDK-60/100 lines (extension, time, line; no talk time
// on those lines); outgoing calls ("O") are not logged.
void LogKeyphoneCall(const CidDecoderContext &ctx, const QString &number, const QString &extension,
                     const QString &duration, const QString &time, const QString &kind,
                     const QString &line);

// LF starts a line, CR ends it; bytes above 0x1F are kept.
class Ldk60CidDecoder : public CidDecoder {
public:
    explicit Ldk60CidDecoder(CidDecoderContext ctx) : m_ctx(std::move(ctx)) {}
    void feed(const QByteArray &chunk) override;
    qsizetype bufferedBytes() const override { return m_buffer.size(); }

private:
    CidDecoderContext m_ctx;
    QByteArray m_buffer;
    bool m_inLine = false;
};

// Every byte up to LF is one line (no start byte); after LF the rest of the
// chunk is discarded.
class SamsungCidDecoder : public CidDecoder {
public:
    explicit SamsungCidDecoder(CidDecoderContext ctx) : m_ctx(std::move(ctx)) {}
    void feed(const QByteArray &chunk) override;
    qsizetype bufferedBytes() const override { return m_buffer.size(); }

private:
    void parseLine(QByteArray line);
    CidDecoderContext m_ctx;
    QByteArray m_buffer;
    bool m_discarding = false; // an over-long line is skipped up to its LF
};

using KeyphoneBKey = std::array<unsigned char, 5>;

// Frames 0x80, header byte 0x81..0xC5, length L <= 0x43, then L + 1 record
// bytes XORed with the five-byte key.
class ScrambledCidDecoder : public CidDecoder {
public:
    ScrambledCidDecoder(CidDecoderContext ctx, const KeyphoneBKey &key)
        : m_ctx(std::move(ctx)), m_key(key) {}
    void feed(const QByteArray &chunk) override;
    qsizetype bufferedBytes() const override { return m_record.size(); }

private:
    enum class State { Waiting, Header, Length, Record };
    void completeRecord(QByteArray record);
    CidDecoderContext m_ctx;
    KeyphoneBKey m_key;
    State m_state = State::Waiting;
    int m_length = 0;
    QByteArray m_record;
};

} // namespace gw
