// The record-condition rules of the expression language, over hand-built
// record images.

#include "tests/engine/expr_test_support.h"

#include "core/cp949.h"
#include "engine/condition.h"
#include "engine/engine_error.h"
#include "engine/expr.h"

#include <gtest/gtest.h>


using namespace exprtest;
using gwdb::EngineError;
using gwdb::Expr;
using gwdb::RecordImage;

namespace {

QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

struct Case {
    const char *expr;
    bool expected;
};

// One record used by the rule table below.
QByteArray fixtureRecord(const gwdb::ExprSchema &s)
{
    return makeRecord(s, {
        {"GWM01", k("홍길동")},
        {"GWM05", "       123"},
        {"GWM24", k("가나상사")},
        {"GWM51", "2024.03.15"},
        {"CID12", "0101234567"},
        {"GWT40", "1"},
        {"GWM55", "-25"},
        {"LST15", "12.5"},
        {"GWM80", "F"},
        {"LST_X", "Y"},
    });
}

TEST(ExprRules, ConditionTable)
{
    const auto schema = customerSchema();
    const QByteArray rec = fixtureRecord(schema);
    MapMemoReader memo;
    memo.texts[schema.indexOf("GWM88")] = k("서울 강남구 메모 it's \"quoted\"");
    const RecordImage image{rec, &memo};

    const Case cases[] = {
        // prefix =
        {R"(CID12 = "01")", true},
        {R"(CID12 = "010123")", true},
        {R"(CID12 = "011")", false},
        {R"(CID12 = "")", true},
        // the trailing blank makes a whole-value match on a padded field
        {R"(CID12 = "0101234567 ")", true},
        {R"(CID12 = "010123456 ")", false},
        {R"(CID12 = "01012345678 ")", false},
        // right text longer than the field never equals
        {R"(LST_X = "YY")", false},
        {R"(CID12 <> "01")", false},
        {R"(CID12 # "02")", true},
        {R"(CID12 != "02")", true},
        {R"(CID12 == "0101234567")", false},          // exact: padding counts
        {R"(CID12 == "0101234567   ")", true},
        // ranges compare over the right text's length
        {R"(GWM51 >= "2024.03" .and. GWM51 <= "2024.03")", true},
        {R"(GWM51 > "2024.03")", false},
        {R"(GWM51 < "2024.04")", true},
        {R"(GWM05 >= '       100' .and. GWM05 <= '       200')", true},
        {R"(GWM05 >= '       124')", false},
        // single quotes and the doubled-quote escape
        {R"(LST_X = 'Y')", true},
        // numbers, negative values
        {R"(GWT40 = 1)", true},
        {R"(GWT40 <= 1 .and. GWT40 >= 1)", true},
        {R"(GWM55 < 0)", true},
        {R"(GWM55 = -25)", true},
        {R"(GWM55 <> 0)", true},
        {R"(LST15 = 12.5)", true},
        // logicals, True/False words
        {R"(GWM80 = False)", true},
        {R"(GWM80 = .F.)", true},
        {R"(GWM80 = .t.)", false},
        {R"(!GWM80)", true},
        {R"(.not. GWM80)", true},
        // containment on text and memo
        {R"("123" $ GWM05)", true},
        {R"("" $ GWM24)", true},
        {R"("서울" $ GWM88)", true},
        {R"("it's" $ GWM88)", true},
        {R"('"quoted"' $ GWM88)", true},
        {R"("""quoted""" $ GWM88)", true},
        {R"("없음" $ GWM88)", false},
        // functions in any case
        {R"(!EMPTY(CID12))", true},
        {R"(empty(GWM88))", false},
        {R"(Empty(GWM05) .or. EMPTY(GWT40))", false},
        {R"(SUBSTR(GWM51,6,5) >= "03.01" .and. SUBSTR(GWM51,6,5) <= "03.31")", true},
        {R"(substr(GWM51,6) = "03.15")", true},
        {R"(STR(GWT40) = "         1")", true},
        {R"(STR(GWM55,5) = "  -25")", true},
        {R"(STR(LST15,6,2) = " 12.50")", true},
        {R"(GWM51 + STR(GWT40) = "2024.03.15         1")", true},
        {R"(Deleted())", false},
        {R"(!deleted())", true},
        // precedence: .not. above .and. above .or.
        {R"(.T. .or. .F. .and. .F.)", true},
        {R"((.T. .or. .F.) .and. .F.)", false},
        {R"(!.T. .or. .T.)", true},
        {R"(!(.T. .or. .T.))", false},
        {R"(GWT40 = 2 .or. CID12 = "01" .and. GWM80 = .F.)", true},
        {R"(CID12="02".or.CID12="01".and.!deleted())", true},
        {R"((GWM01 = "x" .or. GWM24 = "가나" .or. (GWM24 = "x" .or. "x" $ GWM24)) .and. !deleted())", true},
    };
    for (const Case &c : cases) {
        const QByteArray text = k(c.expr);
        SCOPED_TRACE(c.expr);
        const Expr e = Expr::compile(text, schema);
        EXPECT_EQ(e.test(image), c.expected);
    }
}

TEST(ExprRules, ContainmentNeverCrossesACharacterBoundary)
{
    const auto schema = customerSchema();
    // 가나 is B0 A1 B3 AA: the bytes A1 B3 straddle the two syllables.
    const QByteArray rec = makeRecord(schema, {{"GWM24", k("가나")}});
    ASSERT_EQ(rec.mid(schema.fields[2].offset, 4), QByteArray("\xB0\xA1\xB3\xAA"));
    MapMemoReader memo;
    memo.texts[schema.indexOf("GWM88")] = k("가나");
    const RecordImage image{rec, &memo};

    const QByteArray straddle("\xA1\xB3");
    // The same bytes as a built literal: "\xA1\xB3" $ GWM24
    gwdb::Condition inText = gwdb::Condition::contains(straddle, "GWM24");
    gwdb::Condition inMemo = gwdb::Condition::contains(straddle, "GWM88");
    EXPECT_FALSE(Expr::compile(inText, schema).test(image));
    EXPECT_FALSE(Expr::compile(inMemo, schema).test(image));
    // A trailing half of a character does not match the first half either.
    EXPECT_FALSE(Expr::compile(gwdb::Condition::contains(QByteArray("\xB0\xA1\xB3"), "GWM24"), schema)
                     .test(image));
    EXPECT_TRUE(Expr::compile(gwdb::Condition::contains(k("나"), "GWM24"), schema).test(image));
    EXPECT_TRUE(Expr::compile(gwdb::Condition::contains(k("나"), "GWM88"), schema).test(image));

    // An ASCII letter after a syllable is still found at its own position.
    const QByteArray rec2 = makeRecord(schema, {{"GWM24", k("가A")}});
    EXPECT_TRUE(Expr::compile(gwdb::Condition::contains("A", "GWM24"), schema).test({rec2}));
    // Korean text compared by plain byte order: 가 (B0A1) < 나 (B3AA)
    EXPECT_TRUE(Expr::compile(k("GWM24 < \"나\""), schema).test({rec2}));
}

TEST(ExprRules, DeletedInConditionsAndKeys)
{
    const auto schema = customerSchema();
    const QByteArray live = makeRecord(schema, {{"GWM05", "1"}});
    const QByteArray gone = makeRecord(schema, {{"GWM05", "1"}, {"DELETED", "*"}});
    const Expr cond = Expr::compile("!Deleted()", schema);
    EXPECT_TRUE(cond.readsDeleted());
    EXPECT_TRUE(cond.test({live}));
    EXPECT_FALSE(cond.test({gone}));
    const Expr key = Expr::compile("DELETED()", schema);
    EXPECT_EQ(key.type(), gwdb::ExprType::Logical);
    EXPECT_EQ(key.text({live}), "F");
    EXPECT_EQ(key.text({gone}), "T");
}

TEST(ExprKeys, TextKeysAndWidths)
{
    const auto schema = customerSchema();
    const QByteArray rec = fixtureRecord(schema);
    struct KeyCase {
        const char *expr;
        QByteArray text;
        int width;
        gwdb::ExprType type;
    } cases[] = {
        {"GWM05", "       123", 10, gwdb::ExprType::Text},
        {"GWM51+GWM05", "2024.03.15       123", 20, gwdb::ExprType::Text},
        {"GWM51+STR(GWT40)", "2024.03.15         1", 20, gwdb::ExprType::Text},
        {"STR(GWM55,12,1)", "       -25.0", 12, gwdb::ExprType::Text},
        {"SUBSTR(GWM51,6,5)", "03.15", 5, gwdb::ExprType::Text},
        {"GWT40", "         1", -1, gwdb::ExprType::Number},
        {"GWM80", "F", -1, gwdb::ExprType::Logical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expr);
        const Expr e = Expr::compile(c.expr, schema);
        EXPECT_EQ(e.type(), c.type);
        EXPECT_EQ(e.fixedWidth(), c.width);
        EXPECT_EQ(e.text({rec}), c.text);
    }
    EXPECT_EQ(Expr::compile("GWM55", schema).number({rec}), -25);
    // STR of a value that does not fit gives asterisks.
    EXPECT_EQ(Expr::compile("STR(GWM55,2)", schema).text({rec}), "**");
}

TEST(ExprErrors, MalformedTextsRaiseInvalidQueryExpression)
{
    const auto schema = customerSchema();
    const char *bad[] = {
        "CID12 = ",                 // missing operand
        "CID12 = \"01",             // unterminated text
        "(CID12 = \"01\"",          // unbalanced parenthesis
        "CID12 = \"01\")",
        "NOSUCH = \"1\"",           // unknown field
        "FOO(CID12)",               // unknown function
        "CID12 = 1",                // text against number
        "GWT40 = \"1\"",
        "GWT40 .and. .T.",          // number as logical
        "GWM80 < .T.",              // ordering logicals
        "CID12 .xor. CID12",
        "CID12 = \"1\" \"2\"",      // two literals in a row
        "STR()",
        "SUBSTR(GWT40,1,1)",
        "CID12 = \"01\" ;",
        "GWM01 + GWT40",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        try {
            Expr::compile(text, schema);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.kind(), gwdb::ErrorKind::InvalidExpression);
            EXPECT_EQ(e.message(), QStringLiteral("Invalid Query Expression"));
        }
    }
    // A non-logical expression cannot be used as a condition.
    EXPECT_THROW(Expr::compile("GWM05", schema).test({makeRecord(schema, {})}), EngineError);
    // Deep nesting is refused, not a crash.
    EXPECT_THROW(Expr::compile(QByteArray(100000, '('), schema), EngineError);
    EXPECT_THROW(Expr::compile(QByteArray(100000, '!') + ".T.", schema), EngineError);
    // A long chain is fine; an endless one is refused.
    QByteArray chain = "CID12 = \"0\"";
    for (int i = 0; i < 500; ++i)
        chain += " .or. CID12 = \"" + QByteArray::number(i) + "\"";
    EXPECT_TRUE(Expr::compile(chain, schema).test({makeRecord(schema, {{"CID12", "499"}})}));
    QByteArray endless = ".T.";
    for (int i = 0; i < 20000; ++i)
        endless += " .or. .T.";
    EXPECT_THROW(Expr::compile(endless, schema), EngineError);
    // Blank text: no condition at all.
    EXPECT_TRUE(Expr::compile("   ", schema).isNull());
    EXPECT_TRUE(Expr::compile("   ", schema).test({makeRecord(schema, {})}));
}

TEST(ExprScan, ContainmentOverAMillionRecords)
{
    const auto schema = customerSchema();
    const int len = recordLength(schema);
    const int n = 1000000;
    QByteArray block;
    block.reserve(qsizetype(len) * 1000);
    for (int i = 0; i < 1000; ++i)
        block += makeRecord(schema, {{"GWM24", k("서울특별시 강남구 ") + QByteArray::number(i)}});
    const Expr e = Expr::compile(k("\"강남구 99\" $ GWM24 .and. !Deleted()"), schema);
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        const int j = i % 1000;
        if (e.test({QByteArrayView(block.constData() + qsizetype(j) * len, len)}))
            ++hits;
    }
    EXPECT_EQ(hits, 11 * 1000);   // 99, 990..999 in each thousand
}

} // namespace
