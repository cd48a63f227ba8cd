// Counted B+tree of the index file: random inserts and removals against an
// ordered model, ranks and prefix probes, the bottom-up builder, and the
// page cache seeing another descriptor's changes.

#include "engine/btree.h"
#include "engine/engine_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace gwdb;

namespace {

using Model = std::set<std::pair<QByteArray, quint32>>;

QString makeFile(const QTemporaryDir &dir, const KeyArena &sorted, int tags = 1)
{
    const QString path = dir.filePath(QStringLiteral("T.NSX"));
    NsxBuilder b(path);
    for (int i = 0; i < tags; ++i) {
        NsxTag t;
        t.name = "TAG" + QByteArray::number(i);
        t.keyExpr = "F";
        b.addTag(t, sorted);
    }
    b.finish(7, 1);
    return path;
}

std::unique_ptr<NsxFile> openFile(const QString &path)
{
    NsxFile::Check c;
    auto f = NsxFile::open(path, c);
    EXPECT_EQ(c, NsxFile::Check::Ok);
    return f;
}

QByteArray randomKey(std::mt19937 &rng, int maxLen)
{
    std::uniform_int_distribution<int> len(0, maxLen);
    std::uniform_int_distribution<int> ch('A', 'F');
    QByteArray k;
    const int n = len(rng);
    for (int i = 0; i < n; ++i)
        k.append(char(ch(rng)));
    return k;
}

void expectSame(NsxFile &f, const Model &model)
{
    NsxTree tree(f, 0);
    QString why;
    ASSERT_TRUE(tree.verify(&why)) << why.toStdString();
    ASSERT_EQ(tree.size(), model.size());
    quint64 r = 0;
    for (const auto &e : model) {
        QByteArray k;
        quint32 recno = 0;
        ASSERT_TRUE(tree.entryAt(r, k, recno));
        ASSERT_EQ(k, e.first);
        ASSERT_EQ(recno, e.second);
        ASSERT_EQ(tree.rank({e.first, e.second, TreeProbe::Lower}), r);
        ASSERT_EQ(tree.rank({e.first, e.second, TreeProbe::Upper}), r + 1);
        ++r;
    }
}

} // namespace

TEST(BtreeTest, RandomInsertRemoveMatchesOrderedModel)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, KeyArena());
    auto f = openFile(path);
    std::mt19937 rng(42);
    Model model;
    std::uniform_int_distribution<quint32> rec(1, 5000);
    // Long keys force splits several levels deep with few entries.
    for (int round = 0; round < 6; ++round) {
        f->beginWrite();
        NsxTree tree(*f, 0);
        for (int i = 0; i < 3000; ++i) {
            QByteArray k = randomKey(rng, 6) + QByteArray(int(rng() % 200), 'x');
            const quint32 r = rec(rng);
            if (model.insert({k, r}).second)
                tree.insert(k, r);
        }
        // Remove about two thirds, some of them missing from the tree.
        for (auto it = model.begin(); it != model.end();) {
            if (rng() % 3 != 0) {
                ASSERT_TRUE(tree.remove(it->first, it->second));
                it = model.erase(it);
            } else {
                ++it;
            }
        }
        EXPECT_FALSE(tree.remove("nothere", 1));
        f->endWrite();
        f->beginRead();
        expectSame(*f, model);
        f->endRead();
    }
    // Emptying the tree entirely leaves a usable single empty leaf.
    f->beginWrite();
    {
        NsxTree tree(*f, 0);
        for (const auto &e : model)
            ASSERT_TRUE(tree.remove(e.first, e.second));
        model.clear();
        tree.insert("A", 1);
        model.insert({"A", 1});
    }
    f->endWrite();
    f->beginRead();
    expectSame(*f, model);
    EXPECT_EQ(f->header().tags[0].height, 1u);
    f->endRead();
}

TEST(BtreeTest, BuilderWritesSortedTreeThatTakesUpdates)
{
    QTemporaryDir dir;
    KeyArena arena;
    Model model;
    std::mt19937 rng(7);
    for (quint32 r = 1; r <= 20000; ++r) {
        const QByteArray k = randomKey(rng, 8);
        arena.add(k, r);
        model.insert({k, r});
    }
    arena.sort();
    const QString path = makeFile(dir, arena, 2);
    auto f = openFile(path);
    f->beginRead();
    EXPECT_GT(f->header().tags[0].height, 1u);
    expectSame(*f, model);
    f->endRead();
    f->beginWrite();
    {
        NsxTree tree(*f, 1);
        for (quint32 r = 20001; r <= 22000; ++r)
            tree.insert("CCC", r);
    }
    f->endWrite();
    f->beginRead();
    NsxTree second(*f, 1);
    QString why;
    EXPECT_TRUE(second.verify(&why)) << why.toStdString();
    EXPECT_EQ(second.size(), 22000u);
    expectSame(*f, model);   // tag 0 untouched
    f->endRead();
}

