/*
 * Common steps for the decoders: collecting frame bytes up to a bound, turning them into text and
 * handing a number to the sink. The report reads the shared label when it is called, so a decoder
 * must select the channel first.
 */
#include "callerid/cid_decoder.h"

namespace gw {

CidCallSink::~CidCallSink() = default;
CidDecoder::~CidDecoder() = default;

bool AppendFrameByte(QByteArray &buffer, char b)
{
    // The 256th byte still fits; the 257th empties the buffer and is itself not kept.
    if (buffer.size() >= kMaxFrameBytes) {
        buffer.clear();
        return false;
    }
    buffer.append(b);
    return true;
}

QString DeviceText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b < 0x80 ? QChar(b) : QChar(u'?'));
    }
    return text;
}

QString CidDecoderContext::channelLabel(int channel) const
{
    if (channel < 1 || channel > 4 || channel > lineLabels.size())
        return {};
    return lineLabels.at(channel - 1);
}

void CidDecoderContext::selectChannel(char ch) const
{
    if (ch >= '1' && ch <= '4' && lineLabel)
        lineLabel->text = channelLabel(ch - '0');
}

void CidDecoderContext::report(const QString &number) const
{
    if (sink)
        sink->callerNumber(lineLabel ? lineLabel->text : QString(), number);
}

} // namespace gw
