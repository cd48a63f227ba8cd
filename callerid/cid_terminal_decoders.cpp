/*
 * Turns the raw bytes of five caller-ID terminals into calls. Each feed() walks its chunk byte by
 * byte and keeps its state in the object, so a frame may be spread over several chunks. A start
 * byte empties the buffer even in the middle of a frame. At the end byte the decoder sets the line
 * label or selects the channel first and then passes the number to report(), so the call is
 * reported with its line already chosen.
 */
#include "callerid/cid_terminal_decoders.h"

namespace gw {


void OvalCidDecoder::feed(const QByteArray &chunk)
{
    for (char b : chunk) {
        if (b == 'b') {
            m_buffer.clear();
            m_inFrame = true;
        } else if (!m_inFrame) {
            continue;
        } else if (b == '\r') {
            if (m_ctx.lineLabel)
                m_ctx.lineLabel->text = m_ctx.portName;
            // The first three characters are skipped: a frame "xyz0212345678" reports
            // "0212345678". A frame of three characters or fewer reports an empty number.
            const QString number = DeviceText(m_buffer.mid(3));
            m_buffer.clear();
            m_inFrame = false;
            m_ctx.report(number);
            return; // the rest of the chunk is discarded
        } else if (!AppendFrameByte(m_buffer, b)) {
            m_inFrame = false;
        }
    }
}

void RectangularCidDecoder::feed(const QByteArray &chunk)
{
    for (char b : chunk) {
        if (b == '[') {
            m_buffer.clear();
            m_inFrame = true;
        } else if (!m_inFrame) {
            continue;
        } else if (b == ']' && m_buffer.size() >= 4 && m_buffer.at(3) == '\x08') {
            // The copy keeps the frame readable after m_buffer is emptied for the next one. A "]"
            // without the backspace at index 3 does not get here and is collected as data.
            const QByteArray frame = m_buffer;
            m_buffer.clear();
            m_inFrame = false;
            m_ctx.selectChannel(frame.at(0));
            QByteArray number;
            // The size test protects at(14). A shorter frame or a "P" leaves the number empty, and
            // the call is still reported.
            if (frame.size() >= 15 && frame.at(14) != 'P') {
                number = frame.mid(14);
                const qsizetype bs = number.indexOf('\x08');
                if (bs >= 0)
                    number.truncate(bs);
            }
            m_ctx.report(DeviceText(number));
        } else if (!AppendFrameByte(m_buffer, b)) {
            m_inFrame = false;
        }
    }
}

void PospiaCidDecoder::endChannel(int channel)
{
    // The label is set even when nothing is reported. Four characters or more count as a number, a
    // shorter buffer starting with "?" reports an empty one, and something like "12" is dropped.
    if (m_ctx.lineLabel)
        m_ctx.lineLabel->text = m_ctx.channelLabel(channel + 1);
    const QByteArray &buffer = m_buffer[channel];
    if (buffer.size() >= 4)
        m_ctx.report(DeviceText(buffer));
    else if (buffer.startsWith('?'))
        m_ctx.report(QString());
}

void PospiaCidDecoder::feed(const QByteArray &chunk)
{
    for (char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case 0x10:
        case 0x50: {
            const int ch = b == 0x10 ? 0 : 1;
            m_buffer[ch].clear();
            m_overflow[ch] = false;
            continue;
        }
        case 0x1F:
            endChannel(0);
            continue;
        case 0x5F:
            endChannel(1);
            continue;
        default:
            break;
        }
        // Translate the byte into a character of channel 0 or 1.
        int channel = b >> 6;
        // Zero means the byte carries no character. Example: 0x75 has top bits 01 and low bits
        // 0x35, so it is "5" on channel 1, while 0x35 is "5" on channel 0.
        char symbol = 0;
        const unsigned low = b & 0x3F;
        if (low >= 0x30 && low <= 0x39)
            symbol = static_cast<char>('0' + (low - 0x30));
        else if (low == 0x3F)
            symbol = '?';
        else if (b >= 0x41 && b <= 0x5A) { // 0x50 is channel 1's start, handled above
            // Letters have 01 in their top bits too, so the channel computed above would be 1 and
            // is set back. The same holds for 0x60 below.
            channel = 0;
            symbol = static_cast<char>(b);
        } else if (b == 0x60) {
            channel = 0;
            symbol = 'P';
        } else if (b == 0x02 || b == 0x03) {
            channel = 0;
            symbol = static_cast<char>(b);
        }
        // Bytes from 0x80 up give channel 2 or 3; testing that first keeps m_overflow within its
        // two elements.
        if (symbol == 0 || channel > 1 || m_overflow[channel])
            continue;
        if (!AppendFrameByte(m_buffer[channel], symbol))
            m_overflow[channel] = true;
    }
}

void CtiWorldCidDecoder::feed(const QByteArray &chunk)
{
    for (char c : chunk) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // fail the test against 0x20.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x02) {
            m_buffer.clear();
            m_inFrame = true;
        } else if (!m_inFrame) {
            continue;
        } else if (b == 0x03) {
            const QByteArray frame = m_buffer;
            m_buffer.clear();
            m_inFrame = false;
            // An empty frame has no channel character to read.
            if (frame.isEmpty())
                continue;
            m_ctx.selectChannel(frame.at(0));
            QByteArray number;
            if (frame.size() >= 3 && frame.at(2) != 'P')
                number = frame.mid(2);
            m_ctx.report(DeviceText(number));
        } else if (b > 0x20 && !AppendFrameByte(m_buffer, c)) {
            m_inFrame = false;
        }
    }
}

void Ldk50CidDecoder::feed(const QByteArray &chunk)
{
    for (char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x07) {
            m_buffer.clear();
            m_inFrame = true;
        } else if (!m_inFrame) {
            continue;
        } else if (b == 0x0D) {
            const QByteArray frame = m_buffer;
            m_buffer.clear();
            m_inFrame = false;
            // Blanks and control bytes were dropped while collecting, so these positions count
            // only the bytes kept. "xx1:0212345678" selects channel "1" and reports "0212345678";
            // without the colon only the channel is selected.
            if (frame.size() >= 3)
                m_ctx.selectChannel(frame.at(2));
            if (frame.size() >= 4 && frame.at(3) == ':')
                m_ctx.report(DeviceText(frame.mid(4)));
        } else if (b > 0x20 && !AppendFrameByte(m_buffer, c)) {
            m_inFrame = false;
        }
    }
}

} // namespace gw
