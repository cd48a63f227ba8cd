// SQL over engine tables through the SQLite bridge, on fixture tables with
// bound parameters only.

#include "tests/engine/cursor_test_support.h"

#include "engine/cursor.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/index.h"
#include "engine/sql.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QDate>
#include <QJsonObject>

using namespace cursortest;
using gwdb::SqlConnection;
using gwdb::Table;

namespace {

// Each row gives four texts in field order and then the duration as decimal text, so r[4] goes
// through toLongLong into the numeric field. A row with fewer than five entries would index past
// its end.
void makeCallLog(const QTemporaryDir &dir, const QString &name, const QList<QList<QByteArray>> &rows)
{
    // The name goes to disk in the case given, which lets the fixture create a lower-case file and
    // query it as CIDLOG1.
    const QString path = QDir(dir.path()).filePath(name);
    Table::create(path, {{"DATE", 'C', 10, 0}, {"TIME", 'C', 8, 0}, {"TEL", 'C', 14, 0},
                         {"CODE", 'C', 10, 0}, {"DURATION", 'N', 5, 0}});
    Table t;
    t.open(path);
    for (const auto &r : rows) {
        t.appendBlank();
        for (int i = 0; i < 4; ++i)
            t.setText(i, r[i]);
        // The values are set straight after appendBlank with no lockRecord call. The record is
        // posted first and unlocked after, once for each row, so no lock is carried into the next
        // append.
        t.setInteger(4, r[4].toLongLong());
        t.post();
        t.unlock();
    }
    t.close();
}

// GoogleTest builds a new fixture object for each test, so each one starts from newly written
// tables in its own directory and a delete or insert in one test cannot change the counts another
// expects.
class SqlBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        gwmPath = makeTable(dir, "GWM", tenRows());
        makeCallLog(dir, "CIDLOG.DBF", {
            {"2024.03.02", "10:00:00", "0101234567", "", "30"},
            {"2024.03.05", "11:00:00", "0209999999", "         1", "10"},
            {"2024.04.01", "09:00:00", "0107777777", "", "5"},
        });
        makeCallLog(dir, "cidlog1.dbf", {   // found whatever the case of its name
            {"2024.01.10", "08:00:00", "0101234567", "", "20"},
            {"2024.03.02", "10:00:00", "0101234567", "", "30"},   // same row as in CIDLOG
            {"2024.02.11", "12:00:00", "0300000000", "         1", "7"},
        });
    }

    // Collects one column as raw bytes in result order, so a test can compare values and sorting
    // in one step. The index c must lie within each row.
    static QList<QByteArray> column(const gwdb::SqlResult &r, int c)
    {
        QList<QByteArray> out;
        for (const auto &row : r.rows)
            out << row[c].toByteArray();
        return out;
    }

    // The directory is removed with its files when the fixture is destroyed, so connections and
    // tables opened on it must be local to the test body.
    QTemporaryDir dir;
    QString gwmPath;
};

TEST_F(SqlBridge, UnionOfTwoTablesWithOneOrderBy)
{
    SqlConnection sql(dir.path());
    // The four values bind to the question marks from left to right. CIDLOG1 gives three rows (two
    // by TEL, one by CODE) and CIDLOG gives two. UNION drops the one they share, 3 + 2 - 1 = 4.
    const auto r = sql.query(
        "select * from CIDLOG1 where TEL = ? or CODE = ? "
        "union select * from CIDLOG where TEL = ? or CODE = ? order by 1",
        {QByteArray("0101234567"), QByteArray("         1"), QByteArray("0101234567"),
         QByteArray("         1")});
    // The row in both tables is listed once; ordered by DATE.
    EXPECT_EQ(column(r, 0), (QList<QByteArray>{"2024.01.10", "2024.02.11", "2024.03.02", "2024.03.05"}));
    EXPECT_EQ(r.columns.first(), "DATE");
    // Row 1 is the one of 2024.02.11. Asking for "code" where the table says CODE also shows that
    // value() finds a column whatever the case of its name.
    EXPECT_EQ(r.value(1, "code").toByteArray(), "         1");   // leading blanks kept
    // The same statement with ORDER BY before UNION is refused by SQLite.
    EXPECT_THROW(sql.query("select * from CIDLOG1 order by 1 union select * from CIDLOG"),
                 gwdb::EngineError);
}