TEST(BtreeTest, PrefixProbesCountKeysBeginningWithABound)
{
    QTemporaryDir dir;
    KeyArena arena;
    const QList<QByteArray> keys = {"010", "0101", "0102", "011", "02", "1"};
    for (int i = 0; i < keys.size(); ++i)
        arena.add(keys[i], quint32(i + 1));
    arena.sort();
    auto f = openFile(makeFile(dir, arena));
    f->beginRead();
    NsxTree tree(*f, 0);
    struct Case {
        QByteArray bound;
        quint64 lower;   // entries before the first key >= bound
        quint64 upper;   // entries whose key cut to the bound's length <= bound
    };
    const Case cases[] = {
        {"", 0, 6}, {"010", 0, 3}, {"01", 0, 4}, {"0", 0, 5}, {"011", 3, 4}, {"012", 4, 4},
        {"00", 0, 0}, {"2", 6, 6},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tree.rank({c.bound, 0, TreeProbe::Lower}), c.lower) << c.bound.constData();
        EXPECT_EQ(tree.rank({c.bound, 0, TreeProbe::PrefixUpper}), c.upper) << c.bound.constData();
    }
    f->endRead();
}

TEST(BtreeTest, ReaderSeesAnotherDescriptorsUpdateAndDeadWritersMark)
{
    QTemporaryDir dir;
    KeyArena arena;
    arena.add("B", 1);
    const QString path = makeFile(dir, arena);
    auto reader = openFile(path);
    auto writer = openFile(path);
    reader->beginRead();
    EXPECT_EQ(NsxTree(*reader, 0).size(), 1u);
    reader->endRead();

    writer->beginWrite();
    NsxTree(*writer, 0).insert("A", 2);
    writer->endWrite();

    reader->beginRead();
    QByteArray k;
    quint32 r = 0;
    ASSERT_TRUE(NsxTree(*reader, 0).entryAt(0, k, r));
    EXPECT_EQ(k, "A");
    EXPECT_EQ(r, 2u);
    reader->endRead();

    // A writer that stops between setting its mark and finishing (here: its
    // descriptor closed mid-update) leaves the index unusable until rebuilt.
    writer->beginWrite();
    NsxTree(*writer, 0).insert("C", 3);
    writer.reset();
    EXPECT_THROW(reader->beginRead(), EngineError);
}

TEST(BtreeTest, ArenaSortAgreesWithKeyOrder)
{
    // Long shared prefixes, zero bytes and keys that are prefixes of others
    // go past the first eight bytes the sort compares as one number.
    std::mt19937 rng(3);
    KeyArena arena;
    std::vector<std::pair<QByteArray, quint32>> model;
    for (quint32 r = 1; r <= 5000; ++r) {
        QByteArray k = QByteArray("PREFIX__").left(int(rng() % 9));
        const int extra = int(rng() % 20);
        for (int i = 0; i < extra; ++i)
            k.append(char("\0\1AZ\xB0\xFF"[rng() % 6]));
        arena.add(k, r);
        model.emplace_back(k, r);
    }
    arena.sort();
    std::sort(model.begin(), model.end(), [](const auto &a, const auto &b) {
        const int c = compareKeys(a.first, b.first);
        return c < 0 || (c == 0 && a.second < b.second);
    });
    ASSERT_EQ(arena.items.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(arena.key(arena.items[i]).toByteArray(), model[i].first) << i;
        ASSERT_EQ(arena.items[i].recno, model[i].second) << i;
    }
}

TEST(BtreeTest, EntriesRemovedAndInsertedAgainStayFindable)
{
    // Separators keep the value of an entry that was removed; the same entry
    // inserted again lands on the other side of them. Removal must still find
    // it, however often that happens.
    QTemporaryDir dir;
    auto f = openFile(makeFile(dir, KeyArena()));
    std::mt19937 rng(11);
    std::vector<std::pair<QByteArray, quint32>> all;
    for (quint32 r = 1; r <= 4000; ++r)
        all.emplace_back(QByteArray(int(rng() % 120) + 1, char('A' + rng() % 3)), r);
    f->beginWrite();
    {
        NsxTree tree(*f, 0);
        for (const auto &e : all)
            tree.insert(e.first, e.second);
        for (int round = 0; round < 8; ++round) {
            std::shuffle(all.begin(), all.end(), rng);
            for (size_t i = 0; i < all.size() / 2; ++i)
                ASSERT_TRUE(tree.remove(all[i].first, all[i].second)) << round;
            std::shuffle(all.begin(), all.begin() + all.size() / 2, rng);
            for (size_t i = 0; i < all.size() / 2; ++i)
                tree.insert(all[i].first, all[i].second);
        }
        QString why;
        ASSERT_TRUE(tree.verify(&why)) << why.toStdString();
        for (const auto &e : all)
            ASSERT_TRUE(tree.remove(e.first, e.second));
        EXPECT_EQ(tree.size(), 0u);
    }
    f->endWrite();
}
