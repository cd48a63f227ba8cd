// The one guarded edit: another table handle (its own open and locks, as
// another workstation has) changes the record between the note and the
// write; what is written is decided value by value from what is stored.
// Fields read back with python3-dbfread, memo texts through the engine.
#include "data/guarded_edit.h"

#include "engine/engine_error.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace gw;

namespace {

struct GuardedEditTest : ::testing::Test {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    gwdb::Table mine;
    gwdb::Table other;

    void SetUp() override { fresh(); }
    // The record as each case begins, in a table of its own.
    void fresh()
    {
        mine.close();
        other.close();
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("GUARD.DBF"));
        gwdb::Table::create(path, {{QStringLiteral("KEY"), 'C', 10}, {QStringLiteral("NAME"), 'C', 10},
                                   {QStringLiteral("CITY"), 'C', 10}, {QStringLiteral("DAY"), 'C', 10},
                                   {QStringLiteral("DAYX"), 'L', 1}, {QStringLiteral("NOTE"), 'M', 10},
                                   {QStringLiteral("CNT"), 'N', 5}, {QStringLiteral("FLAG"), 'L', 1},
                                   {QStringLiteral("PRICE"), 'N', 8}, {QStringLiteral("QTY"), 'N', 5},
                                   {QStringLiteral("AMOUNT"), 'N', 10}});
        mine.open(path);
        other.open(path);
        const quint32 recno = mine.appendRecord([&] {
            put(mine, "KEY", "1");
            put(mine, "NAME", "old");
            put(mine, "CITY", "seoul");
            put(mine, "DAY", "2020.05.01");
            mine.setMemo(mine.fieldIndexOrThrow(u"NOTE"), "note");
            put(mine, "PRICE", "10000");
            put(mine, "QTY", "2");
            put(mine, "AMOUNT", "20000");
        });
        mine.unlock(recno);
    }
    static void put(gwdb::Table &t, const char *field, const QByteArray &value)
    {
        const int f = t.fieldIndexOrThrow(QString::fromLatin1(field));
        if (t.field(f).type == 'L')
            t.setLogical(f, value == "T");
        else if (t.field(f).type == 'M')
            t.setMemo(f, value);
        else if (value.startsWith('='))
            t.setRaw(f, value.mid(1));   // bytes exactly as given
        else if (t.field(f).type == 'N')
            t.setInteger(f, value.toLongLong());
        else
            t.setText(f, value);
    }
    // The record as stored: its fields by dbfread (logicals as T / F), its
    // memo text through the engine.
    QJsonObject stored()
    {
        const QJsonObject o = testsupport::readDbf(path, true);
        const QJsonArray rows = o.value(QStringLiteral("records")).toArray();
        EXPECT_EQ(rows.size(), 1) << o.value(QStringLiteral("error")).toString().toStdString();
        QJsonObject row = rows.at(0).toObject();
        other.go(1);
        row.insert(QStringLiteral("NOTE"), QString::fromLatin1(other.memo(other.fieldIndexOrThrow(u"NOTE"))));
        return row;
    }
    QString stored(const char *field) { return stored().value(QString::fromLatin1(field)).toString(); }
    // A field's bytes as the file holds them.
    QByteArray raw(const char *field)
    {
        other.go(1);
        const gwdb::Field &f = other.field(other.fieldIndexOrThrow(QString::fromLatin1(field)));
        return other.record().mid(f.offset, f.width);
    }
    GuardResult write(GuardedEdit &guard, const std::function<void()> &set, GuardPolicy policy = GuardPolicy::Ask)
    {
        GuardedEdit::Options options;
        options.policy = policy;
        return guard.write(mine, set, options);
    }
};

using Changes = QList<QPair<const char *, QByteArray>>;

} // namespace

