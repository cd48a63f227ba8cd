#pragma once
// Caller-ID frame decoders: the common shape.
//
// One decoder belongs to one serial port and keeps that port's frame state,
// so frames of two ports never mix. It is fed the chunks the port delivers,
// in order, and walks each chunk byte by byte; a frame may be split over
// several chunks. Every frame buffer is bounded (kMaxFrameBytes): a frame
// that grows past it is dropped and the decoder waits for the next start.
//
// Results go to a CidCallSink:
//  - callerNumber: a terminal (or the scrambled keyphone) reported a call;
//    the number is empty when the caller withheld it. The line label is the
//    current line label (CidLineLabel) at that moment.
//  - keyphoneRecord: a keyphone reported a call-detail record that the call
//    log takes field by field.
// The sink is where matching and logging happen; decoders never touch a
// table.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace gw {

// The longest frame or line a decoder keeps (bytes). Real frames are well
// under 100 bytes; the bound only stops endless garbage from growing memory.
inline constexpr qsizetype kMaxFrameBytes = 256;

// The current line label: one text shared by every port's decoder. A decoder
// sets it just before it reports a call; a frame without a valid channel
// leaves it as the previous call set it. Empty before the first call.
struct CidLineLabel {
    QString text;
};

// A call-detail record of a keyphone line, as the call log stores it.
struct KeyphoneCallRecord {
    QString time;      // "HH:MM:SS"
    QString extension; // the extension that took the call
    QString line;      // the outside line
    QString duration;  // talk time as the keyphone prints it (may be empty)
    QString number;    // caller's number, right-trimmed (may be empty)
    QString kind;      // the record's call kind ("I0", "IA")
};

class CidCallSink {
public:
    virtual ~CidCallSink();
    virtual void callerNumber(const QString &lineLabel, const QString &number) = 0;
    virtual void keyphoneRecord(const KeyphoneCallRecord &record) = 0;
};

class CidDecoder {
public:
    virtual ~CidDecoder();
    // Handles one received chunk (null bytes already removed by the port).
    virtual void feed(const QByteArray &chunk) = 0;
    // Bytes currently held in frame buffers (for tests of the bound).
    virtual qsizetype bufferedBytes() const = 0;
};

// Appends b to a frame buffer; returns false (and empties the buffer) when
// the frame would grow past kMaxFrameBytes, so the caller drops the frame.
bool AppendFrameByte(QByteArray &buffer, char b);

// Device bytes as text: ASCII as is, any other byte as '?' (devices send
// digits and ASCII letters; anything else is line noise).
QString DeviceText(const QByteArray &bytes);

// What a decoder needs to know of its port.
struct CidDecoderContext {
    int port = 1;              // 1..4
    QString portName;          // the port setting as written (e.g. "COM1")
    QStringList lineLabels;    // the four line labels of the port
    CidLineLabel *lineLabel = nullptr; // shared current label
    CidCallSink *sink = nullptr;

    // Label of channel 1..4; empty for any other channel.
    QString channelLabel(int channel) const;
    // Sets the current label to channel 1..4 when ch is '1'..'4'; leaves it
    // otherwise.
    void selectChannel(char ch) const;
    void report(const QString &number) const;
};

} // namespace gw
