// Frame decoders of every device code, fed whole and one byte per chunk.

#include "callerid/cid_keyphone_decoders.h"
#include "callerid/cid_settings.h"
#include "tests/callerid/recording_sink.h"

#include <cctype>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::RecordingSink;

namespace {

// The same five bytes scramble the test records and go into the decoder's settings, so the two
// sides must stay equal for any scrambled frame to decode.
const KeyphoneBKey kKey = {0x12, 0x34, 0x56, 0x78, 0x1A};

// Taking ints lets callers write byte values above 0x7F, which would be a narrowing error in a
// braced list of char where char is signed.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

// A decoder of code on port 2 (port 1 for "B", which only port 1 has),
// named "COM2", labels L1..L4; current label "prev".
struct Harness {
    // The decoder is given the addresses of sink and label, so both are declared before it:
    // members are destroyed in reverse order and the decoder goes first.
    RecordingSink sink;
    CidLineLabel label{QStringLiteral("prev")};
    std::unique_ptr<CidDecoder> decoder;

    explicit Harness(char code)
    {
        CidSettings settings;
        settings.keyphoneBKey = kKey;
        const int port = code == 'B' ? 1 : 2;
        // Port numbers count from 1 and the array from 0, so port 2 is configured in ports[1].
        CidPortSettings &p = settings.ports[port - 1];
        p.enabled = true;
        p.portName = QStringLiteral("COM2");
        p.deviceCode = QChar(code);
        p.lineLabels = {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                        QStringLiteral("L4")};
        decoder = CreateCidDecoder(settings, port, &label, &sink);
    }
    void feedWhole(const QByteArray &b) { decoder->feed(b); }
    // Each byte arrives in its own feed call, so a decoder has to carry a partial frame from one
    // call to the next. It also means that no byte ever shares a chunk with the end of the frame
    // before it.
    void feedBytes(const QByteArray &b)
    {
        for (char c : b)
            decoder->feed(QByteArray(1, c));
    }
};

// Rectangular frame: channel, two characters, backspace, ten filler
// characters, then the tail (number or "P") and "]".
QByteArray rect(char channel, const QByteArray &tail)
{
    // The backspace and the filler digits are separate literals because a hex escape takes in
    // every hex digit that follows it. rect('1', "01") gives "[1ab", a backspace, "0123456789",
    // "01" and "]", which the decoder reports as "L1|01".
    return QByteArray("[") + channel + "ab\x08" + "0123456789" + tail + "]";
}

// Scrambled frame around a plain record.
QByteArray scrambled(const QByteArray &plain, bool scramble = true)
{
    QByteArray record = plain;
    // XOR with the repeating key undoes itself, so the decoder gets the plain record back with the
    // same operation. The index starts at 0 with the record and leaves the three header bytes out:
    // a leading '3' (0x33) becomes 0x33 ^ 0x12 = 0x21.
    if (scramble)
        for (qsizetype i = 0; i < record.size(); ++i)
            record[i] = static_cast<char>(static_cast<unsigned char>(record[i]) ^ kKey[i % 5]);
    // The third header byte is the record length minus one. The record of scrambledCall('3', "01")
    // has 8 bytes, so 7 is sent.
    return bytes({0x80, 0x90, static_cast<int>(record.size() - 1)}) + record;
}

// Builds a record with a number: the kind, two filler characters, 0x02, the digit count as a
// binary byte, the digits and one closing character. Ten digits give the count byte 0x0A, not the
// text "10".
QByteArray scrambledCall(char kind, const QByteArray &digits)
{
    return scrambled(QByteArray(1, kind) + "xy" + '\x02' + char(digits.size()) + digits + "z");
}

// One input with the deliveries expected from it, written as RecordingSink stores them:
// "label|number", with nothing after the bar for a withheld number. The name also becomes the
// test's name, so it must be unique even after punctuation is replaced.
struct Case {
    const char *name;
    char code;
    QByteArray input;
    QStringList whole; // calls when fed as one chunk
    // Differs from whole only in the oval case with two frames: in one chunk the frame after the
    // first "\r" is lost, while single bytes deliver both.
    QStringList split; // calls when fed one byte per chunk
};

QList<Case> cases()
{
    // For Pospia the high half of a byte picks the channel and the low half carries the digit:
    // 0x10, 0x3n and 0x1F belong to L1, 0x50, 0x7n and 0x5F to L2. In the interleaved case 0x71
    // 0x72 0x73 0x70 therefore collects "1230" for L2 while 0x30 to 0x33 collect "0123" for L1,
    // and L2 comes first because its end byte does.
    const QStringList none;
    // In a CTI World frame the first character picks the label, the second is skipped and the rest
    // is the number, so "1001" gives "L1|01". In an LDK-50 frame the third character picks the
    // label and a colon must follow it. A label of "prev" in an expectation means that the frame
    // left the current label alone. Literals are split after an escape such as "\x02" so that the
    // digits behind it are not read as part of the escape.
    return {
        // Oval: the label is the port's name; the first three characters drop.
        {"oval call", '1', "bABC0212345678\r", {"COM2|0212345678"}, {"COM2|0212345678"}},
        {"oval withheld", '1', "b\r", {"COM2|"}, {"COM2|"}},
        {"oval second frame in chunk lost", '1', "bxyz111\rbxyz222\r", {"COM2|111"},
         {"COM2|111", "COM2|222"}},
        {"oval b restarts", '1', "bxyz99bxyz0311\r", {"COM2|0311"}, {"COM2|0311"}},
        {"unknown code is oval", 'Z', "bxyz0311\r", {"COM2|0311"}, {"COM2|0311"}},
        // Rectangular.
        {"rect call", '2', rect('1', "0311112222\x08xx"), {"L1|0311112222"}, {"L1|0311112222"}},
        {"rect withheld", '2', rect('2', "P"), {"L2|"}, {"L2|"}},
        {"rect channel 7 keeps label", '2', rect('7', "0299998888"), {"prev|0299998888"},
         {"prev|0299998888"}},
        {"rect short frame", '2', QByteArray("[3ab\x08]"), {"L3|"}, {"L3|"}},
        {"rect ] without backspace continues", '2',
         QByteArray("[1abc]def]") + rect('4', "0212"), {"L4|0212"}, {"L4|0212"}},
        {"rect ] without backspace joins frame", '2', QByteArray("[1abc]0123456789]"), none, none},
        {"rect two frames", '2', rect('1', "01") + rect('2', "02"), {"L1|01", "L2|02"},
         {"L1|01", "L2|02"}},
        // Pospia.
        {"pospia line 2", '3', bytes({0x50, 0x70, 0x71, 0x72, 0x73, 0x5F}), {"L2|0123"},
         {"L2|0123"}},
        {"pospia withheld line 1", '3', bytes({0x10, 0x3F, 0x1F}), {"L1|"}, {"L1|"}},
        {"pospia one digit nothing", '3', bytes({0x10, 0x31, 0x1F}), none, none},
        {"pospia end twice", '3', bytes({0x10, 0x30, 0x31, 0x32, 0x33, 0x1F, 0x1F}),
         {"L1|0123", "L1|0123"}, {"L1|0123", "L1|0123"}},
        {"pospia letters and other channels", '3',
         bytes({0x10, 0x60, 0x41, 0xB1, 0xF2, 0x32, 0x03, 0x1F}), {"L1|PA2\x03"}, {"L1|PA2\x03"}},
        {"pospia interleaved channels", '3',
         bytes({0x10, 0x50, 0x30, 0x71, 0x31, 0x72, 0x32, 0x73, 0x33, 0x70, 0x5F, 0x1F}),
         {"L2|1230", "L1|0123"}, {"L2|1230", "L1|0123"}},
        // CTI World.
        {"cti withheld", '4', QByteArray("\x02" "20P\x03"), {"L2|"}, {"L2|"}},
        {"cti call, blanks dropped", '4', QByteArray("\x02" "1 0 0212 345678\x03"),
         {"L1|0212345678"}, {"L1|0212345678"}},
        {"cti empty frame ignored", '4', QByteArray("\x02\x03"), none, none},
        {"cti short frame", '4', QByteArray("\x02" "3x\x03"), {"L3|"}, {"L3|"}},
        {"cti two frames", '4', QByteArray("\x02" "1001\x03\x02" "4002\x03"), {"L1|01", "L4|02"},
         {"L1|01", "L4|02"}},
        // LDK-50.
        {"ldk50 call", '5', QByteArray("\x07" "ab3:0212345678\r"), {"L3|0212345678"},
         {"L3|0212345678"}},
        {"ldk50 without colon", '5', QByteArray("\x07" "ab3x0212345678\r"), none, none},
        {"ldk50 short", '5', QByteArray("\x07" "ab\r"), none, none},
        // Scrambled keyphone.
        {"B call", 'B', scrambledCall('3', "0212345678"), {"|0212345678"}, {"|0212345678"}},
        {"B withheld keeps label", 'B', scrambled("3abcdef"), {"prev|"}, {"prev|"}},
        {"B raw blank first byte dropped", 'B',
         scrambled(QByteArray(1, char(0x20)) + QByteArray("xy\x02\x03" "123z").mid(0), false),
         none, none},
        {"B kinds 1 6 7 ignored", 'B',
         scrambledCall('1', "01") + scrambledCall('6', "02") + scrambledCall('7', "03"), none, none},
        {"B 0x80 0x80 0x81 no frame", 'B', bytes({0x80, 0x80, 0x81, 0x05}) + QByteArray("abcdef"),
         none, none},
        {"B zero length", 'B', bytes({0x80, 0x81, 0x00}) + scrambledCall('3', "07"), {"|07"},
         {"|07"}},
        {"B 16 digits dropped", 'B', scrambledCall('3', "0123456789012345"), none, none},
        {"B count past record end", 'B', scrambled(QByteArray("2xy\x02\x09" "12")), none, none},
        {"B two frames", 'B', scrambledCall('3', "11") + scrambledCall('4', "22"), {"|11", "|22"},
         {"|11", "|22"}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct instead of the case name.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class FrameDecoderCases : public ::testing::TestWithParam<Case> {};

// Each way of feeding gets a fresh Harness, since a decoder, its current label and the recorded
// calls all carry state over from earlier input.
TEST_P(FrameDecoderCases, WholeAndByteByByte)
{
    const Case &c = GetParam();
    Harness whole(c.code);
    whole.feedWhole(c.input);
    EXPECT_EQ(whole.sink.calls, c.whole) << "fed whole";
    Harness split(c.code);
    split.feedBytes(c.input);
    EXPECT_EQ(split.sink.calls, c.split) << "fed byte by byte";
}

INSTANTIATE_TEST_SUITE_P(Decoders, FrameDecoderCases, ::testing::ValuesIn(cases()),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "rect ] without backspace continues" becomes
                             // "rect___without_backspace_continues".
                             std::string n = info.param.name;
                             // The cast to unsigned char matters because isalnum is undefined for
                             // negative values other than EOF.
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Scrambled frame where the scrambling produced the withheld form: the
// label is only cleared by a call with a number.
TEST(FrameDecoders, ScrambledCallClearsLabelAndLaterWithheldKeepsIt)
{
    Harness h('B');
    h.feedWhole(scrambledCall('3', "0101") + scrambled("3abcdef"));
    // The label starts as "prev". Fed alone, the withheld frame reports "prev|"; here the numbered
    // call before it has emptied the label, so the same frame reports "|".
    EXPECT_EQ(h.sink.calls, QStringList({"|0101", "|"}));
}

// LDK-60/100 line with fields at fixed columns (1-based).
QByteArray ldk60Line(const QByteArray &pair, const QByteArray &number)
{
    QByteArray line(60, ' ');
    // Overwrites as many bytes as the text has, so fields already placed do not move and the line
    // keeps its length.
    auto put = [&](int col, const QByteArray &text) { line.replace(col - 1, text.size(), text); };
    put(1, "00012");
    put(6, "201");
    put(12, "005");
    put(16, "00:01:23");
    put(34, "14:25");
    put(40, pair);
    // The number starts on the second character of the pair and overwrites it, so this call has to
    // come after the one for the pair. With "I0" and "0212345678", column 40 keeps the "I" and
    // column 41 holds the number's leading 0.
    put(41, number);
    return line;
}

TEST(KeyphoneDecoders, Ldk60IncomingLineBecomesRecord)
{
    for (bool split : {false, true}) {
        Harness h('6');
        // A line runs from "\n" to "\r". Both lines carry the same fixed fields, and only the one
        // with "I" in column 40 may give a record.
        const QByteArray input = QByteArray("\n") + ldk60Line("I0", "0212345678") + "\r"
                                 + "\n" + ldk60Line("O0", "0311112222") + "\r";
        split ? h.feedBytes(input) : h.feedWhole(input);
        // ASSERT stops the test here, because at(0) on an empty list would abort the whole
        // program.
        ASSERT_EQ(h.sink.records.size(), 1) << split;
        const KeyphoneCallRecord &r = h.sink.records.at(0);
        // The line carries only "14:25"; the decoder adds the seconds.
        EXPECT_EQ(r.time, "14:25:00");
        EXPECT_EQ(r.extension, "201");
        EXPECT_EQ(r.line, "005");
        EXPECT_EQ(r.duration, "00:01:23");
        EXPECT_EQ(r.number, "0212345678");
        EXPECT_TRUE(h.sink.calls.isEmpty());
    }
}

TEST(KeyphoneDecoders, Ldk60ShortLinesAreNoCalls)
{
    KeyphoneCallRecord r;
    // Cut to 40 characters, the line ends with the "I" and has no number column. With 45 it keeps
    // "0" and four blanks, and the blanks are trimmed from the number.
    EXPECT_FALSE(ParseLdk60Record(ldk60Line("I0", "0").left(40), r));
    ASSERT_TRUE(ParseLdk60Record(ldk60Line("I0", "0").left(45), r));
    EXPECT_EQ(r.number, "0");
    EXPECT_FALSE(ParseLdk60Record(ldk60Line("X0", "0212"), r));
}

// Samsung line: extension 1-8, line 14-18, time 27-34, duration 36-43,
// kind 45-46, number from 48. shifted: everything one column to the left
// with a "/" at column 22 (the decoder puts a blank in front).
QByteArray samsungLine(const QByteArray &kind, const QByteArray &numberPart, bool shifted = false)
{
    QByteArray line(70, ' ');
    auto put = [&](int col, const QByteArray &text) { line.replace(col - 1, text.size(), text); };
    put(1, "  301");
    put(14, "L-07");
    // Puts the "/" in column 23, so that dropping the first column moves it to column 22, the mark
    // of a shifted line.
    put(21, "12/");
    put(27, "09:15:30");
    put(36, "00:02:10");
    put(45, kind);
    put(48, numberPart);
    // Column 1 is a blank of the extension field, so the shift loses no data.
    if (shifted)
        line.remove(0, 1);
    return line + "\n";
}

TEST(KeyphoneDecoders, SamsungIncomingLogsOutgoingDoesNot)
{
    for (bool shifted : {false, true}) {
        Harness h('A');
        // The number part tests both edges: the blank in front is dropped, and the backspace ends
        // the number so that " rest" is ignored.
        h.feedWhole(samsungLine("IA", " 0212345678\x08 rest", shifted));
        ASSERT_EQ(h.sink.records.size(), 1) << shifted;
        const KeyphoneCallRecord &r = h.sink.records.at(0);
        EXPECT_EQ(r.kind, "IA");
        EXPECT_EQ(r.extension, "301");
        EXPECT_EQ(r.line, "L-07");
        EXPECT_EQ(r.time, "09:15:30");
        // The line holds "00:02:10" in the duration columns, yet the record of an incoming call
        // leaves the duration empty.
        EXPECT_EQ(r.duration, "");
        EXPECT_EQ(r.number, "0212345678");
        EXPECT_TRUE(h.sink.calls.isEmpty());
    }
    Harness out('A');
    out.feedWhole(samsungLine("O", "0311112222 x"));
    out.feedWhole(samsungLine("X", "0311112222 x"));
    EXPECT_TRUE(out.sink.records.isEmpty());
    EXPECT_TRUE(out.sink.calls.isEmpty());
}

TEST(KeyphoneDecoders, SamsungDiscardsRestOfChunkAfterLineEnd)
{
    const QByteArray two = samsungLine("IA", "01\x08") + samsungLine("IA", "02\x08");
    Harness whole('A');
    whole.feedWhole(two);
    ASSERT_EQ(whole.sink.records.size(), 1);
    EXPECT_EQ(whole.sink.records.at(0).number, "01");
    Harness split('A');
    // With one byte per chunk nothing follows the "\n" in its chunk, so the second line survives
    // and both records arrive.
    split.feedBytes(two);
    ASSERT_EQ(split.sink.records.size(), 2);
    EXPECT_EQ(split.sink.records.at(1).number, "02");
}

// Garbage without start bytes and endless frames give nothing, keep the
// buffers bounded, and a good frame afterwards still decodes.
TEST(FrameDecoders, GarbageAndEndlessFramesGiveNothingAndStayBounded)
{
    // One decoder's way through the test: garbage, then start followed by endless fill, then a
    // good frame with the one call expected from it. An empty start skips the endless part, as for
    // 'B'.
    struct Endless {
        char code;
        QByteArray garbage;
        QByteArray start;
        char fill;
        QByteArray good;
        QString expected;
    };
    // The garbage holds end bytes such as "\r", "]" and 0x03 but no start byte of any listed code,
    // so an end without a start is covered too.
    const QList<Endless> list = {
        {'1', "xyz\r\n]\x03\xFF", "b", '7', "bxyz01\r", "COM2|01"},
        {'2', "xyz\r\n]\x03\xFF", "[1ab\x08", '7', rect('1', "01"), "L1|01"},
        {'3', "xyz\r\n]\x03\xFF", bytes({0x10}), 0x31, bytes({0x10, 0x30, 0x31, 0x32, 0x33, 0x1F}),
         "L1|0123"},
        {'4', "xyz\r\n]\x03\xFF", "\x02", '7', "\x02" "1001\x03", "L1|01"},
        {'5', "xyz\r\n]\x03\xFF", "\x07", '7', "\x07" "ab1:01\r", "L1|01"},
        {'B', "xyz\r\n]\x03\xFF", {}, 0, scrambledCall('3', "01"), "|01"},
    };
    for (const Endless &e : list) {
        Harness h(e.code);
        for (int i = 0; i < 2000; ++i)
            h.feedWhole(e.garbage);
        EXPECT_TRUE(h.sink.calls.isEmpty()) << e.code;
        if (!e.start.isEmpty()) {
            h.feedWhole(e.start);
            // Sends 10,000 fill bytes without an end byte, all inside the frame that start has
            // opened.
            for (int i = 0; i < 100; ++i)
                h.feedWhole(QByteArray(100, e.fill));
            EXPECT_LE(h.decoder->bufferedBytes(), kMaxFrameBytes) << e.code;
            // The end byte of an over-long frame finds nothing to report.
            h.feedWhole(e.code == '3' ? bytes({0x1F}) : QByteArray("\r]\x03"));
            // The bytes "\r]\x03" hold the end bytes of codes 1, 2, 4 and 5 together; Pospia needs
            // its own 0x1F.
            EXPECT_TRUE(h.sink.calls.isEmpty()) << e.code;
        }
        h.feedWhole(e.good);
        // Comparing the whole list shows both that the decoder recovered and that nothing from the
        // earlier phases was delivered late.
        EXPECT_EQ(h.sink.calls, QStringList({e.expected})) << e.code;
    }
}

TEST(KeyphoneDecoders, EndlessLinesStayBounded)
{
    Harness ldk('6');
    ldk.feedWhole("\n");
    for (int i = 0; i < 100; ++i)
        ldk.feedWhole(QByteArray(100, 'x'));
    EXPECT_LE(ldk.decoder->bufferedBytes(), kMaxFrameBytes);
    ldk.feedWhole("\r");
    ldk.feedWhole(QByteArray("\n") + ldk60Line("I0", "01") + "\r");
    ASSERT_EQ(ldk.sink.records.size(), 1);

    Harness sam('A');
    // Each 128-byte chunk contains "IA" and a number closed by a backspace but no line end, so
    // 12,800 bytes form one line that must not yield a record.
    for (int i = 0; i < 100; ++i)
        sam.feedWhole(QByteArray(100, 'x') + QByteArray(20, ' ') + "IA " + "0212\x08");
    EXPECT_LE(sam.decoder->bufferedBytes(), kMaxFrameBytes);
    sam.feedWhole("\n"); // ends the dropped line
    EXPECT_TRUE(sam.sink.records.isEmpty());
    sam.feedWhole(samsungLine("IA", "01\x08"));
    ASSERT_EQ(sam.sink.records.size(), 1);
    EXPECT_EQ(sam.sink.records.at(0).number, "01");
}

// Two ports keep their frames apart.
TEST(FrameDecoders, PortsKeepTheirOwnFrames)
{
    RecordingSink sink;
    CidLineLabel label;
    CidSettings settings;
    for (int p = 0; p < 2; ++p) {
        settings.ports[p].portName = QStringLiteral("COM%1").arg(p + 1);
        settings.ports[p].deviceCode = u'4';
        settings.ports[p].lineLabels = {QStringLiteral("P%1A").arg(p + 1), QStringLiteral("P%1B").arg(p + 1),
                                        QStringLiteral("x"), QStringLiteral("y")};
    }
    auto one = CreateCidDecoder(settings, 1, &label, &sink);
    auto two = CreateCidDecoder(settings, 2, &label, &sink);
    // The frames are cut in the middle and interleaved. Port 1 must join "10021" and "11" into
    // "1002111", which gives its first label and "02111"; a shared buffer would mix the digits of
    // both ports.
    one->feed("\x02" "10021");
    two->feed("\x02" "20031");
    one->feed("11\x03");
    two->feed("22\x03");
    EXPECT_EQ(sink.calls, QStringList({"P1A|02111", "P2B|03122"}));
}

} // namespace

namespace {

// A sink whose first delivery fails (a table error while logging): the
// exception leaves the decoder, which is ready for the next frame.
struct FailingFirstSink : RecordingSink {
    bool failed = false;
    // The flag is set before the throw, so only the first delivery fails. The overrides call this
    // before they record, so the failed delivery leaves no entry in the lists.
    void fail()
    {
        if (!failed) {
            failed = true;
            throw std::runtime_error("log failed");
        }
    }
    void callerNumber(const QString &l, const QString &n) override
    {
        fail();
        RecordingSink::callerNumber(l, n);
    }
    void keyphoneRecord(const KeyphoneCallRecord &r) override
    {
        fail();
        RecordingSink::keyphoneRecord(r);
    }
};

TEST(FrameDecoders, FailingSinkLeavesDecoderReady)
{
    const QList<QPair<char, QByteArray>> frames = {
        {'1', "bxyz01\r"},
        {'2', rect('1', "01")},
        {'3', bytes({0x10, 0x30, 0x31, 0x32, 0x33, 0x1F})},
        {'4', "\x02" "1001\x03"},
        {'5', "\x07" "ab1:01\r"},
        {'6', QByteArray("\n") + ldk60Line("I0", "01") + "\r"},
        {'A', samsungLine("IA", "01\x08")},
        {'B', scrambledCall('3', "01")},
    };
    for (const auto &[code, frame] : frames) {
        FailingFirstSink sink;
        CidLineLabel label;
        CidSettings settings;
        settings.keyphoneBKey = kKey;
        // Port 1 serves for every code here because 'B' exists only on that port.
        settings.ports[0].deviceCode = QChar(code);
        settings.ports[0].lineLabels = {"L1", "L2", "L3", "L4"};
        auto decoder = CreateCidDecoder(settings, 1, &label, &sink);
        EXPECT_THROW(decoder->feed(frame), std::runtime_error) << code;
        decoder->feed(frame);
        // Codes 6 and A deliver keyphone records and the others deliver calls, so the two lists
        // are counted together. Exactly one entry means that the repeated frame was decoded once,
        // without remains of the failed one.
        EXPECT_EQ(sink.calls.size() + sink.records.size(), 1) << code;
    }
}

} // namespace
