// The check a save makes under the record lock that the record is still the
// one its edit began from: another table handle (its own open and locks, as
// another workstation has) changes the record in between; the save's write
// is abandoned or goes through as the change demands. Read back with
// python3-dbfread.
#include "data/record_guard.h"

#include "core/cp949.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace gw;

namespace {

// A save may write only if its record is still as the edit's snapshot found it. These tests work
// with two handles on one table: `other` changes a record between the snapshot and the save made
// through `mine`. save() runs the check inside editRecord, so an exception from it abandons the
// edit before NAME is set, and the exception is turned into an Outcome. names() then reads the
// file independently to confirm whether the write took place.
enum class Outcome { Written, Changed, Deleted, Rekeyed, Replaced };

struct RecordGuard : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    gwdb::Table mine;
    gwdb::Table other;

    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("GUARD.DBF"));
        gwdb::Table::create(path, {{QStringLiteral("KEY"), 'C', 10}, {QStringLiteral("NAME"), 'C', 10},
                                   {QStringLiteral("POINTS"), 'N', 5}, {QStringLiteral("NOTE"), 'M', 10}});
        mine.open(path);
        other.open(path);
        // The second record gives the test a wrong target, for a save that goes to a record its
        // snapshot was not taken from.
        for (const char *key : {"1", "2"}) {
            const quint32 recno = mine.appendRecord([&] {
                mine.setText(mine.fieldIndexOrThrow(u"KEY"), key);
                mine.setText(mine.fieldIndexOrThrow(u"NAME"), "old");
                mine.setMemo(mine.fieldIndexOrThrow(u"NOTE"), "aaaa");
            });
            // The new record is still locked after appendRecord; it has to be released before
            // `other` can edit it.
            mine.unlock(recno);
        }
    }
    void set(gwdb::Table &t, const char *field, const QByteArray &value)
    {
        t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), value);
    }
    // The save of an edit that began with `snapshot`: NAME := "mine".
    Outcome save(quint32 recno, const RecordSnapshot &snapshot)
    {
        try {
            mine.editRecord(recno, [&] {
                // The check must come before the first set(), or it would compare the save's own
                // new value with the snapshot. Inside the edit the record is locked, so nobody can
                // change it between check and write.
                CheckRecordUnchanged(mine, snapshot, mine.fieldIndexOrThrow(u"KEY"));
                set(mine, "NAME", "mine");
            });
        } catch (const RecordGoneElsewhere &gone) {
            // The message says what happened, and that the entry stays unsaved.
            EXPECT_TRUE(gone.message().startsWith(RecordGoneElsewhere::happened(gone.reason())));
            EXPECT_TRUE(gone.message().endsWith(QStringLiteral("입력한 내용은 저장할 수 없습니다.")));
            switch (gone.reason()) {
            case GoneReason::Deleted:
                return Outcome::Deleted;
            case GoneReason::Rekeyed:
                return Outcome::Rekeyed;
            case GoneReason::Replaced:
                return Outcome::Replaced;
            default:
                // DeletedOrRekeyed and Closed are not expected from this check. The failure is
                // recorded here; the value returned after it only completes the function.
                ADD_FAILURE() << gone.what();
                return Outcome::Written;
            }
        } catch (const RecordChangedElsewhere &) {
            return Outcome::Changed;
        }
        return Outcome::Written;
    }
    QStringList names()
    {
        const QJsonObject o = testsupport::readDbf(path, true);
        EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << o.value(QStringLiteral("error")).toString().toStdString();
        QStringList out;
        // Deleted rows are listed too, so that a save written into a record deleted meanwhile
        // would show up as well.
        for (const char *part : {"records", "deleted"})
            for (const QJsonValue &row : o.value(QLatin1String(part)).toArray())
                out << row.toObject().value(QStringLiteral("KEY")).toString() + QLatin1Char('=')
                           + row.toObject().value(QStringLiteral("NAME")).toString();
        return out;
    }
};

} // namespace

