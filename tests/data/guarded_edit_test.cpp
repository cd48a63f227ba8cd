// The one guarded edit: another table handle (its own open and locks, as
// another workstation has) changes the record between the note and the
// write; what is written is decided value by value from what is stored.
// Fields read back with python3-dbfread, memo texts through the engine.
#include "data/guarded_edit.h"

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
                                   {QStringLiteral("DAYX"), 'L', 1}, {QStringLiteral("NOTE"), 'M', 10}});
        mine.open(path);
        other.open(path);
        const quint32 recno = mine.appendRecord([&] {
            put(mine, "KEY", "1");
            put(mine, "NAME", "old");
            put(mine, "CITY", "seoul");
            put(mine, "DAY", "2020.05.01");
            mine.setMemo(mine.fieldIndexOrThrow(u"NOTE"), "note");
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
        Changes after;             // as stored at the end
    };
    const Case cases[] = {
        {"different fields merge", {{"NAME", "theirs"}}, {{"CITY", "busan"}}, GuardPolicy::Ask, {},
         {{"NAME", "theirs"}, {"CITY", "busan"}}},
        {"the same field is named", {{"NAME", "theirs"}}, {{"NAME", "mine"}}, GuardPolicy::Ask, {"NAME"},
         {{"NAME", "theirs"}}},
        {"the same value twice is no conflict", {{"NAME", "same"}}, {{"NAME", "same"}}, GuardPolicy::Ask, {},
         {{"NAME", "same"}}},
        {"a date and its flag are one value", {{"DAYX", "T"}}, {{"DAY", "2020.05.02"}}, GuardPolicy::Ask, {"DAY"},
         {{"DAY", "2020.05.01"}, {"DAYX", "T"}}},
        {"a memo compares by its text", {{"NOTE", "theirs"}}, {{"NOTE", "note"}, {"CITY", "busan"}},
         GuardPolicy::Ask, {}, {{"NOTE", "theirs"}, {"CITY", "busan"}}},
        {"a memo changed on both sides", {{"NOTE", "theirs"}}, {{"NOTE", "mine"}}, GuardPolicy::Ask, {"NOTE"},
         {{"NOTE", "theirs"}}},
        {"cleared elsewhere, left here", {{"CITY", ""}}, {{"NAME", "mine"}}, GuardPolicy::Ask, {},
         {{"CITY", ""}, {"NAME", "mine"}}},
        {"cleared here, left elsewhere", {{"NAME", "theirs"}}, {{"CITY", ""}}, GuardPolicy::Ask, {},
         {{"CITY", ""}, {"NAME", "theirs"}}},
        {"cleared here, changed elsewhere", {{"CITY", "daegu"}}, {{"CITY", ""}}, GuardPolicy::Ask, {"CITY"},
         {{"CITY", "daegu"}}},
        {"the other's value wins", {{"NAME", "theirs"}}, {{"NAME", "mine"}, {"CITY", "busan"}},
         GuardPolicy::TheirsWin, {"NAME"}, {{"NAME", "theirs"}, {"CITY", "busan"}}},
        {"refused on any change elsewhere", {{"NAME", "theirs"}}, {{"CITY", "busan"}}, GuardPolicy::Refuse, {},
         {{"NAME", "theirs"}, {"CITY", "seoul"}}},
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
        bool thrown = false;
        GuardOutcome outcome;
        try {
            mine.editRecord(1, [&] {
                outcome = guard.apply(mine, [&] {
                    for (const auto &[f, v] : c.ours)
                        put(mine, f, v);
                }, c.policy);
            });
        } catch (const RecordChangedElsewhere &changed) {
            thrown = true;
            ASSERT_NE(changed.outcome(), nullptr);
            outcome = *changed.outcome();
        }
        QStringList both;
        for (const GuardedValue &v : outcome.both)
            both.append(mine.field(v.fields.first()).name);
        EXPECT_EQ(both, c.both);
        EXPECT_EQ(thrown, c.policy == GuardPolicy::Refuse || (c.policy == GuardPolicy::Ask && !c.both.isEmpty()));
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
        try {
            mine.editRecord(1, [&] { guard.apply(mine, [&] { put(mine, "NAME", "mine"); }, GuardPolicy::Ask); });
            ADD_FAILURE() << "written";
        } catch (const RecordGoneElsewhere &gone) {
            EXPECT_EQ(gone.reason(), c.reason);
        }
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
    mine.editRecord(1, [&] {
        guard.apply(mine, [&] {
            put(mine, "CITY", "busan");   // what the screen showed after the press
            put(mine, "NAME", "mine");
        }, GuardPolicy::Ask);
    });
    EXPECT_EQ(stored("CITY"), QStringLiteral("daegu"));
    EXPECT_EQ(stored("NAME"), QStringLiteral("mine"));
}

TEST_F(GuardedEditTest, ItRefusesToRunOutsideTheRecordLock)
{
    GuardedEdit guard;
    guard.begin(mine, 1, -1);
    mine.go(1);
    EXPECT_DEATH(guard.apply(mine, [] {}, GuardPolicy::Ask), "outside Table::editRecord");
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
