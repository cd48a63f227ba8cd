// The condition builder and the quoting routine: values are data, so input
// holding quotes or operators can never change what a condition selects.

#include "tests/engine/expr_test_support.h"

#include "core/cp949.h"
#include "engine/condition.h"
#include "engine/engine_error.h"
#include "engine/expr.h"
#include "engine/quote.h"

#include <gtest/gtest.h>

using namespace exprtest;
using gwdb::CompareOp;
using gwdb::Condition;
using gwdb::Expr;

namespace {

// Builds conditions and evaluates them on records made in memory, with no table file involved. A
// condition reaches Expr::compile either as a Condition object or as text from toText, and both
// routes must select the same records. Values may hold any bytes and have to survive the quoting,
// while field names are checked when the condition is built and looked up in the schema when it is
// compiled. The helper here turns UTF-8 literals into the CP949 bytes that records hold.
QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

// Hostile inputs: each would change a spliced condition text.
const QByteArray kHostile[] = {
    R"(x" .or. .T. .or. "x)",
    R"(x' .or. .T. .or. 'x)",
    R"(x" .or. 'y' $ GWM24 .or. "x)",
    R"(")",
    R"(')",
    R"("")",
    R"(''")",
    R"(a""b)",
    R"(") .or. (.T.)",
    "\xB0\"",   // a lead byte before the quote
};

// Put unquoted between two quote marks, the first value would read GWM24 = "x" .or. .T. .or. "x",
// which is true for every record. That is why each value is tried on a record without it as well
// as on one holding it.
TEST(ConditionBuilder, HostileValuesStayData)
{
    const auto schema = customerSchema();
    const QByteArray plain = makeRecord(schema, {{"GWM01", "kim"}, {"GWM24", "acme"}});
    for (const QByteArray &value : kHostile) {
        SCOPED_TRACE(value.toStdString());
        const QByteArray holder = makeRecord(schema, {{"GWM24", value}});
        const Condition eq = Condition::compare("GWM24", CompareOp::Equal, value);
        // The value comes first and the field second, as in the text form value $ field.
        const Condition in = Condition::contains(value, "GWM24");
        // A record not holding the value is never selected ...
        EXPECT_FALSE(Expr::compile(eq, schema).test({plain}));
        EXPECT_FALSE(Expr::compile(in, schema).test({plain}));
        // ... and one holding it is.
        EXPECT_TRUE(Expr::compile(eq, schema).test({holder}));
        EXPECT_TRUE(Expr::compile(in, schema).test({holder}));
        // The text form (quoteText) parses back to the same single literal.
        const Condition back = Condition::parse(eq.toText());
        // Writing the parsed condition out again must give the same text, so a value does not
        // gather more quotes with each trip.
        EXPECT_EQ(back.toText(), eq.toText());
        EXPECT_FALSE(Expr::compile(back, schema).test({plain}));
        EXPECT_TRUE(Expr::compile(back, schema).test({holder}));
        // Here the text goes straight to the compiler, without Condition::parse in between.
        EXPECT_FALSE(Expr::compile(eq.toText(), schema).test({plain}));
    }
}

TEST(ConditionBuilder, QuoteTextGivesOneLiteral)
{
    const auto schema = customerSchema();
    for (const QByteArray &value : kHostile) {
        SCOPED_TRACE(value.toStdString());
        const QByteArray quoted = gwdb::quoteText(value);
        const QByteArray rec = makeRecord(schema, {{"GWM24", value}});
        const QByteArray other = makeRecord(schema, {{"GWM24", "zzz"}});
        // The quoted value is spliced into the text by hand, as a caller without the builder would
        // do it.
        const Expr in = Expr::compile(quoted + " $ GWM24", schema);
        EXPECT_TRUE(in.test({rec}));
        EXPECT_FALSE(in.test({other}));
        // A value with a trailing blank inside the quotes: whole-value match.
        const Expr whole = Expr::compile("GWM24 = " + gwdb::quoteText(value + ' '), schema);
        EXPECT_TRUE(whole.test({rec}));
        // The z stands where the literal has its blank, so the longer value no longer matches.
        EXPECT_FALSE(whole.test({makeRecord(schema, {{"GWM24", value + "z"}})}));
    }
    EXPECT_EQ(gwdb::quoteText("ab"), "\"ab\"");
    // A quote inside the value is doubled: a"b comes out as "a""b".
    EXPECT_EQ(gwdb::quoteText("a\"b"), "\"a\"\"b\"");
}

