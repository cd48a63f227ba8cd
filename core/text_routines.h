#pragma once
// Text routines for CP949 text. Lengths, widths and positions count CP949
// bytes (a Hangul syllable takes two); no routine ever splits a double-byte
// character: a cut that would fall inside one leaves it out whole. Character
// arguments are single characters (replacing or removing one never touches a
// byte of a Korean character). To trim is to remove blanks and control
// characters (every character up to and including the blank).

#include <QString>
#include <QStringList>

namespace gw {

// A memo typed into an entry panel as it is stored: every line end (LF,
// CR LF or a lone CR) becomes CR LF, as the notes editor stores them.
QString MemoWithCrLf(const QString &typed);
// The lines of a stored memo, split on CR LF, LF or a lone CR alike.
QStringList MemoLines(const QString &memo);
// The memo on one line: its line ends (of either kind) replaced by separator.
QString MemoOneLine(const QString &memo, const QString &separator);

// The longest run of whole characters from the start within n bytes.
QString CutToBytes(const QString &text, int n);
// ch removed from both ends and every inner run of it reduced to one.
QString SqueezeChar(const QString &text, QChar ch);
// '0'-'9' and 'A'-'Z' replaced by their full-width forms; all else unchanged.
QString ToFullWidth(const QString &text);
// text without any occurrence of ch.
QString DeleteChar(const QString &text, QChar ch);
// n copies of ch (n limited to 0..255).
QString RepeatChar(QChar ch, int n);
// n blanks; empty when n <= 0.
QString MakeSpaces(int n);
// The first / last n bytes (whole characters only); the whole text when shorter.
QString TakeLeft(const QString &text, int n);
QString TakeRight(const QString &text, int n);
// Trimmed at both ends / at the end only.
QString TrimText(const QString &text);
QString TrimRight(const QString &text);
// Centred in width bytes (up to 255): (width - length) / 2 blanks in front,
// blanks behind to the width; a text of the width or longer is unchanged.
QString CenterText(const QString &text, int width);
// Padded on the right with ch to width bytes, or cut to width.
QString PadOrCutRight(const QString &text, int width, QChar ch);
// Padded on the left with ch to width bytes; a longer text is unchanged.
QString PadLeftWith(const QString &text, int width, QChar ch);
// The integer's decimal text, left-padded like PadLeftWith.
QString FormatIntPadded(qint64 value, int width, QChar ch);
// count bytes from byte position pos (from 1), whole characters only.
QString CopyPart(const QString &text, int pos, int count);
// Every oldCh replaced by newCh.
QString ReplaceChar(const QString &text, QChar oldCh, QChar newCh);
// Every occurrence of oldText replaced, case-sensitive.
QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText);
// Only '0'-'9', in order.
QString KeepDigits(const QString &text);
// Byte position (from 1) of the first occurrence of part; 0 when absent.
int FindPos(const QString &part, const QString &text);
// Not empty and only '0'-'9' and blanks.
bool IsDigitsOrBlanks(const QString &text);
// Trimmed text empty or ".  ." (an empty "9999.99.99" edit).
bool IsBlankDate(const QString &text);

template <typename T>
T ChooseVariant(bool flag, const T &a, const T &b)
{
    return flag ? a : b;
}

template <typename Container>
qsizetype CountArray(const Container &c)
{
    return c.size();
}

} // namespace gw
