/*
 * Pins down how an edit mask is read and how values are laid into it. The first tests classify
 * single mask positions and the directives in force there; the later ones build on that to find
 * the saving flag, the blank character and the display positions, and finally to lay out whole
 * values. Masks and values are CP949 bytes, not characters. Mask positions count from 1 and
 * display positions from 0, so the two must not be mixed.
 */
#include "core/edit_mask.h"

#include "core/cp949.h"

#include <gtest/gtest.h>

using namespace editmask;

namespace {

QByteArray b(const char *s) { return QByteArray(s); }
// Gives the CP949 bytes of a text, so one Hangul syllable takes up two positions in a mask or
// value.
QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

TEST(EditMask, ClassifiesMaskCharacters)
{
    struct Case {
        const char *mask;
        int pos;
        MaskClass expected;
    } cases[] = {
        {"9999.99.99", 1, MaskClass::OptionalSlot},
        {"9999.99.99", 5, MaskClass::Literal},
        {"9999.99.99", 11, MaskClass::None},
        {"9999.99.99", 0, MaskClass::None},
        {"99:99", 3, MaskClass::LocaleLiteral},
        {"00/00", 3, MaskClass::LocaleLiteral},
        {"0LAC", 2, MaskClass::RequiredSlot},
        {"#lac", 4, MaskClass::OptionalSlot},
        {"!999", 1, MaskClass::Directive},
        {">ll<>l", 4, MaskClass::Directive},
        {"\\99", 1, MaskClass::Directive},
        {"\\99", 2, MaskClass::Literal},  // escaped
        {"\\\\9", 2, MaskClass::Literal}, // escaped backslash
        {"999;0;_", 4, MaskClass::FieldSeparator},
        {"999;0;_", 5, MaskClass::FieldChar},
        {"999;0;_", 6, MaskClass::FieldSeparator},
        {"999;0;_", 7, MaskClass::FieldChar},
        {"9;9999999", 2, MaskClass::Literal},   // not among the last four
        {"99\\;0", 4, MaskClass::Literal},      // escaped separator
    };
    // Positions outside the mask, such as 0 or 11 in a mask of ten, give None rather than an
    // error.
    for (const auto &c : cases)
        EXPECT_EQ(MaskCharClass(b(c.mask), c.pos), c.expected) << c.mask << " @" << c.pos;

    // Both bytes of a double-byte character are literals, even a slot letter's byte.
    const QByteArray hangul = b("9") + k("년") + b("9");
    // Positions 2 and 3 are the two bytes of the syllable; the second "9" stands at 4.
    EXPECT_EQ(MaskCharClass(hangul, 2), MaskClass::Literal);
    EXPECT_EQ(MaskCharClass(hangul, 3), MaskClass::Literal);
    EXPECT_EQ(MaskPositionCount(hangul, 4), 4);
}

TEST(EditMask, DirectivesInForce)
{
    // "!" counts for the whole mask, even when it stands after the position asked about. The case
    // directives work only from where they stand: "<" replaces ">", and "<>" ends both.
    EXPECT_TRUE(MaskDirectivesAt("999!", 1).reverse);
    EXPECT_FALSE(MaskDirectivesAt("999", 1).reverse);
    EXPECT_TRUE(MaskDirectivesAt(">ll", 2).upperCase);
    EXPECT_TRUE(MaskDirectivesAt(">l<l", 4).lowerCase);
    EXPECT_FALSE(MaskDirectivesAt(">l<l", 4).upperCase);
    const auto ended = MaskDirectivesAt(">l<>l", 5);
    EXPECT_FALSE(ended.upperCase);
    EXPECT_FALSE(ended.lowerCase);
    EXPECT_TRUE(MaskDirectivesAt("99.99", 3).literal);
    EXPECT_FALSE(MaskDirectivesAt("99.99", 2).literal);
}

TEST(EditMask, SavingFlagAndBlankCharacter)
{
    struct Case {
        const char *mask;
        bool keeps;
        char blank;
    } cases[] = {
        {"9999.99.99", true, ' '},
        {"###-##########", true, ' '},
        {"99", true, ' '},
        {"9;0", true, ' '},          // three characters or fewer
        {"999;0;_", false, '_'},
        {"999;1;_", true, '_'},
        {"999-99;0", false, ' '},
        {"999-99;", true, ' '},      // separator in the last position
        {"99\\;0;*", true, ' '},     // the escaped ";" does not count
    };
    // With a mask long enough to hold fields, a "0" after the separator drops the literals on
    // saving and a "1" keeps them. The blank character comes from the field after that and is a
    // space when there is none.
    for (const auto &c : cases) {
        EXPECT_EQ(MaskKeepsLiterals(b(c.mask)), c.keeps) << c.mask;
        EXPECT_EQ(MaskBlankChar(b(c.mask)), c.blank) << c.mask;
    }
}

TEST(EditMask, DisplayPositions)
{
    EXPECT_EQ(MaskDisplayLength("9999.99.99"), 10);
    EXPECT_EQ(MaskDisplayLength("###-##########"), 14);
    EXPECT_EQ(MaskDisplayLength("99:99"), 5);
    // Directives and the trailing fields take no room on the display, so "!999" and "999;0;_" are
    // both three wide.
    EXPECT_EQ(MaskDisplayLength("!999"), 3);
    EXPECT_EQ(MaskDisplayLength("999;0;_"), 3);
    EXPECT_EQ(MaskPositionCount("9999.99.99", 5), 5);

    struct Case {
        const char *mask;
        int display;
        int maskPos;
    } cases[] = {
        {"9999.99.99", 4, 5},
        {"9999.99.99", 0, 1},
        {"9999.99.99", 9, 10},
        {"9999.99.99", 10, 10}, // just past the display: the last position
        {"9999.99.99", 11, -1},
        {"9999.99.99", -1, -1},
        {"!999", 0, 2},
        {"999;0;_", 3, 3},
        {">ll", 1, 3},
    };
    // Directives shift the result: in "!999" display position 0 is mask position 2. Only one step
    // past the end is allowed, and it falls back to the last position; anything further gives -1.
    for (const auto &c : cases)
        EXPECT_EQ(DisplayToMaskPosition(b(c.mask), c.display), c.maskPos) << c.mask << " @" << c.display;

    // Takes a display position, so 3 is the "-" after three slots. Position 5 of "99:99" is just
    // past the end and is no literal.
    EXPECT_TRUE(IsLiteralAt("###-##########", 3));
    EXPECT_FALSE(IsLiteralAt("###-##########", 2));
    EXPECT_TRUE(IsLiteralAt("99:99", 2));
    EXPECT_FALSE(IsLiteralAt("99:99", 5));
}

TEST(EditMask, AppliesLayoutToRawValues)
{
    struct Case {
        const char *mask;
        const char *value;
        char pad;
        const char *expected;
    } cases[] = {
        {"9999.99.99", "20240105", ' ', "2024.01.05"},
        {"9999.99.99", "2024", ' ', "2024.  .  "},
        {"9999.99.99", "", ' ', "    .  .  "},
        {"99:99", "1230", ' ', "12:30"},
        {"!999", "5", ' ', "  5"},
        {"!99.99", "123", ' ', " 1.23"},
        {"###-###", "12345678", ' ', "123-45678"}, // beyond the last slot stays at the end
        {"999;0;_", "1", '_', "1__"},
        {"\\(999)", "12", '_', "(12_)"},
    };
    // The value carries no literals; they are put in between as the slots fill. With "!" filling
    // runs from the right: "123" in "!99.99" puts 3 and 2 after the point, 1 before it and the pad
    // in front.
    for (const auto &c : cases)
        EXPECT_EQ(ApplyMaskLayout(b(c.mask), b(c.value), c.pad), b(c.expected)) << c.mask << " [" << c.value << "]";
}

TEST(EditMask, LaysValuesWithLiteralsIntoTheMask)
{
    struct Case {
        const char *mask;
        const char *value;
        char blank;
        const char *expected;
    } cases[] = {
        {"9999.99.99", "2024.01.05", ' ', "2024.01.05"},
        {"9999.99.99", "2024.1.5", ' ', "2024.1 .5 "},
        {"9999.99.99", "", ' ', "    .  .  "},
        {"###-##########", "010-1234-5678", ' ', "010-1234-5678 "},
        {"###-##########", "123-4567", ' ', "123-4567      "},
        {"###-##########", "01012345678", ' ', "010-          "},
        {"99:99", "9:5", ' ', "9 :5 "},
        {"!99.99", "1.5", ' ', " 1. 5"},
        {"!99.99", "12345.678", ' ', "45.78"},
        {"99-99;1;_", "1-", '_', "1_-__"},
    };
    // Here the value's own literals line its parts up with the mask. In "2024.1.5" the second
    // point comes while a month slot is still open, so that slot turns blank: "2024.1 .5 ". Where
    // the mask reaches a literal first, the value is skipped up to its next one: "01012345678" has
    // no "-", so all after "010" is lost. With "!" the same runs from the right, and "12345.678"
    // keeps 78 and 45.
    for (const auto &c : cases)
        EXPECT_EQ(LayValueIntoMask(b(c.mask), b(c.value), c.blank), b(c.expected)) << c.mask << " [" << c.value << "]";
}

TEST(EditMask, FittingNeverSplitsADoubleByteCharacter)
{
    // "가나" is four bytes; a three-byte field keeps "가" and a blank.
    const QByteArray laid = LayValueIntoMask("ccc-cc", k("가나-다"), ' ');
    EXPECT_EQ(laid, k("가 -다"));
    EXPECT_EQ(cp949::decode(laid), QString::fromUtf8("가 -다"));
    // Filled from the right, the field keeps the last syllable instead, and the one byte left over
    // becomes a blank in front.
    const QByteArray reversed = LayValueIntoMask("!ccc", k("가나"), ' ');
    EXPECT_EQ(reversed, b(" ") + k("나"));
}

} // namespace