TEST_F(SqlBridge, BracketedNamesSumsAndGroups)
{
    SqlConnection sql(dir.path());
    // Square brackets are a quoting form SQLite accepts for names. They must not show up in the
    // result's column names, which is checked below.
    const auto dates = sql.query("select [DATE],[TIME] FROM CIDLOG1 where TEL = ? or TEL = ?",
                                 {QByteArray("0101234567"), QByteArray("0300000000")});
    EXPECT_EQ(dates.rowCount(), 3);
    EXPECT_EQ(dates.columns, (QList<QByteArray>{"DATE", "TIME"}));

    // The bound "2024.03" is a prefix of the March dates, and a longer text sorts after its own
    // prefix, so all of March is included. The totals are 30 + 10 = 40 for March and 5 for April.
    const auto sums = sql.query(
        "select substr([DATE],1,7) as MONTH, sum(DURATION) as TOTAL, count(*) from CIDLOG "
        "where [DATE] >= ? group by substr([DATE],1,7) order by MONTH",
        {QByteArray("2024.03")});
    ASSERT_EQ(sums.rowCount(), 2);
    EXPECT_EQ(sums.value(0, "MONTH").toByteArray(), "2024.03");
    EXPECT_EQ(sums.value(0, "TOTAL").toLongLong(), 40);
    EXPECT_EQ(sums.value(1, "TOTAL").toLongLong(), 5);
}

TEST_F(SqlBridge, TextColumnsTrimmedBlankIsEmptyAndPaddingIgnored)
{
    SqlConnection sql(dir.path());
    // Deleted records do not exist for SQL.
    EXPECT_EQ(sql.query("select count(*) from GWM").rows[0][0].toLongLong(), 8);
    // A blank field is '' (not NULL).
    EXPECT_EQ(sql.query("select count(*) from GWM where CID12 = ?", {QByteArray("")}).rows[0][0].toLongLong(), 1);
    // Together with the count of 1 above, this fixes the rule for callers: a blank field is found
    // by comparing with an empty text, and IS NULL finds none.
    EXPECT_EQ(sql.query("select count(*) from GWM where CID12 is null").rows[0][0].toLongLong(), 0);
    // Right-trimmed values; a padded and an unpadded parameter both match.
    for (const QByteArray &name : {k("홍길동"), k("홍길동") + "    "}) {
        // The second pass binds the same name with four blanks behind it and must give the same
        // two records, so the comparison has to ignore trailing blanks on the parameter as well.
        const auto r = sql.query("select GWM01, GWM05, GWM80, GWM88 from GWM where GWM01 = ? order by GWM05",
                                 {name});
        ASSERT_EQ(r.rowCount(), 2);
        EXPECT_EQ(r.rows[0][0].toByteArray(), k("홍길동"));
        // Trimming is on the right side only. The code keeps its nine leading blanks, and a query
        // for a bare "1" is a different text.
        EXPECT_EQ(r.rows[0][1].toByteArray(), "         1");
        // A false logical field arrives as the integer 0, and the memo in the next column arrives
        // as its text, not as a block pointer.
        EXPECT_EQ(r.rows[0][2].toLongLong(), 0);
        EXPECT_EQ(r.rows[0][3].toByteArray(), k("서울 강남구 단골"));
    }
    // Hostile parameter text is only data.
    EXPECT_EQ(sql.query("select count(*) from GWM where GWM01 = ?", {QByteArray("x' or '1'='1")})
                  .rows[0][0].toLongLong(), 0);
}

