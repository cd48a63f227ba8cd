/*
 * Cuts, pads, searches and cleans strings whose widths are counted in CP949 bytes although QString
 * holds UTF-16. Routines that take a width or position measure through the cp949 helpers or
 * encode, work on the bytes and decode again; the others go character by character. CutToBytes is
 * the base for taking and cutting from the left, fill and MakeSpaces for padding, and MemoLines
 * for the memo functions. No state is kept between calls.
 */
#include "core/text_routines.h"

#include "core/cp949.h"

#include <algorithm>

namespace gw {

QStringList MemoLines(const QString &memo)
{
    QString text = memo;
    // The pairs must go first: with lone CRs replaced before them, "a\r\nb" would give three lines
    // instead of two. An empty memo gives one empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

QString MemoWithCrLf(const QString &typed)
{
    return MemoLines(typed).join(QStringLiteral("\r\n"));
}

QString MemoOneLine(const QString &memo, const QString &separator)
{
    return MemoLines(memo).join(separator);
}

namespace {

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

int bytesOf(const QString &text)
{
    return int(cp949::byteLength(text));
}

// The bytes of ch repeated to fill exactly n bytes where it can (a
// two-byte pad character fills an odd remainder with a blank).
QString fill(QChar ch, int n)
{
    if (n <= 0)
        return {};
    const int w = bytesOf(QString(ch));
    if (w <= 1)
        return QString(n, ch);
    // For a two-byte ch and n = 5 this gives two characters and one blank, 2 * 2 + 1 bytes.
    return QString(n / w, ch) + QString(n % w, QLatin1Char(' '));
}

} // namespace

QString CutToBytes(const QString &text, int n)
{
    return cp949::cutText(text, std::max(n, 0));
}

QString SqueezeChar(const QString &text, QChar ch)
{
    QString out;
    out.reserve(text.size());
    // A run of ch is only noted here and written when another character follows, which drops runs
    // at either end: "--a--b-" squeezed by '-' becomes "a-b".
    bool pending = false;
    for (QChar c : text) {
        if (c == ch) {
            pending = !out.isEmpty();
            continue;
        }
        if (pending)
            out += ch;
        pending = false;
        out += c;
    }
    return out;
}

QString ToFullWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        // '5' is 0x35 and becomes 0xFF15. Each replaced character grows from one CP949 byte to
        // two, so widths must be measured afterwards.
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z'))
            c = QChar(ushort(u - 0x20 + 0xFF00)); // CP949 0xA3 (u + 0x80)
    }
    return out;
}

QString DeleteChar(const QString &text, QChar ch)
{
    QString out = text;
    out.remove(ch);
    return out;
}

QString RepeatChar(QChar ch, int n)
{
    // n counts characters here, not bytes.
    return QString(std::clamp(n, 0, 255), ch);
}

QString MakeSpaces(int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

QString TakeLeft(const QString &text, int n)
{
    return CutToBytes(text, n);
}

QString TakeRight(const QString &text, int n)
{
    if (n <= 0)
        return {};
    const QByteArray bytes = cp949::encode(text);
    if (bytes.size() <= n)
        return text;
    // The result may be a byte shorter than n: for "A가" (3 bytes) n = 2 gives "가", but n = 1
    // starts on its trail byte and gives an empty text.
    qsizetype start = bytes.size() - n;
    // A start on a trail byte would split a character: leave it out.
    if (cp949::isTrailPosition(bytes, start))
        ++start;
    return cp949::decode(bytes.mid(start));
}

QString TrimText(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isTrimmed(text[b]))
        ++b;
    while (e > b && isTrimmed(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QString TrimRight(const QString &text)
{
    qsizetype e = text.size();
    while (e > 0 && isTrimmed(text[e - 1]))
        --e;
    return text.left(e);
}

QString CenterText(const QString &text, int width)
{
    width = std::min(width, 255);
    const int len = bytesOf(text);
    if (len >= width)
        return text;
    // An odd blank goes behind: 4 bytes in a width of 9 get 2 in front and 3 behind.
    const int front = (width - len) / 2;
    return MakeSpaces(front) + text + MakeSpaces(width - len - front);
}

QString PadOrCutRight(const QString &text, int width, QChar ch)
{
    // Cutting may stop a byte short of width, which the padding then fills: "가나" cut to 3 with '*'
    // becomes "가*".
    const QString cut = CutToBytes(text, width);
    return cut + fill(ch, width - bytesOf(cut));
}

QString PadLeftWith(const QString &text, int width, QChar ch)
{
    const int len = bytesOf(text);
    if (len >= width)
        return text;
    // At most 255 bytes of padding are added, whatever the width.
    return fill(ch, std::min(width - len, 255)) + text;
}

QString FormatIntPadded(qint64 value, int width, QChar ch)
{
    return PadLeftWith(QString::number(value), width, ch);
}

QString CopyPart(const QString &text, int pos, int count)
{
    if (count <= 0)
        return {};
    const QByteArray bytes = cp949::encode(text);
    // A pos below 1 counts as 1. The end is fixed before start may skip a trail byte, so a half
    // character at the front shortens the result instead of shifting it: "가나" from 2 for 3 bytes
    // gives "나".
    qsizetype start = std::max(pos, 1) - 1;
    const qsizetype end = start + count;
    if (start >= bytes.size())
        return {};
    if (cp949::isTrailPosition(bytes, start))
        ++start;
    if (end <= start)
        return {};
    return cp949::decode(cp949::cutBytes(bytes.mid(start), end - start));
}

QString ReplaceChar(const QString &text, QChar oldCh, QChar newCh)
{
    QString out = text;
    out.replace(oldCh, newCh);
    return out;
}

QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText)
{
    // Qt finds an empty text at every position and would insert newText between all characters.
    if (oldText.isEmpty())
        return text;
    QString out = text;
    out.replace(oldText, newText, Qt::CaseSensitive);
    return out;
}

QString KeepDigits(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

int FindPos(const QString &part, const QString &text)
{
    if (part.isEmpty())
        return 0;
    const qsizetype i = text.indexOf(part);
    if (i < 0)
        return 0;
    // The bytes before the match plus one, so "b" in "가b" is at 3; the result can serve as pos for
    // CopyPart.
    return bytesOf(text.left(i)) + 1;
}

bool IsDigitsOrBlanks(const QString &text)
{
    // all_of is true for an empty range, so the empty text needs its own test. A text of blanks
    // alone passes.
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

bool IsBlankDate(const QString &text)
{
    const QString t = TrimText(text);
    return t.isEmpty() || t == QLatin1String(".  .");
}

} // namespace gw