TEST_F(RecordGuard, WhatAnotherHandleDidDecidesWhetherTheSaveWrites)
{
    struct Case {
        const char *what;
        // Runs inside an edit by `other`, between snapshot and save. Empty means that nobody else
        // touches the record.
        std::function<void(RecordGuard &)> meanwhile;
        quint32 savedRecno;
        Outcome outcome;
    };
    const Case cases[] = {
        {"nothing", {}, 1, Outcome::Written},
        {"another field", [](RecordGuard &g) { g.set(g.other, "NAME", "theirs"); }, 1, Outcome::Changed},
        // A memo text of the same length goes into new blocks: the record
        // points elsewhere.
        {"only the memo's text",
         [](RecordGuard &g) { g.other.setMemo(g.other.fieldIndexOrThrow(u"NOTE"), "bbbb"); }, 1, Outcome::Changed},
        {"the key", [](RecordGuard &g) { g.set(g.other, "KEY", "9"); }, 1, Outcome::Rekeyed},
        {"deleted", [](RecordGuard &g) { g.other.markDeleted(); }, 1, Outcome::Deleted},
        {"nothing, but the save goes to another record", {}, 2, Outcome::Replaced},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one table, so record 1 gets back its key and name and loses any deletion
        // mark. The memo may keep an earlier case's text, because the snapshot is taken only after
        // this.
        mine.editRecord(1, [&] {
            set(mine, "KEY", "1");
            set(mine, "NAME", "old");
            mine.recall();
        });
        const RecordSnapshot snapshot = TakeRecordSnapshot(mine, 1);
        ASSERT_TRUE(snapshot.isSet());
        // Calling an empty std::function would throw, so cases without a change skip the edit.
        if (c.meanwhile)
            other.editRecord(1, [&] { c.meanwhile(*this); });
        EXPECT_EQ(save(c.savedRecno, snapshot), c.outcome);
        const QStringList stored = names();
        // Checks both directions: the new name is in the file after Written, and absent after
        // every other outcome.
        EXPECT_EQ(stored.contains(QStringLiteral("1=mine")), c.outcome == Outcome::Written) << stored.join(' ').toStdString();
        EXPECT_FALSE(stored.contains(QStringLiteral("2=mine"))) << stored.join(' ').toStdString();
    }
}

TEST_F(RecordGuard, OwnWritesDuringTheEditAreKeptAndOthersStillSeen)
{
    RecordSnapshot snapshot = TakeRecordSnapshot(mine, 1);
    auto ownPoint = [&] {
        // Both images are taken under the same lock, so they differ by nothing but this handle's
        // own change.
        QByteArray before, after;
        mine.editRecord(1, [&] {
            before = mine.record();
            mine.setInteger(mine.fieldIndexOrThrow(u"POINTS"), mine.integer(mine.fieldIndexOrThrow(u"POINTS")) + 1);
            after = mine.record();
        });
        // Carries the difference between the two images into the snapshot. Without it the next
        // check would take the added point for another's change.
        KeepOwnChange(snapshot, before, after);
    };
    ownPoint();
    EXPECT_EQ(save(1, snapshot), Outcome::Written);

    // The save above changed NAME, so the old snapshot no longer fits the record.
    snapshot = TakeRecordSnapshot(mine, 1);
    other.editRecord(1, [&] { set(other, "NAME", "theirs"); });
    // `before` already holds "theirs" here. Only the step from `before` to `after` may enter the
    // snapshot; copying the whole `after` image would hide the other's change, and the save would
    // overwrite it.
    ownPoint();
    EXPECT_EQ(save(1, snapshot), Outcome::Changed);
    EXPECT_TRUE(names().contains(QStringLiteral("1=theirs")));
}

// A record number past the end of the file: the table was made anew. Each
// way a record can be gone has a message of its own.
TEST_F(RecordGuard, ARecordPastTheEndIsOneOfATableMadeAnewAndEachReasonSaysItsOwn)
{
    RecordSnapshot snapshot = TakeRecordSnapshot(mine, 2);
    // The table has two records, so number 9 lies past its end.
    snapshot.recno = 9;
    try {
        CheckStoredRecordUnchanged(mine, snapshot, -1);
        // Reached only if the check does not throw, which must count as a failure.
        ADD_FAILURE() << "passed";
    } catch (const RecordGoneElsewhere &gone) {
        EXPECT_EQ(gone.reason(), GoneReason::Replaced);
    }
    QStringList texts;
    for (const GoneReason r : {GoneReason::DeletedOrRekeyed, GoneReason::Deleted, GoneReason::Rekeyed,
                               GoneReason::Replaced, GoneReason::Closed})
        texts << RecordGoneElsewhere::happened(r);
    texts.removeDuplicates();
    // Five reasons went in, so five texts left after removing duplicates means that no two share a
    // wording.
    EXPECT_EQ(texts.size(), 5);
    // None of the texts may speak of a retry.
    EXPECT_FALSE(texts.join(QString()).contains(QStringLiteral("재시도")));
}