TEST_F(SqlBridge, KoreanNamesInCp949Order)
{
    SqlConnection sql(dir.path());
    // In descending order "ABC" comes last, because ASCII bytes lie below 0x80 while the lead byte
    // of a Korean character in CP949 is 0x81 or higher.
    const auto r = sql.query("select GWM01 from GWM where GWM01 <> ? order by GWM01 desc", {QByteArray("")});
    const QList<QByteArray> expected = {k("홍길순"), k("홍길동"), k("홍길동"), k("이영희"),
                                        k("나나나"), k("김철수"), k("가나다"), "ABC"};
    EXPECT_EQ(column(r, 0), expected);
    // min/max use the same collation.
    EXPECT_EQ(sql.query("select max(GWM01) from GWM").rows[0][0].toByteArray(), k("홍길순"));
}

TEST_F(SqlBridge, CharacterFunctionsWorkOnWholeCharacters)
{
    // 갂 is 81 41 in CP949: its second byte is the letter 'A'.
    ASSERT_EQ(k("갂"), QByteArray("\x81\x41"));
    SqlConnection sql(dir.path());
    ASSERT_EQ(sql.execute("insert into GWM (GWM01, GWM05) values (?, ?)", {k("갂"), QByteArray("        11")}), 1);
    // A byte-wise LIKE would find the 'A' inside the new record's two-byte name. Only "ABC" may
    // match, and instr below must count one record for the same reason.
    const auto like = sql.query("select GWM01 from GWM where GWM01 like ? order by GWM01", {QByteArray("%A%")});
    EXPECT_EQ(column(like, 0), (QList<QByteArray>{"ABC"}));
    EXPECT_EQ(sql.query("select count(*) from GWM where instr(GWM01, ?) > 0", {QByteArray("A")})
                  .rows[0][0].toLongLong(), 1);
    // Prefix LIKE on Korean names, with a QString parameter.
    const auto prefix = sql.query("select GWM05 from GWM where GWM01 like ? order by GWM05",
                                  {QString::fromUtf8("홍길%")});
    // The pattern was given as a QString, so it has to reach the comparison in the table's code
    // page to match these three names.
    EXPECT_EQ(column(prefix, 0), (QList<QByteArray>{"         1", "         7", "        10"}));
    // Length and position count characters: the name has three, which take six bytes in CP949. A
    // byte-wise substr(…, 2, 1) would return half a character.
    EXPECT_EQ(sql.query("select length(GWM01), substr(GWM01, 2, 1) from GWM where GWM05 = ?",
                        {QByteArray("         3")}).rows[0],
              (QVariantList{qint64(3), QVariant(k("영"))}));
    // 갂 (8141) sorts before 가 (B0A1) in CP949 byte order, unlike in Unicode.
    const auto ordered = sql.query("select GWM01 from GWM where GWM01 > ? order by GWM01 limit 2",
                                   {QByteArray("Z")});
    EXPECT_EQ(column(ordered, 0), (QList<QByteArray>{k("갂"), k("가나다")}));
}

