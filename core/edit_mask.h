#pragma once
// Edit-mask language of the data-entry edit (TxEdit).
//
// A mask lays dates, times and phone numbers into a fixed layout: "9999.99.99",
// "###-##########", "99:99". It is a text of up to three fields: the mask
// proper, then optionally ";" and the literal-saving flag ("0": literals are
// not part of the value), then ";" and the blank character. The separators
// count only among the last four characters and only when not escaped.
//
// Everything here works on CP949 bytes: positions and lengths count bytes, so
// a Korean syllable takes two display positions. Mask positions are 1-based,
// display positions 0-based (as the edit's caret). Pure functions, no state.

#include <QByteArray>

namespace editmask {

enum class MaskClass {
    None,           // past the end of the mask
    Literal,        // shown as itself
    LocaleLiteral,  // ":" and "/": shown as the time / date separator
    Directive,      // "!", ">", "<", "\"
    RequiredSlot,   // "0", "L", "A", "C"
    OptionalSlot,   // "9", "#", "l", "a", "c"
    FieldSeparator, // ";" that ends the mask proper (or the flag field)
    FieldChar       // a character of the flag or blank field
};

struct MaskDirectives {
    bool reverse = false;   // "!" somewhere in the mask: right-aligned value
    bool upperCase = false; // ">" in force
    bool lowerCase = false; // "<" in force
    bool literal = false;   // the position itself is a literal
};

// Class of mask position pos (1-based).
MaskClass MaskCharClass(const QByteArray &mask, int pos);

// Directives in force at mask position pos.
MaskDirectives MaskDirectivesAt(const QByteArray &mask, int pos);

// The character a literal mask character shows: the time separator for ":",
// the date separator for "/", the character itself otherwise. This program
// uses ":" and "/" whatever the machine's locale (as with numbers).
char MaskLiteralChar(char c);

// True when literals are part of the saved value.
bool MaskKeepsLiterals(const QByteArray &mask);

// The character that marks an unfilled slot (a blank unless the third field
// names another).
char MaskBlankChar(const QByteArray &mask);

// Display positions (literals and slots) of mask positions 1..pos.
int MaskPositionCount(const QByteArray &mask, int pos);

// Display positions of the whole mask (its display text's length).
int MaskDisplayLength(const QByteArray &mask);

// The mask position (1-based) showing display position display (0-based);
// the position just past the display gives the mask proper's last position;
// -1 beyond that or below 0.
int DisplayToMaskPosition(const QByteArray &mask, int display);

// True when display position display (0-based) shows a literal.
bool IsLiteralAt(const QByteArray &mask, int display);

// The display text of a raw value (slots only): literals put in place,
// missing slots filled with pad. Under "!" the value is right-aligned.
QByteArray ApplyMaskLayout(const QByteArray &mask, const QByteArray &value, char pad);

// The display text of a value that already carries (some of) its literals:
// each sub-field between literals is fitted to its width (cut or padded with
// blanks; never splitting a double-byte character), blanks in slots become
// the blank character.
QByteArray LayValueIntoMask(const QByteArray &mask, const QByteArray &value, char blank);

// The mask character at mask position pos (0 when outside the mask).
char MaskCharAt(const QByteArray &mask, int pos);

} // namespace editmask
