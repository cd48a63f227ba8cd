// The selection keys of the list windows: a key held while its list is
// open, never shared by two lists nor kept by a renewal, and let go with
// its list; stamps of lists gone, blank stamps and the own key never count
// as held by another.
#include "data/selection_keys.h"

#include "core/clock.h"
#include "tests/support/test_folders.h"

#include <gtest/gtest.h>

using namespace gw;

TEST(SelectionKeys, HeldWhileOpenNeverSharedAndLetGoWithTheList)
{
    test::TestFolders folders;
    folders.useDataFolder();
    const QDateTime now(QDate(2026, 12, 17), QTime(10, 20, 30));
    setClock([now] { return now; });

    SelectionKeyHold first;
    SelectionKeyHold second;
    EXPECT_EQ(first.takeFresh(), QStringLiteral("6C17102030"));
    EXPECT_EQ(second.takeFresh(), QStringLiteral("6C17102031"));   // the next second nobody holds
    // A renewal never gives back the key it replaces; the old one is let go.
    EXPECT_EQ(first.takeFresh(), QStringLiteral("6C17102032"));

    HeldStamps seen(QStringLiteral("6C17102032"));
    const QList<QPair<QByteArray, bool>> cases = {
        {"6C17102031", true},    // another open list
        {"6C17102032", false},   // the own key
        {"6C17102030", false},   // let go by its renewal
        {"5A01000000", false},   // a list closed long ago
        {"          ", false},
        {"<삭제>    ", false},
    };
    for (const auto &[stamp, held] : cases)
        EXPECT_EQ(seen.heldByOther(stamp), held) << stamp.constData();

    second.release();
    EXPECT_FALSE(HeldStamps(QString()).heldByOther("6C17102031"));
    setClock({});
}
