/*
 * Turns an input mask into one class per byte and uses those classes to lay out values, to convert
 * between mask and display positions, and to read the options at the mask's end. The layout,
 * position and option routines all start from classify(), so a change to the mask language belongs
 * there and reaches them together. ApplyMaskLayout() inserts literals into a value that has none,
 * while LayValueIntoMask() splits a value at the literals it already carries and refits each
 * piece. Classes are worked out anew on each call, so a caller looping over positions pays for a
 * full scan each time.
 */
#include "core/edit_mask.h"

#include "core/cp949.h"

#include <vector>

namespace editmask {
namespace {

// Classes of every position of the mask, index 0 for position 1. One scan
// from the start decides escapes ("\x" makes x a literal) and double-byte
// characters (both bytes literals) before anything else.
std::vector<MaskClass> classify(const QByteArray &mask)
{
    const int n = int(mask.size());
    std::vector<MaskClass> out(size_t(n), MaskClass::None);
    bool escaped = false;
    bool inFields = false;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(mask[i]);
        // Inside the trailing fields nothing is special except ';', so a '0' here is the flag and
        // not a slot, and a backslash is a plain field character.
        if (inFields) {
            out[size_t(i)] = c == ';' ? MaskClass::FieldSeparator : MaskClass::FieldChar;
            continue;
        }
        // This test must come before the escape test and the switch: the second byte of a CP949
        // character can equal an ASCII letter such as 'A' or 'L' and would otherwise become a
        // slot. An escape in front of such a character is used up by the whole pair. A lead byte
        // that ends the mask has no partner and is classed like a single byte.
        if (cp949::isLeadByte(c) && i + 1 < n) {
            out[size_t(i)] = out[size_t(i) + 1] = MaskClass::Literal;
            ++i;
            escaped = false;
            continue;
        }
        if (escaped) {
            out[size_t(i)] = MaskClass::Literal;
            escaped = false;
            continue;
        }
        switch (c) {
        case ';':
            // In "9999.99.99;0;_" n is 14, so the ';' at index 10 just qualifies (10 >= 14 - 4)
            // and opens the fields. One index earlier it would be an ordinary literal.
            if (i >= n - 4) {
                inFields = true;
                out[size_t(i)] = MaskClass::FieldSeparator;
            } else {
                out[size_t(i)] = MaskClass::Literal;
            }
            break;
        case '\\':
            out[size_t(i)] = MaskClass::Directive;
            escaped = true;
            break;
        case '!':
        case '>':
        case '<':
            out[size_t(i)] = MaskClass::Directive;
            break;
        case '0':
        case 'L':
        case 'A':
        case 'C':
            out[size_t(i)] = MaskClass::RequiredSlot;
            break;
        case '9':
        case '#':
        case 'l':
        case 'a':
        case 'c':
            out[size_t(i)] = MaskClass::OptionalSlot;
            break;
        case ':':
        case '/':
            out[size_t(i)] = MaskClass::LocaleLiteral;
            break;
        default:
            out[size_t(i)] = MaskClass::Literal;
            break;
        }
    }
    return out;
}

// Directives and the trailing fields take up no display position, which is why mask and display
// positions drift apart.
bool isShown(MaskClass c)
{
    return c == MaskClass::Literal || c == MaskClass::LocaleLiteral || c == MaskClass::RequiredSlot
        || c == MaskClass::OptionalSlot;
}

bool isLiteralClass(MaskClass c) { return c == MaskClass::Literal || c == MaskClass::LocaleLiteral; }

bool isSlotClass(MaskClass c) { return c == MaskClass::RequiredSlot || c == MaskClass::OptionalSlot; }

bool hasReverse(const QByteArray &mask, const std::vector<MaskClass> &cls)
{
    // Going by class keeps an escaped "\!", or a '!' used as the blank character, from turning the
    // alignment around.
    for (size_t i = 0; i < cls.size(); ++i)
        if (cls[i] == MaskClass::Directive && mask[qsizetype(i)] == '!')
            return true;
    return false;
}

// The shown character of a literal position (index into mask).
char literalAt(const QByteArray &mask, const std::vector<MaskClass> &cls, size_t i)
{
    const char c = mask[qsizetype(i)];
    return cls[i] == MaskClass::LocaleLiteral ? MaskLiteralChar(c) : c;
}

// The first bytes of text, at most width, never splitting a character.
QByteArray cutFront(const QByteArray &text, int width)
{
    return cp949::cutBytes(text, width);
}

// The last bytes of text, at most width, never starting on a trail byte.
QByteArray cutBack(const QByteArray &text, int width)
{
    // A start of zero or less means the text already fits.
    qsizetype start = text.size() - width;
    if (start <= 0)
        return text;
    // Moving forward drops the half character, so the result is one byte shorter than width;
    // fitField() fills that gap.
    if (cp949::isTrailPosition(text, start))
        ++start;
    return text.mid(start);
}

// Position of byte ch in text at or after from, on character boundaries.
qsizetype findChar(const QByteArray &text, char ch, qsizetype from)
{
    // The walk starts at 0 even when from is larger, because only the bytes before a position tell
    // whether it begins a character. Without that, a letter used as a literal could match the
    // second half of a Korean syllable.
    qsizetype i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (i >= from && text[i] == ch)
            return i;
        i += (cp949::isLeadByte(c) && i + 1 < text.size()) ? 2 : 1;
    }
    return -1;
}