TEST_F(SqlBridge, WritesGoThroughTheEngineAndItsIndex)
{
    // The table has an index; SQL writes keep its keys current.
    const QString nsx = gwdb::CompoundIndex::pathFor(gwmPath);
    {
        // The inner block closes the exclusively opened table before the bridge needs the same
        // file. The index is built here so that the later writes have keys to maintain.
        Table t;
        t.open(gwmPath, gwdb::OpenMode::Exclusive);
        gwdb::CompoundIndex::build(t, nsx, {{"GWM05", "GWM05", "", false}});
    }
    SqlConnection sql(dir.path());
    EXPECT_EQ(sql.execute("delete from GWM where GWM01 = ?", {k("홍길동")}), 2);
    EXPECT_EQ(sql.execute("insert into GWM (GWM01, GWM05, GWT40, GWM80, GWM88) values (?, ?, ?, ?, ?)",
                          {k("신규"), QByteArray("        11"), 2, true, k("메모 내용")}),
              1);
    // The update changes the key itself, so the entry for code 2 must leave the index and one for
    // 12 must appear. GWT40 is computed from its old value, 1 + 1 = 2.
    EXPECT_EQ(sql.execute("update GWM set GWM05 = ?, GWT40 = GWT40 + 1 where GWM05 = ?",
                          {QByteArray("        12"), QByteArray("         2")}),
              1);

    // An independent reader sees the engine's writes.
    const QJsonObject dbf = testsupport::readDbf(gwmPath, true);
    ASSERT_TRUE(dbf.value("ok").toBool()) << dbf.value("error").toString().toStdString();
    // Eight live records, less two deleted, plus one inserted make seven. Deleting marks a record
    // and keeps it in the file, so the deleted ones grow from two to four.
    EXPECT_EQ(dbf.value("records").toArray().size(), 7);
    EXPECT_EQ(dbf.value("deleted").toArray().size(), 4);   // 4 and 8, 1 and 10 now

    Table t;
    t.open(gwmPath);
    auto index = gwdb::CompoundIndex::open(t, nsx);
    gwdb::Cursor c(t, index.get());
    c.setOrder(1);
    QList<QByteArray> codes;
    for (bool ok = c.first(); ok; ok = c.next())
        codes << c.paddedText("GWM05").trimmed();
    // The keys are right-justified in ten characters, so text order equals number order and 11
    // follows 9. The trim happens after the walk; sorting the trimmed texts would put "11" before
    // "3".
    EXPECT_EQ(codes, (QList<QByteArray>{"3", "5", "6", "7", "9", "11", "12"}));
    ASSERT_TRUE(c.seek(QByteArray("        11")));
    EXPECT_EQ(c.text("GWM01"), k("신규"));
    EXPECT_EQ(c.integer("GWT40"), 2);
    EXPECT_TRUE(c.logical("GWM80"));
    EXPECT_EQ(c.memo("GWM88"), k("메모 내용"));
    ASSERT_TRUE(c.seek(QByteArray("        12")));
    EXPECT_EQ(c.integer("GWT40"), 2);   // 1 + 1
    EXPECT_EQ(c.text("GWM01"), k("김철수"));
}

TEST_F(SqlBridge, WriteWaitsForTheRecordLock)
{
    const int saved = gwdb::EngineSettings::lockTimeoutMs();
    // The setting is shared by the whole process, so the old value is saved above and put back at
    // the end. With 200 ms the blocked update fails quickly.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    Table holder;
    holder.open(gwmPath);
    // The holder is a second open of the same file in the same process, so the record lock must
    // also hold between two table objects here, not just between processes.
    holder.lockRecord(2);
    SqlConnection sql(dir.path());
    try {
        sql.execute("update GWM set GWT40 = ? where GWM05 = ?", {5, QByteArray("         2")});
        ADD_FAILURE() << "update of a locked record succeeded";
    } catch (const gwdb::EngineError &e) {
        EXPECT_EQ(e.kind(), gwdb::ErrorKind::QueryError);
    }
    holder.unlock();
    // The same connection is used again after its failed update. The failure must leave nothing
    // locked or half done that would block this second try.
    EXPECT_EQ(sql.execute("update GWM set GWT40 = ? where GWM05 = ?", {5, QByteArray("         2")}), 1);
    gwdb::EngineSettings::setLockTimeoutMs(saved);
}

TEST_F(SqlBridge, RefusesWhatIsNotOneParameterisedStatement)
{
    SqlConnection sql(dir.path());
    // Each refused text must throw an EngineError of kind QueryError with a message. A try block
    // is used because EXPECT_THROW would not let the kind and message be checked.
    auto refuses = [&](const QString &text, const QVariantList &params = {}) {
        try {
            sql.query(text, params);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const gwdb::EngineError &e) {
            EXPECT_EQ(e.kind(), gwdb::ErrorKind::QueryError);
            EXPECT_FALSE(e.message().isEmpty());
        }
    };
    refuses("select * from NOSUCH");
    refuses("selec * from GWM");
    refuses("select * from GWM; delete from GWM");
    refuses("select * from GWM where GWM01 = ?");                       // missing parameter
    refuses("select * from GWM", {QByteArray("x")});                    // extra parameter
    refuses("select * from GWM where GWM01 = ?", {QVariant(QDate(2024, 1, 1))});
    // Eight records are still there, so the delete behind the semicolon above did not run before
    // the text was refused.
    EXPECT_EQ(sql.query("select count(*) from GWM").rows[0][0].toLongLong(), 8);
}

} // namespace
