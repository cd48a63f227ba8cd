/*
 * Checks text routines that count in CP949 bytes, where a Korean syllable takes two and an ASCII
 * character one, while the text itself is held in a QString. Widths, limits and positions in the
 * tables are therefore byte counts, yet the results hold whole characters. The later tests cover
 * character edits, predicates and memo line ends.
 */
#include "core/cp949.h"
#include "core/text_routines.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using namespace gw;

namespace {
// The literals are UTF-8, in which 가 takes three bytes; the tables count its two CP949 bytes.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(TextRoutines, CutsNeverSplitASyllable)
{
    struct Case {
        const char *text;
        int n;
        const char *cut;     // CutToBytes / TakeLeft
        const char *right;   // TakeRight
    };
    // 가나다 is six bytes. A limit of 5 would split a syllable, so TakeLeft drops 다 and TakeRight
    // drops 가.
    const Case cases[] = {
        {"가나다", 5, "가나", "나다"},
        {"가나다", 6, "가나다", "가나다"},
        {"가나다", 1, "", ""},
        {"가나다", 0, "", ""},
        {"A가B", 2, "A", "B"},
        {"A가B", 3, "A가", "가B"},
        {"AB가", 3, "AB", "B가"},
        {"똠방각하", 4, "똠방", "각하"},
        {"abc", 10, "abc", "abc"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CutToBytes(u(c.text), c.n), u(c.cut)) << c.text << " " << c.n;
        EXPECT_EQ(TakeLeft(u(c.text), c.n), u(c.cut)) << c.text << " " << c.n;
        EXPECT_EQ(TakeRight(u(c.text), c.n), u(c.right)) << c.text << " " << c.n;
    }
}

TEST(TextRoutines, WidthsCountBytesAndPadWholeCharacters)
{
    struct Case {
        QString got;
        const char *expected;
    };
    // PadLeftWith leaves longer text whole, PadOrCutRight cuts it. CenterText puts an odd blank on
    // the right: 가나 in 9 has five blanks, two before and three after. CopyPart counts bytes from
    // 1, so 3, 2 on 가나다 is 나.
    const Case cases[] = {
        {PadLeftWith(u("12"), 10, ' '), "        12"},
        {PadLeftWith(u("가나"), 6, '0'), "00가나"},
        {PadLeftWith(u("가나다라"), 6, ' '), "가나다라"},
        {PadOrCutRight(u("가나다"), 5, ' '), "가나 "},
        {PadOrCutRight(u("가"), 5, '*'), "가***"},
        {PadOrCutRight(u("ABCDEFG"), 3, ' '), "ABC"},
        {CenterText(u("가나"), 9), "  가나   "},
        {CenterText(u("가나다"), 6), "가나다"},
        {CenterText(u("A"), 4), " A  "},
        {FormatIntPadded(42, 5, '0'), "00042"},
        {FormatIntPadded(-7, 4, ' '), "  -7"},
        {CopyPart(u("가나다"), 3, 2), "나"},
        {CopyPart(u("가나다"), 2, 4), "나"},   // starts inside 가: leaves it out
        {CopyPart(u("ABC가"), 3, 2), "C"},
        {CopyPart(u("ABC"), 5, 2), ""},
        {MakeSpaces(3), "   "},
        {MakeSpaces(-1), ""},
        {RepeatChar('-', 4), "----"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, u(cases[i].expected)) << i;
    // Four bytes precede 다, so its position is 5; 0 means not found.
    EXPECT_EQ(FindPos(u("다"), u("가나다")), 5);
    EXPECT_EQ(FindPos(u("C"), u("가BC")), 4);
    EXPECT_EQ(FindPos(u("X"), u("가BC")), 0);
}

TEST(TextRoutines, CharacterRoutinesLeaveKoreanAlone)
{
    // The trail byte of '가' (0xB0 0xA1) and of many syllables is an ASCII
    // letter; character routines must not touch it.
    const QString withTrailA = cp949::decode(QByteArray("\x81\x41", 2)) + u("AA");
    // Working on bytes would also remove the 0x41 and leave a lone 0x81.
    EXPECT_EQ(DeleteChar(withTrailA, 'A'), cp949::decode(QByteArray("\x81\x41", 2)));
    // Runs shrink to one character and those at either end go, so --- becomes empty.
    EXPECT_EQ(SqueezeChar(u("  가  나 다  "), ' '), u("가 나 다"));
    EXPECT_EQ(SqueezeChar(u("---"), '-'), u(""));
    EXPECT_EQ(SqueezeChar(u("a--b"), '-'), u("a-b"));
    EXPECT_EQ(ReplaceChar(u("가-나-다"), '-', '.'), u("가.나.다"));
    EXPECT_EQ(ReplaceAll(u("고객고객"), u("고객"), u("회원")), u("회원회원"));
    EXPECT_EQ(ReplaceAll(u("Abc abc"), u("abc"), u("x")), u("Abc x"));
    EXPECT_EQ(KeepDigits(u("전화 02-123 4567")), u("021234567"));
    EXPECT_EQ(TrimText(u("\t 가 \r\n")), u("가"));
    // ToFullWidth: digits and upper-case letters only.
    EXPECT_EQ(cp949::encode(ToFullWidth(u("a1"))), QByteArray("a\xA3\xB1"));
    EXPECT_EQ(cp949::encode(ToFullWidth(u("Z9가z"))), cp949::encode(u("Ｚ９가z")));
    // The full-width form is A3 followed by the ASCII code plus 0x80: 0x41 becomes A3 C1.
    EXPECT_EQ(cp949::encode(ToFullWidth(u("A"))), QByteArray("\xA3\xC1"));
}

TEST(TextRoutines, Predicates)
{
    EXPECT_FALSE(IsDigitsOrBlanks(u("")));
    EXPECT_TRUE(IsDigitsOrBlanks(u(" 12 3")));
    EXPECT_FALSE(IsDigitsOrBlanks(u("12-3")));
    EXPECT_TRUE(IsBlankDate(u("    .  .  ")));
    // Empty text is a blank date, although it fails as digits.
    EXPECT_TRUE(IsBlankDate(u("")));
    EXPECT_FALSE(IsBlankDate(u("2024.01.01")));
    EXPECT_EQ(ChooseVariant(true, 1, 2), 1);
    EXPECT_EQ(ChooseVariant(false, u("a"), u("b")), u("b"));
}

TEST(TextRoutines, MemosAreStoredWithCrLfAndSplitOnEitherLineEnd)
{
    // CRLF counts as one line end and is not doubled; a lone CR or LF becomes CRLF, so two LFs in
    // a row turn into two CRLFs.
    const std::pair<const char *, const char *> stored[] = {
        {"one\ntwo", "one\r\ntwo"},
        {"one\r\ntwo", "one\r\ntwo"},
        {"one\rtwo\n\nthree", "one\r\ntwo\r\n\r\nthree"},
        {"한 줄", "한 줄"},
        {"", ""},
    };
    for (const auto &[typed, expected] : stored)
        EXPECT_EQ(MemoWithCrLf(u(typed)), u(expected)) << typed;
    EXPECT_EQ(MemoLines(u("가\r\n나\n다")), (QStringList{u("가"), u("나"), u("다")}));
    EXPECT_EQ(MemoOneLine(u("창가 자리\r\n2층\n금연"), u(",")), u("창가 자리,2층,금연"));
}
