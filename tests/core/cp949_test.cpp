#include "core/cp949.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp949, RoundTripsHangulThatNarrowTablesLose)
{
    // 똠 and 갂 are outside KS X 1001; only the full UHC table has them.
    const QString text = QStringLiteral("똠갂 홍길동 ABC 123");
    bool ok = false;
    const QByteArray bytes = cp949::encode(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.size(), 19); // five syllables of two bytes, nine ASCII bytes
    EXPECT_EQ(bytes.left(2), QByteArray("\x8c\x63", 2)); // 똠 in UHC
    EXPECT_EQ(cp949::decode(bytes), text);
}

TEST(Cp949, UnencodableCharactersAreReported)
{
    bool ok = true;
    const QByteArray bytes = cp949::encode(QStringLiteral("가😀나"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(cp949::decode(bytes), QStringLiteral("가?나"));
    EXPECT_FALSE(cp949::canEncode(QStringLiteral("😀")));
    EXPECT_EQ(cp949::replaceUnencodable(QStringLiteral("a😀")), QStringLiteral("a?"));
}

TEST(Cp949, CutsNeverSplitACharacter)
{
    struct Case { QString text; int width; QString cut; QString fit; };
    const Case cases[] = {
        {QStringLiteral("홍길동"), 6, QStringLiteral("홍길동"), QStringLiteral("홍길동")},
        {QStringLiteral("홍길동"), 5, QStringLiteral("홍길"), QStringLiteral("홍길 ")},
        {QStringLiteral("A홍길동"), 4, QStringLiteral("A홍"), QStringLiteral("A홍 ")},
        {QStringLiteral("A홍길동"), 1, QStringLiteral("A"), QStringLiteral("A")},
        {QStringLiteral("홍"), 1, QString(), QStringLiteral(" ")},
        {QStringLiteral("ab"), 4, QStringLiteral("ab"), QStringLiteral("ab  ")},
        {QStringLiteral("ab"), 0, QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cp949::cutText(c.text, c.width), c.cut) << c.text.toStdString() << " " << c.width;
        EXPECT_EQ(cp949::fitText(c.text, c.width), c.fit) << c.text.toStdString() << " " << c.width;
    }
}

TEST(Cp949, DanglingLeadByteIsDroppedAndDoesNotJoinTheNextField)
{
    const QByteArray name = cp949::encode(QStringLiteral("홍길"));
    const QByteArray broken = name + name.left(1);
    EXPECT_EQ(cp949::safeCutLength(broken, 10), 4);
    // Decoding two fields one after another: the second is unaffected.
    cp949::decode(broken);
    EXPECT_EQ(cp949::decode(QByteArray("AB")), QStringLiteral("AB"));
    EXPECT_TRUE(cp949::isTrailPosition(name, 1));
    EXPECT_FALSE(cp949::isTrailPosition(name, 2));
}

TEST(Cp949, Utf8OutputMatchesTheDecodedText)
{
    const QByteArray hangul = cp949::encode(QStringLiteral("똠갂 홍길동"));
    const QByteArray inputs[] = {
        QByteArray(),
        QByteArray("plain ASCII 123\r\n"),
        hangul,
        QByteArray("A") + hangul + QByteArray(" z"),
        hangul + hangul.left(1),                    // a dangling lead byte at the end
        hangul.left(1) + QByteArray(" after"),       // a lead byte before a blank
        QByteArray("\xff\xff\x80", 3),             // no character at all
        QByteArray("\xa2\xe6\xc9\xa1 \x81\x41", 7), // euro sign, a user-defined and an extended one
        hangul + QByteArray("\x81\x20", 2) + hangul,  // a lead byte with no trail between characters
    };
    for (const QByteArray &bytes : inputs) {
        QByteArray out("kept|");
        cp949::appendUtf8(bytes.constData(), bytes.size(), out);
        EXPECT_EQ(out, QByteArray("kept|") + cp949::decode(bytes).toUtf8()) << bytes.toHex().toStdString();
    }
}

} // namespace
