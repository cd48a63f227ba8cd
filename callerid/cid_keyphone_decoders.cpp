/*
 * Turns the byte streams of three keyphones into calls for the sink. Each feed keeps its partial
 * frame between chunks and passes a finished one to its parser. The two line formats are cut by
 * fixed columns and end as call-detail records; the scrambled frames are unscrambled with the key
 * and reported as plain caller numbers. Frame state is reset before a finished frame is parsed.
 */
#include "callerid/cid_keyphone_decoders.h"

namespace gw {

namespace {

// Columns from..to (1-based, inclusive) of a line; shorter lines give less.
QByteArray columns(const QByteArray &line, int from, int to)
{
    // Columns 6 to 8, for example, become mid(5, 3).
    return line.mid(from - 1, to - from + 1);
}

QByteArray rightTrimmed(QByteArray text)
{
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

} // namespace

bool IsLoggedKeyphoneKind(const QString &kind)
{
    return kind == QLatin1String("I0") || kind == QLatin1String("IA");
}

bool ParseLdk60Record(const QByteArray &line, KeyphoneCallRecord &record)
{
    // The size test makes sure that column 41, the second character of the kind, exists.
    if (line.size() < 41 || columns(line, 40, 41) != "I0")
        return false;
    record = {};
    record.kind = QStringLiteral("I0");
    record.time = DeviceText(columns(line, 34, 38)) + QStringLiteral(":00");
    record.extension = DeviceText(columns(line, 6, 8));
    record.line = DeviceText(columns(line, 12, 14));
    record.duration = DeviceText(columns(line, 16, 23));
    // Column 41 belongs to both the kind and the number: the 0 of "I0" is also the first digit.
    // "I0" followed by "212345678" gives "0212345678".
    record.number = DeviceText(rightTrimmed(columns(line, 41, 54)));
    return true;
}

void LogLdk60Record(const CidDecoderContext &ctx, const QByteArray &line)
{
    KeyphoneCallRecord record;
    if (ParseLdk60Record(line, record) && ctx.sink)
        ctx.sink->keyphoneRecord(record);
}

void LogKeyphoneCall(const CidDecoderContext &ctx, const QString &number, const QString &extension,
                     const QString &duration, const QString &time, const QString &kind,
                     const QString &line)
{
    // This is where outgoing Samsung calls are dropped, although parseLine has read them in full.
    if (!IsLoggedKeyphoneKind(kind) || !ctx.sink)
        return;
    KeyphoneCallRecord record;
    record.number = number;
    record.extension = extension;
    record.duration = duration;
    record.time = time;
    record.kind = kind;
    record.line = line;
    ctx.sink->keyphoneRecord(record);
}

void Ldk60CidDecoder::feed(const QByteArray &chunk)
{
    for (char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x0A) {
            // An LF inside an unfinished line throws away what was collected and starts afresh.
            m_buffer.clear();
            m_inLine = true;
        } else if (!m_inLine) {
            continue;
        } else if (b == 0x0D) {
            const QByteArray line = m_buffer;
            m_buffer.clear();
            m_inLine = false;
            if (!line.isEmpty())
                LogLdk60Record(m_ctx, line);
        } else if (b > 0x1F && !AppendFrameByte(m_buffer, c)) {
            // The line grew too long and its buffer is already empty; everything up to the next LF
            // is skipped, so its tail is not read as a line.
            m_inLine = false;
        }
    }
}

void SamsungCidDecoder::parseLine(QByteArray line)
{
    // Some lines come one column short at the front. A slash in column 22 shows this, and the
    // added blank moves it to column 23, so that the columns below fit both forms.
    if (line.size() >= 22 && line.at(21) == '/')
        line.prepend(' ');
    const QString kind = DeviceText(columns(line, 45, 46)).trimmed();
    if (kind != QLatin1String("O") && kind != QLatin1String("IA"))
        return;
    const QString extension = DeviceText(columns(line, 1, 8)).trimmed();
    const QString lineLabel = DeviceText(columns(line, 14, 18)).trimmed();
    const QString time = DeviceText(columns(line, 27, 34));
    QString duration;
    QString number;
    // The number starts at column 48 and has no fixed width: a blank ends it for "O", a backspace
    // for "IA". Without that end mark it stays empty.
    const QByteArray tail = line.mid(47);
    if (kind == QLatin1String("O")) {
        duration = DeviceText(columns(line, 36, 43));
        const qsizetype blank = tail.indexOf(' ');
        if (blank >= 0)
            number = DeviceText(tail.left(blank));
    } else {
        const qsizetype bs = tail.indexOf('\x08');
        if (bs >= 0)
            number = DeviceText(tail.left(bs)).trimmed();
    }
    LogKeyphoneCall(m_ctx, number, extension, duration, time, kind, lineLabel);
}

void SamsungCidDecoder::feed(const QByteArray &chunk)
{
    for (char c : chunk) {
        if (c == '\n') {
            const QByteArray line = m_buffer;
            const bool dropped = m_discarding;
            m_buffer.clear();
            m_discarding = false;
            if (!dropped)
                parseLine(line);
            return; // the rest of the chunk is discarded
        }
        // Appending failed and emptied the buffer; without the flag the rest of the line would be
        // parsed as a line of its own.
        if (!m_discarding && !AppendFrameByte(m_buffer, c))
            m_discarding = true;
    }
}

void ScrambledCidDecoder::feed(const QByteArray &chunk)
{
    for (char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        switch (m_state) {
        case State::Waiting:
            if (b == 0x80) {
                m_record.clear();
                m_state = State::Header;
            }
            break;
        case State::Header:
            // A byte outside the range ends the attempt, even a new 0x80, which is not taken as a
            // start here.
            m_state = (b >= 0x81 && b <= 0xC5) ? State::Length : State::Waiting;
            break;
        case State::Length:
            if (b == 0 || b > 0x43) { // a zero length ends the frame without a call
                m_state = State::Waiting;
            } else {
                m_length = b;
                m_record.clear();
                m_state = State::Record;
            }
            break;
        case State::Record:
            m_record.append(c);
            // The length counts one less than the bytes that follow: length 5 means 6 record
            // bytes. With at most 0x43 (67) the buffer holds no more than 68 bytes, below the
            // common bound.
            if (m_record.size() == m_length + 1) {
                // Back to waiting before the record is handed on, so a sink
                // that fails leaves the decoder ready for the next frame.
                const QByteArray record = m_record;
                m_record.clear();
                m_state = State::Waiting;
                completeRecord(record);
            }
            break;
        }
    }
}

void ScrambledCidDecoder::completeRecord(QByteArray record)
{
    // This test looks at the byte as received, before the key is applied; the kind below is read
    // after it.
    if (record.at(0) == ' ')
        return;
    // The key repeats every five bytes, so bytes 0 and 5 use the same key byte.
    for (qsizetype i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(static_cast<unsigned char>(record[i]) ^ m_key[i % 5]);
    const char kind = record.at(0);
    if (kind == '1' || kind == '6' || kind == '7')
        return;
    const qsizetype stx = record.indexOf('\x02');
    if (stx < 0) {
        m_ctx.report(QString()); // withheld; the line label stays
        return;
    }
    if (stx + 1 >= record.size())
        return; // no digit count
    const int count = static_cast<unsigned char>(record.at(stx + 1));
    // With STX at index 3 of a 10-byte record the digits start at index 5, so a count of 5 fits
    // and 6 is refused.
    if (count >= 16 || stx + 2 + count > record.size())
        return; // too many digits, or more than the record holds
    // This frame names no line, so the label left by an earlier call, perhaps on another port,
    // must not go out with this number.
    if (m_ctx.lineLabel)
        m_ctx.lineLabel->text.clear();
    m_ctx.report(DeviceText(record.mid(stx + 2, count)));
}

} // namespace gw
