// The SQL bridge answers WHERE terms and ORDER BY through the tags, and its
// answers are those of the full scan: every query runs with the table's
// index and again with the index gone (the bridge then walks and SQLite
// checks every term itself).

#include "tests/engine/cursor_test_support.h"

#include "engine/index.h"
#include "engine/sql.h"
#include "engine/table.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace cursortest;
using gwdb::CompoundIndex;
using gwdb::SqlConnection;
using gwdb::Table;

namespace {

struct Query {
    const char *sql;
    QVariantList params;
    bool usesTag;   // the plan names a tag
};

QList<QVariantList> rowsOf(SqlConnection &sql, const Query &q)
{
    return sql.query(QString::fromUtf8(q.sql), q.params).rows;
}

QString planOf(SqlConnection &sql, const Query &q)
{
    QString plan;
    for (const QVariantList &row : sql.query(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(q.sql),
                                             q.params).rows)
        plan += QString::fromUtf8(row.value(3).toByteArray()) + QLatin1Char('\n');
    return plan;
}

class SqlTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = makeIndexedTable(dir, "GWM",
                                {{"GWM05", "GWM05", "", false},
                                 {"GWM01", "GWM01+GWM05", "!Deleted()", false},
                                 {"CID12", "CID12", "!EMPTY(CID12)", false},
                                 {"GWT40", "GWT40", "", true}});
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SqlTags, AnswersEqualTheFullScan)
{
    const QByteArray hong = k("홍길동");
    const QList<Query> queries = {
        {"SELECT GWM05 FROM GWM WHERE CID12 = ?", {QByteArray("0101234567")}, true},
        {"SELECT GWM05 FROM GWM WHERE CID12 = ?", {QByteArray("0101111111")}, true},   // deleted
        {"SELECT GWM05 FROM GWM WHERE CID12 = ?", {QByteArray("")}, true},            // blank keys are not in the tag
        {"SELECT GWM05 FROM GWM WHERE CID12 = ?", {QVariant()}, true},
        {"SELECT GWM05 FROM GWM WHERE CID12 >= ? AND CID12 < ?", {QByteArray("0101"), QByteArray("02")}, true},
        {"SELECT GWM05 FROM GWM WHERE CID12 < ?", {QByteArray("0105")}, true},
        {"SELECT GWM05 FROM GWM WHERE CID12 > ?", {QByteArray("0101234567")}, true},
        {"SELECT GWM05 FROM GWM WHERE GWM01 = ?", {hong}, true},
        {"SELECT GWM05 FROM GWM WHERE GWM01 = ?", {hong + hong + hong}, true},         // longer than the field
        {"SELECT GWM05 FROM GWM WHERE GWM01 < ?", {hong + hong + hong}, true},
        {"SELECT GWM05 FROM GWM WHERE GWM01 BETWEEN ? AND ?", {k("나"), k("홍길동")}, true},
        {"SELECT GWM05 FROM GWM WHERE GWM01 LIKE ?", {k("홍길%")}, true},
        {"SELECT GWM05 FROM GWM WHERE GWM01 LIKE ?", {QByteArray("ab%")}, true},       // ASCII folds
        {"SELECT GWM05 FROM GWM WHERE GWM01 GLOB ?", {k("홍*")}, true},
        {"SELECT GWM05 FROM GWM WHERE GWM05 = ?", {qint64(7)}, true},                  // text affinity
        {"SELECT GWM05 FROM GWM WHERE GWM05 = ?", {QByteArray("7")}, true},
        {"SELECT GWM05 FROM GWM WHERE GWT40 >= ?", {qint64(1)}, true},
        {"SELECT GWM05 FROM GWM WHERE GWT40 = ?", {QByteArray("2")}, true},           // numeric affinity
        {"SELECT GWM05 FROM GWM WHERE GWT40 < ?", {1.5}, true},
        {"SELECT GWM05 FROM GWM WHERE GWT40 > ?", {QByteArray("x")}, true},           // text above numbers
        {"SELECT GWM05 FROM GWM WHERE GWM05 = ?", {QByteArray("         7")}, true},
        {"SELECT GWM05 FROM GWM WHERE GWM05 > ? ORDER BY GWM05 DESC", {QByteArray("         3")}, true},
        {"SELECT GWM05, GWM01 FROM GWM ORDER BY GWM01", {}, true},
        // (SQLite scans twelve records rather than look up twice)
        {"SELECT GWM05 FROM GWM WHERE CID12 = ? OR GWM01 = ?", {QByteArray("0101234567"), k("나")}, false},
        {"SELECT GWM05 FROM GWM WHERE GWM01 >= ? AND GWM01 LIKE ?", {k("나"), k("홍%")}, true},
        {"SELECT GWM05, GWM01 FROM GWM WHERE GWT40 >= ? UNION SELECT GWM05, GWM01 FROM GWM "
         "WHERE CID12 = ? ORDER BY 1",
         {qint64(2), QByteArray("0101234567")}, true},
        {"SELECT count(*) FROM GWM WHERE GWM01 >= ? AND GWM01 <= ?", {k("가"), k("홍")}, true},
        // Rows the tag counted, then listed for a column or a row id.
        {"SELECT count(*), min(GWM05) FROM GWM WHERE GWM01 >= ?", {k("나")}, true},
        {"SELECT rowid FROM GWM WHERE CID12 >= ? AND CID12 < ?", {QByteArray("0101"), QByteArray("02")}, true},
        {"SELECT count(*) FROM GWM WHERE CID12 = ?", {QByteArray("0101111111")}, true},   // deleted
    };
    QList<QList<QVariantList>> withTags;
    {
        SqlConnection sql(dir.path());
        for (const Query &q : queries) {
            SCOPED_TRACE(q.sql);
            if (q.usesTag)
                EXPECT_TRUE(planOf(sql, q).contains(QRegularExpression(QStringLiteral("VIRTUAL TABLE INDEX [1-9]"))))
                    << planOf(sql, q).toStdString();
            withTags << rowsOf(sql, q);
        }
    }
    ASSERT_TRUE(QFile::remove(CompoundIndex::pathFor(path)));
    SqlConnection sql(dir.path());
    for (int i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(queries[i].sql);
        EXPECT_FALSE(planOf(sql, queries[i]).contains(QRegularExpression(QStringLiteral("VIRTUAL TABLE INDEX [1-9]"))));
        QList<QVariantList> scanned = rowsOf(sql, queries[i]);
        QList<QVariantList> tagged = withTags[i];
        if (!QByteArray(queries[i].sql).contains("ORDER BY")) {
            std::sort(scanned.begin(), scanned.end(), [](const QVariantList &a, const QVariantList &b) {
                return a.value(0).toByteArray() < b.value(0).toByteArray();
            });
            std::sort(tagged.begin(), tagged.end(), [](const QVariantList &a, const QVariantList &b) {
                return a.value(0).toByteArray() < b.value(0).toByteArray();
            });
        }
        EXPECT_EQ(tagged, scanned);
    }
}

TEST_F(SqlTags, RowsComeFromTheTagAndFollowLaterWrites)
{
    SqlConnection sql(dir.path());
    const QString q = QStringLiteral("SELECT GWM05 FROM GWM WHERE CID12 = ?");
    EXPECT_EQ(sql.query(q, {QByteArray("0109876543")}).rowCount(), 1);

    // A write through the bridge keeps the tag current; the next query sees it.
    sql.execute(QStringLiteral("UPDATE GWM SET CID12 = ? WHERE CID12 = ?"),
                {QByteArray("0109876543"), QByteArray("0311234567")});
    EXPECT_EQ(sql.query(q, {QByteArray("0109876543")}).rowCount(), 2);

    // A write by a table without the index leaves the index behind: the
    // bridge then walks, and still answers right.
    Table unindexed;
    unindexed.open(path);
    unindexed.lockRecord(3);
    unindexed.setText(unindexed.fieldIndex(u"CID12"), "0109876543");
    unindexed.unlock();
    EXPECT_EQ(sql.query(q, {QByteArray("0109876543")}).rowCount(), 3);
}

} // namespace