// A sub-field fitted to width: padded with blanks at its end (its start when
// reverse), or cut to its first (last when reverse) characters; a cut that
// would split a double-byte character leaves a blank in its place.
QByteArray fitField(const QByteArray &field, int width, bool reverse)
{
    // Two adjacent literals leave no room between them, which gives a width of 0 here.
    if (width <= 0)
        return {};
    QByteArray out = reverse ? cutBack(field, width) : cutFront(field, width);
    // The cut may come back one byte short, so the padding is computed from its real size. With
    // width 3, a field of two Korean syllables (4 bytes) is cut to 2 bytes and gets one blank.
    const QByteArray pad(width - out.size(), ' ');
    return reverse ? pad + out : out + pad;
}

} // namespace

MaskClass MaskCharClass(const QByteArray &mask, int pos)
{
    if (pos < 1 || pos > mask.size())
        return MaskClass::None;
    // The whole mask is scanned because the class of one byte depends on the escapes, lead bytes
    // and separators before it.
    return classify(mask)[size_t(pos - 1)];
}

MaskDirectives MaskDirectivesAt(const QByteArray &mask, int pos)
{
    MaskDirectives d;
    const auto cls = classify(mask);
    // Reverse holds for the whole mask wherever the '!' stands, unlike the case directives, which
    // act only on positions after them.
    d.reverse = hasReverse(mask, cls);
    // Stops short of pos itself, so a '>' or '<' at pos has no effect on its own position. A pos
    // past the end is held to the mask's size.
    const int last = std::min(pos - 1, int(cls.size()));
    for (int i = 0; i < last; ++i) {
        if (cls[size_t(i)] != MaskClass::Directive)
            continue;
        const char c = mask[i];
        if (c == '>') {
            // "<>" ends either conversion.
            if (i > 0 && mask[i - 1] == '<' && cls[size_t(i) - 1] == MaskClass::Directive) {
                // The '<' of the pair has already switched lower case on in the previous round, so
                // both flags are cleared here.
                d.upperCase = d.lowerCase = false;
            } else {
                d.upperCase = true;
                d.lowerCase = false;
            }
        } else if (c == '<') {
            d.lowerCase = true;
            d.upperCase = false;
        }
    }
    if (pos >= 1 && pos <= int(cls.size()))
        d.literal = isLiteralClass(cls[size_t(pos - 1)]);
    return d;
}

char MaskLiteralChar(char c)
{
    // literalAt() sends only unescaped ':' and '/' through here; an escaped one is a plain literal
    // and shows its mask byte directly.
    switch (c) {
    case ':':
        return ':';
    case '/':
        return '/';
    default:
        return c;
    }
}

bool MaskKeepsLiterals(const QByteArray &mask)
{
    const int n = int(mask.size());
    if (n <= 3)
        return true;
    const auto cls = classify(mask);
    int leftmost = -1;
    int found = 0;
    // Walks backwards over at most two separators, so leftmost ends on the one that opens the flag
    // field. In "99.99;0;_" it passes index 7, then stops at index 5, and the '0' at index 6 gives
    // false.
    for (int i = n - 1; i >= std::max(0, n - 5) && found < 2; --i) {
        if (cls[size_t(i)] == MaskClass::FieldSeparator) {
            leftmost = i;
            ++found;
        }
    }
    // Without a separator, or with nothing after it, there is no flag to read and literals are
    // kept.
    if (leftmost < 0 || leftmost == n - 1)
        return true;
    return mask[leftmost + 1] != '0';
}

char MaskBlankChar(const QByteArray &mask)
{
    const int n = int(mask.size());
    // Keeps sep(n - 3) below from indexing before the start of the classes.
    if (n < 4)
        return ' ';
    const auto cls = classify(mask);
    const auto sep = [&](int pos) { return cls[size_t(pos - 1)] == MaskClass::FieldSeparator; };
    // The last byte is the blank character only if a separator stands right before it and another
    // one precedes that: at n - 3 with a one-byte flag (";0;_"), at n - 2 with an empty flag
    // (";;_"). A lone separator, as in "99;0", introduces the flag, so the answer is a blank.
    if (sep(n - 1) && (sep(n - 2) || sep(n - 3)))
        return mask[n - 1];
    return ' ';
}

int MaskPositionCount(const QByteArray &mask, int pos)
{
    const auto cls = classify(mask);
    int count = 0;
    // A pos beyond the mask counts the whole mask, and a pos of 0 or less gives 0.
    for (int i = 0; i < std::min(pos, int(cls.size())); ++i)
        if (isShown(cls[size_t(i)]))
            ++count;
    return count;
}

int MaskDisplayLength(const QByteArray &mask) { return MaskPositionCount(mask, int(mask.size())); }