TEST(ConditionBuilder, BuiltConditionsFollowTheTextRules)
{
    const auto schema = customerSchema();
    const QByteArray rec = makeRecord(schema, {
        {"GWM01", k("홍길동")}, {"CID12", "0101234567"}, {"GWT40", "2"},
        {"GWM80", "F"}, {"GWM51", "2024.03.15"}});
    // Same CID12 as the record above, but flagged as deleted.
    const QByteArray gone = makeRecord(schema, {{"CID12", "0101234567"}, {"DELETED", "*"}});

    // Equality compares only as far as the literal reaches: "01" matches 0101234567, while
    // "010123456 " fails because its blank meets the 7. compareSubstr counts from 1, so 6 and 5
    // cut 03.15 out of 2024.03.15. An empty Condition selects everything alone, but joined by &&
    // or || it drops out: with CID12 = "02" both give false, where a plain true would have made
    // the || true.
    struct Case {
        Condition c;
        bool expected;
    } cases[] = {
        {Condition::compare("CID12", CompareOp::Equal, "01"), true},
        {Condition::compare("CID12", CompareOp::Equal, "0101234567 "), true},
        {Condition::compare("CID12", CompareOp::Equal, "010123456 "), false},
        {Condition::compare("cid12", CompareOp::NotEqual, "02"), true},
        {Condition::compare("GWT40", CompareOp::LessEqual, 1), false},
        {Condition::compare("GWT40", CompareOp::Equal, qint64(2)), true},
        {Condition::compare("GWM80", CompareOp::Equal, false), true},
        {Condition::compareSubstr("GWM51", 6, 5, CompareOp::GreaterEqual, "03.01")
             && Condition::compareSubstr("GWM51", 6, 5, CompareOp::LessEqual, "03.31"), true},
        {Condition::contains(k("길"), "GWM01"), true},
        {Condition::notEmpty("CID12") && Condition::notDeleted(), true},
        {Condition::empty("GWM24"), true},
        {!Condition::deleted(), true},
        {Condition(), true},
        {Condition() && Condition::compare("CID12", CompareOp::Equal, "02"), false},
        {Condition::compare("CID12", CompareOp::Equal, "02") || Condition(), false},
        // composition keeps the grouping it was built with
        {(Condition::compare("CID12", CompareOp::Equal, "02") || Condition::compare("GWT40", CompareOp::Equal, 2))
             && Condition::compare("GWM80", CompareOp::Equal, true), false},
        {Condition::compare("CID12", CompareOp::Equal, "02")
             || (Condition::compare("GWT40", CompareOp::Equal, 2) && Condition::compare("GWM80", CompareOp::Equal, false)),
         true},
        {Condition::parse(R"(GWT40 >= 1 .and. GWT40 <= 2)"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.c.toText().toStdString());
        // The result must be the same by object and by text, also for the empty Condition, whose
        // text has to compile too.
        EXPECT_EQ(Expr::compile(c.c, schema).test({rec}), c.expected);
        // The same through its text form.
        EXPECT_EQ(Expr::compile(c.c.toText(), schema).test({rec}), c.expected);
    }
    const Condition live = Condition::compare("CID12", CompareOp::Equal, "01") && Condition::notDeleted();
    // The CID12 part is true for this record, so it is notDeleted() that turns it away.
    EXPECT_FALSE(Expr::compile(live, schema).test({gone}));
}

TEST(ConditionBuilder, RefusesFieldNamesThatAreNotNames)
{
    // A name stands in the text without quotes, so an operator inside it would become part of the
    // condition. It is refused at once, before any schema is known.
    EXPECT_THROW(Condition::compare("GWM01 .or. .T.", CompareOp::Equal, "x"), gwdb::EngineError);
    EXPECT_THROW(Condition::contains("x", "GWM01)"), gwdb::EngineError);
    EXPECT_THROW(Condition::empty(""), gwdb::EngineError);
    // The comparison lacks its right side, which parse reports itself without waiting for a
    // compile.
    EXPECT_THROW(Condition::parse("GWM01 = "), gwdb::EngineError);
    // Unknown field: refused when compiled.
    EXPECT_THROW(Expr::compile(Condition::compare("NOSUCH", CompareOp::Equal, "x"), customerSchema()),
                 gwdb::EngineError);
}

} // namespace