// Every value compared as stored: changed only elsewhere is kept, only
// here written, on both sides named (a date and its flag are one value; a
// memo compares by its text; a field cleared is a change like any other).
TEST_F(GuardedEditTest, EachValueIsKeptWrittenOrNamedByWhatIsStored)
{
    struct Case {
        const char *what;
        Changes theirs;
        Changes ours;
        GuardPolicy policy;
        QStringList both;          // changed on both sides (Ask: nothing written)
        GuardKind kind;
        Changes after;             // as stored at the end
    };
    const Case cases[] = {
        {"different fields merge", {{"NAME", "theirs"}}, {{"CITY", "busan"}}, GuardPolicy::Ask, {},
         GuardKind::Merged, {{"NAME", "theirs"}, {"CITY", "busan"}}},
        {"nothing changed elsewhere", {}, {{"CITY", "busan"}}, GuardPolicy::Ask, {}, GuardKind::Written,
         {{"NAME", "old"}, {"CITY", "busan"}}},
        {"the same field is named", {{"NAME", "theirs"}}, {{"NAME", "mine"}}, GuardPolicy::Ask, {"NAME"},
         GuardKind::Asked, {{"NAME", "theirs"}}},
        {"the same value twice is no conflict", {{"NAME", "same"}}, {{"NAME", "same"}}, GuardPolicy::Ask, {},
         GuardKind::Merged, {{"NAME", "same"}}},
        {"a date and its flag are one value", {{"DAYX", "T"}}, {{"DAY", "2020.05.02"}}, GuardPolicy::Ask, {"DAY"},
         GuardKind::Asked, {{"DAY", "2020.05.01"}, {"DAYX", "T"}}},
        {"a memo compares by its text", {{"NOTE", "theirs"}}, {{"NOTE", "note"}, {"CITY", "busan"}},
         GuardPolicy::Ask, {}, GuardKind::Merged, {{"NOTE", "theirs"}, {"CITY", "busan"}}},
        {"a memo changed on both sides", {{"NOTE", "theirs"}}, {{"NOTE", "mine"}}, GuardPolicy::Ask, {"NOTE"},
         GuardKind::Asked, {{"NOTE", "theirs"}}},
        {"cleared elsewhere, left here", {{"CITY", ""}}, {{"NAME", "mine"}}, GuardPolicy::Ask, {},
         GuardKind::Merged, {{"CITY", ""}, {"NAME", "mine"}}},
        {"cleared here, left elsewhere", {{"NAME", "theirs"}}, {{"CITY", ""}}, GuardPolicy::Ask, {},
         GuardKind::Merged, {{"CITY", ""}, {"NAME", "theirs"}}},
        {"cleared here, changed elsewhere", {{"CITY", "daegu"}}, {{"CITY", ""}}, GuardPolicy::Ask, {"CITY"},
         GuardKind::Asked, {{"CITY", "daegu"}}},
        {"the other's value wins", {{"NAME", "theirs"}}, {{"NAME", "mine"}, {"CITY", "busan"}},
         GuardPolicy::TheirsWin, {"NAME"}, GuardKind::Merged, {{"NAME", "theirs"}, {"CITY", "busan"}}},
        {"refused on any change elsewhere", {{"NAME", "theirs"}}, {{"CITY", "busan"}}, GuardPolicy::Refuse, {},
         GuardKind::Refused, {{"NAME", "theirs"}, {"CITY", "seoul"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        GuardedEdit guard;
        guard.begin(mine, 1, mine.fieldIndexOrThrow(u"KEY"));
        other.editRecord(1, [&] {
            for (const auto &[f, v] : c.theirs)
                put(other, f, v);
        });
        const GuardResult result = write(guard, [&] {
            for (const auto &[f, v] : c.ours)
                put(mine, f, v);
        }, c.policy);
        QStringList both;
        for (const GuardedValue &v : result.outcome.both)
            both.append(mine.field(v.fields.first()).name);
        EXPECT_EQ(both, c.both);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.wrote, c.kind == GuardKind::Written || c.kind == GuardKind::Merged);
        const QJsonObject after = stored();
        for (const auto &[f, v] : c.after)
            EXPECT_EQ(after.value(QString::fromLatin1(f)).toString(), QString::fromLatin1(v)) << f;
    }
}

TEST_F(GuardedEditTest, ARecordGoneSaysWhyAndWritesNothing)
{
    struct Case {
        const char *what;
        std::function<void(gwdb::Table &)> change;
        GoneReason reason;
    };
    const Case cases[] = {
        {"deleted", [](gwdb::Table &t) { t.markDeleted(); }, GoneReason::Deleted},
        {"keyed anew", [](gwdb::Table &t) { put(t, "KEY", "2"); }, GoneReason::Rekeyed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        GuardedEdit guard;
        guard.begin(mine, 1, mine.fieldIndexOrThrow(u"KEY"));
        other.editRecord(1, [&] { c.change(other); });
        const GuardResult result = write(guard, [&] { put(mine, "NAME", "mine"); });
        EXPECT_EQ(result.kind, GuardKind::Gone);
        EXPECT_FALSE(result.wrote);
        EXPECT_EQ(result.gone, c.reason);
        other.go(1);
        EXPECT_EQ(other.text(other.fieldIndexOrThrow(u"NAME")), QByteArray("old"));
    }
}

// A counter button's write is the edit's own: the save does not take it
// for another's change, and never writes the count it showed back.
TEST_F(GuardedEditTest, AnOwnWriteDuringTheEditIsPartOfItsBase)
{
    GuardedEdit guard;
    guard.begin(mine, 1, -1);
    guard.writeOwnChange(mine, [&] { put(mine, "CITY", "busan"); });
    other.editRecord(1, [&] { put(other, "CITY", "daegu"); });
    write(guard, [&] {
        put(mine, "CITY", "busan");   // what the screen showed after the press
        put(mine, "NAME", "mine");
    });
    EXPECT_EQ(stored("CITY"), QStringLiteral("daegu"));
    EXPECT_EQ(stored("NAME"), QStringLiteral("mine"));
}

// A value nobody touched is never a change, whatever form the window
// writes it in, and it stays in the record exactly as stored.
TEST_F(GuardedEditTest, AnUntouchedValueInTheWindowsFormIsNoChangeAndStaysAsStored)
{
    struct Case {
        const char *what;
        const char *field;
        QByteArray stored;        // as an older installation, a desk or an import left it
        QByteArray windowWrites;  // what the window writes for it untouched
        QByteArray theirs;        // what the other workstation stores meanwhile
    };
    const Case cases[] = {
        {"a blank count", "CNT", "=     ", "0", "1"},
        {"a blank logical", "FLAG", "= ", "F", "T"},
        {"a blank masked date", "DAY", "=          ", "    .  .  ", "2026.12.18"},
        {"a memo with its own line ends", "NOTE", "\n  first\r\nsecond\r\n\r\n", "\r\n  first\r\nsecond", "other"},
        {"a number in another form", "PRICE", "=   10000", "10000", "20000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool elsewhere : {false, true}) {
            SCOPED_TRACE(elsewhere ? "changed elsewhere" : "left elsewhere");
            fresh();
            mine.editRecord(1, [&] { put(mine, c.field, c.stored); });
            const QByteArray before = raw(c.field);
            GuardedEdit guard;
            guard.begin(mine, 1, mine.fieldIndexOrThrow(u"KEY"));
            if (elsewhere)
                other.editRecord(1, [&] { put(other, c.field, c.theirs); });
            const QByteArray expected = raw(c.field);
            const GuardResult result = write(guard, [&] {
                put(mine, c.field, c.windowWrites);
                put(mine, "NAME", "mine");
            });
            EXPECT_TRUE(result.outcome.both.isEmpty());
            EXPECT_EQ(result.kind, elsewhere ? GuardKind::Merged : GuardKind::Written);
            EXPECT_EQ(stored("NAME"), QStringLiteral("mine"));
            if (QByteArrayView(c.field) == "NOTE")
                EXPECT_EQ(stored("NOTE"), QString::fromLatin1(elsewhere ? c.theirs : c.stored));
            else
                EXPECT_EQ(raw(c.field), expected) << "before: " << before.constData();
        }
    }
}

// A value that follows from others is made again from the merged inputs:
// price on one side, quantity on the other, the amount from both.
TEST_F(GuardedEditTest, ADerivedValueIsMadeAgainFromTheMergedInputs)
{
    const int price = mine.fieldIndexOrThrow(u"PRICE");
    const int qty = mine.fieldIndexOrThrow(u"QTY");
    const int amount = mine.fieldIndexOrThrow(u"AMOUNT");
    GuardedEdit guard;
    guard.begin(mine, 1, -1, GuardedEdit::everyField(mine, {QStringLiteral("AMOUNT")}));
    other.editRecord(1, [&] {
        put(other, "QTY", "4");
        put(other, "AMOUNT", "40000");
    });
    GuardedEdit::Options options;
    options.derive = [&](const GuardOutcome &) { mine.setInteger(amount, mine.integer(price) * mine.integer(qty)); };
    const GuardResult result = guard.write(mine, [&] {
        put(mine, "PRICE", "20000");
        put(mine, "AMOUNT", "40000");
    }, options);
    EXPECT_EQ(result.kind, GuardKind::Merged);
    EXPECT_EQ(stored("PRICE").trimmed(), QStringLiteral("20000"));
    EXPECT_EQ(stored("QTY").trimmed(), QStringLiteral("4"));
    EXPECT_EQ(stored("AMOUNT").trimmed(), QStringLiteral("80000"));
}

// Misuse is an error the caller sees, never an abort and never a lock
// given back without a word.
TEST_F(GuardedEditTest, MisuseIsRefusedWithAnError)
{
    GuardedEdit unnoted;
    EXPECT_THROW(write(unnoted, [&] { put(mine, "NAME", "mine"); }), GuardMisuse);

    GuardedEdit guard;
    guard.begin(mine, 1, -1);
    // The guarded write inside an edit of the same record: refused, and the
    // outer edit still holds its lock when it writes.
    mine.editRecord(1, [&] {
        EXPECT_THROW(write(guard, [&] { put(mine, "NAME", "inner"); }), gwdb::EngineError);
        EXPECT_TRUE(mine.isRecordLocked(1));
        put(mine, "CITY", "outer");
    });
    EXPECT_EQ(stored("CITY"), QStringLiteral("outer"));
}

TEST(GuardedEditTexts, EachWayARecordWentSaysItsOwn)
{
    QStringList texts;
    for (const GoneReason r : {GoneReason::DeletedOrRekeyed, GoneReason::Deleted, GoneReason::Rekeyed,
                               GoneReason::Replaced, GoneReason::Closed})
        texts << RecordGoneElsewhere::happened(r);
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 5);
    EXPECT_FALSE(texts.join(QString()).contains(QStringLiteral("재시도")));
}