int DisplayToMaskPosition(const QByteArray &mask, int display)
{
    if (display < 0)
        return -1;
    const auto cls = classify(mask);
    int shown = 0;
    int lastProper = 0;
    for (size_t i = 0; i < cls.size(); ++i) {
        if (cls[i] == MaskClass::FieldSeparator || cls[i] == MaskClass::FieldChar)
            break;
        // Directives move this forward too, so the position returned for the end of the display
        // may be that of a directive.
        lastProper = int(i) + 1;
        if (!isShown(cls[i]))
            continue;
        if (shown == display)
            return int(i) + 1;
        ++shown;
    }
    // For "!99/99", display 0 gives 2 and display 2 gives 4, the '/'. Display 5, just past the
    // text, gives 6, and display 6 gives -1.
    return display == shown ? lastProper : -1;
}

bool IsLiteralAt(const QByteArray &mask, int display)
{
    const int pos = DisplayToMaskPosition(mask, display);
    // The place just past the display still maps to the mask's last position, which may be a
    // literal, so it has to be ruled out by length. A mask without any proper part gives position
    // 0.
    if (pos < 1 || display >= MaskDisplayLength(mask))
        return false;
    return isLiteralClass(MaskCharClass(mask, pos));
}

QByteArray ApplyMaskLayout(const QByteArray &mask, const QByteArray &value, char pad)
{
    const auto cls = classify(mask);
    QByteArray out = value;
    if (!hasReverse(mask, cls)) {
        // p is the 1-based place in out that the current mask byte governs. With "99:99", value
        // "12" and pad '_', the two slots pass over "12", ':' goes in at index 2, and the last two
        // slots append, giving "12:__". Value bytes beyond the last slot are not cut and stay at
        // the end.
        qsizetype p = 1;
        for (size_t i = 0; i < cls.size(); ++i) {
            if (isLiteralClass(cls[i])) {
                out.insert(p - 1, literalAt(mask, cls, i));
                ++p;
            } else if (isSlotClass(cls[i])) {
                if (p > out.size())
                    out.append(pad);
                ++p;
            }
        }
        return out;
    }
    // Works from the right, with p as the number of value bytes not yet matched to a slot. With
    // "!99:99", value "123" and a blank pad, two slots bring p to 1, ':' goes in at index 1, one
    // slot takes the '1' and the last one prepends, giving " 1:23". Inserting a literal leaves p
    // alone, as the bytes to its left do not move.
    qsizetype p = out.size();
    for (size_t k = cls.size(); k-- > 0;) {
        if (isLiteralClass(cls[k])) {
            out.insert(p, literalAt(mask, cls, k));
        } else if (isSlotClass(cls[k])) {
            if (p < 1)
                out.prepend(pad);
            else
                --p;
        }
    }
    return out;
}

QByteArray LayValueIntoMask(const QByteArray &mask, const QByteArray &value, char blank)
{
    const auto cls = classify(mask);
    const bool reverse = hasReverse(mask, cls);
    QByteArray out;
    qsizetype from = 0;     // where the value's next sub-field starts
    int prevLiteral = 0;    // display position (1-based) of the previous literal
    int display = 0;        // display positions seen so far
    QByteArray literalPositions;
    for (size_t i = 0; i < cls.size(); ++i) {
        if (!isShown(cls[i]))
            continue;
        ++display;
        if (!isLiteralClass(cls[i]))
            continue;
        const char lit = literalAt(mask, cls, i);
        const qsizetype at = from <= value.size() ? findChar(value, lit, from) : -1;
        // If the literal does not occur in the rest of the value, this field takes all of the
        // rest, cut to its width, and the fields after it come out blank.
        const qsizetype end = at < 0 ? value.size() : at;
        const QByteArray field = from < value.size() ? value.mid(from, end - from) : QByteArray();
        // The width is the number of slots since the previous literal. For "9999.99.99" and
        // "2024.1.5" the first '.' is display position 5 (width 4) and the second is 8 (width 2),
        // so the text grows as "2024.", then "1 .", then "5 ".
        out += fitField(field, display - prevLiteral - 1, reverse);
        out += lit;
        from = at < 0 ? value.size() : at + 1;
        prevLiteral = display;
    }
    const QByteArray tail = from < value.size() ? value.mid(from) : QByteArray();
    out += fitField(tail, display - prevLiteral, reverse);

    // Blanks in slots show the blank character.
    if (blank != ' ') {
        // d follows out while i follows the mask, which works because out has one byte per shown
        // mask position. Blanks that are literals stay blank; with '_' the example above ends as
        // "2024.1_.5_".
        int d = 0;
        for (size_t i = 0; i < cls.size() && d < out.size(); ++i) {
            if (!isShown(cls[i]))
                continue;
            if (isSlotClass(cls[i]) && out[d] == ' ')
                out[d] = blank;
            ++d;
        }
    }
    return out;
}

char MaskCharAt(const QByteArray &mask, int pos)
{
    if (pos < 1 || pos > mask.size())
        return 0;
    return mask[pos - 1];
}

} // namespace editmask
