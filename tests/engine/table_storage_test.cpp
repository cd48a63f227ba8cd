// Tables written by the engine, read back by python3-dbfread; numbers, texts,
// logicals, memo texts; record navigation, pack, zap, copy, the write hook.
#include "core/cp949.h"
#include "engine/engine_settings.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gwdb;

namespace {

// The table stores and returns CP949 bytes, so expected texts and memos pass through here before
// comparison. In that encoding a Hangul syllable takes two bytes, which the width arithmetic in
// these tests relies on.
QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

// NAME is 19 wide on purpose: with two-byte characters an odd width forces a cut inside a
// character unless the engine steps back to 18 bytes. DM asks for width 10 although a logical is
// stored in one byte.
QList<FieldDef> customerFields()
{
    return {{"CODE", 'C', 6, 0}, {"NAME", 'C', 19, 0}, {"AMOUNT", 'N', 12, 0},
            {"RATE", 'N', 5, 1}, {"DM", 'L', 10, 0}, {"DAY", 'C', 10, 0}};
}

// Assembles a little-endian value from four bytes, so at + 3 must lie inside b. The quint8 casts
// matter where char is signed: a byte such as 0x80 would otherwise be sign-extended and spoil the
// higher bytes.
quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8
           | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

// A file that cannot be opened yields an empty array, which the caller's size assertion then
// reports as a failure.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Writes through Table, closes it, then lets an independent reader judge the file, so a mistake
// shared by the engine's own reading and writing code cannot hide.
TEST(TableStorage, WrittenTableReadsBackInDbfread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GWM.DBF");
    Table::create(path, customerFields());
    Table t;
    t.open(path);
    const int code = t.fieldIndex(u"code"), name = t.fieldIndex(u"NAME"),
              amount = t.fieldIndex(u"AMOUNT"), rate = t.fieldIndex(u"RATE"), dm = t.fieldIndex(u"DM");
    ASSERT_EQ(t.field(dm).width, 1);   // logical stored one byte wide
    struct Row { const char *code; const char *name; qint64 amount; double rate; bool dm; };
    // The values sit on edges: 12.25 and -1.25 are exact ties at one decimal. The second name uses
    // syllables that exist only in CP949's extension of the older Korean character set. The third
    // has 14 syllables, 28 bytes for 19 columns, so 9 syllables (18 bytes) and a blank remain.
    const Row rows[] = {{"000001", "홍길동", 1234567, 12.25, true},
                        {"000002", "똠방각하 갂", -5, 0.05, false},
                        {"000003", "가나다라마바사아자차카타파하", 0, -1.25, true}};
    for (const Row &r : rows) {
        t.appendBlank();
        t.setText(code, r.code);
        t.setText(name, k(r.name));
        t.setInteger(amount, r.amount);
        t.setNumber(rate, r.rate);
        t.setLogical(dm, r.dm);
        // Unlocking also writes the pending edits; no separate post() is needed before the next
        // append.
        t.unlock();
    }
    t.go(2);
    t.lockRecord();
    t.markDeleted();
    t.unlock();
    // Deleting only flags the record, so the count stays at 3 until a pack.
    EXPECT_EQ(t.recordCount(), 3u);
    t.close();

    const QJsonObject j = testsupport::readDbf(path);
    ASSERT_TRUE(j["ok"].toBool()) << j["error"].toString().toStdString();
    // A table without memo fields carries this version byte; the memo test below expects 0xE5
    // instead.
    EXPECT_EQ(j["dbversion"].toInt(), 0x03);
    EXPECT_EQ(j["codepage"].toInt(), 0x4E);
    EXPECT_EQ(j["numrecords"].toInt(), 3);
    const QJsonArray fields = j["fields"].toArray();
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[4].toObject()["type"].toString(), "L");
    EXPECT_EQ(fields[4].toObject()["length"].toInt(), 1);
    EXPECT_EQ(fields[3].toObject()["decimal_count"].toInt(), 1);
    const QJsonArray recs = j["records"].toArray();
    // The reader returns live and flagged records in separate lists, so recs[1] is the third row
    // written and the second row appears under "deleted" with its values intact.
    ASSERT_EQ(recs.size(), 2);
    EXPECT_EQ(recs[0].toObject()["NAME"].toString(), QString::fromUtf8("홍길동"));
    EXPECT_EQ(recs[0].toObject()["AMOUNT"].toInt(), 1234567);
    EXPECT_DOUBLE_EQ(recs[0].toObject()["RATE"].toDouble(), 12.3);   // half away from zero
    EXPECT_TRUE(recs[0].toObject()["DM"].toBool());
    EXPECT_EQ(recs[1].toObject()["NAME"].toString(), QString::fromUtf8("가나다라마바사아자"));   // cut on a whole character
    EXPECT_DOUBLE_EQ(recs[1].toObject()["RATE"].toDouble(), -1.3);
    const QJsonArray dels = j["deleted"].toArray();
    ASSERT_EQ(dels.size(), 1);
    EXPECT_EQ(dels[0].toObject()["NAME"].toString(), QString::fromUtf8("똠방각하 갂"));
    EXPECT_EQ(dels[0].toObject()["AMOUNT"].toInt(), -5);
    EXPECT_DOUBLE_EQ(dels[0].toObject()["RATE"].toDouble(), 0.1);
}

// A value is refused when its text, after rounding, needs more columns than the field has; the
// sign and the decimal point each take a column.
TEST(TableStorage, NumbersThatDoNotFitAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("N.DBF");
    Table::create(path, {{"A", 'N', 5, 0}, {"B", 'N', 5, 1}, {"C", 'C', 3, 0}});
    Table t;
    t.open(path);
    t.appendBlank();
    EXPECT_EQ(t.integer(0), 0);   // blank reads 0
    EXPECT_EQ(t.number(1), 0.0);
    // Both limits of a five-column integer are accepted: five digits, or a minus sign and four
    // digits.
    t.setInteger(0, 99999);
    t.setInteger(0, -9999);
    // All five need six columns. 999.96 shows that the check follows the rounding: it becomes
    // 1000.0, while 999.94 further down becomes 999.9 and fits.
    struct Case { int field; double value; } bad[] = {{0, 100000}, {0, -10000}, {1, 1000.0}, {1, 999.96}, {1, -100.0}};
    for (const Case &c : bad) {
        try {
            t.setNumber(c.field, c.value);
            // Reaching this line means no exception came. ADD_FAILURE records that and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const EngineError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::ValueTooLarge);
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_THROW(t.setInteger(0, 123456), EngineError);
    t.setNumber(1, 999.94);
    EXPECT_EQ(t.rawBytes(1).toByteArray(), QByteArray("999.9"));
    t.setNumber(1, 1.15);   // decimal half, not binary 1.1499..
    EXPECT_EQ(t.rawBytes(1).toByteArray(), QByteArray("  1.2"));
    // Rounding to zero drops the sign, so the field holds "0.0" and not "-0.0".
    t.setNumber(1, -0.04);
    EXPECT_EQ(t.rawBytes(1).toByteArray(), QByteArray("  0.0"));
    t.setNumber(0, 2.5);
    EXPECT_EQ(t.integer(0), 3);
    EXPECT_EQ(t.rawBytes(0).toByteArray(), QByteArray("    3"));
    // Text never splits a double-byte character.
    t.setText(2, k("가나"));
    // The two syllables need four bytes and the field has three, so the second is dropped whole
    // and a blank fills its place.
    EXPECT_EQ(t.paddedText(2), k("가") + ' ');
    t.post();
    t.unlock();
}

TEST(TableStorage, DecimalsAreStoredExactlyAsWritten)
{
    // The decimal text of the value, rounded half away from zero at the
    // field's decimals: exact values stay exact at any magnitude.
    struct Case { int width, decimals; double value; const char *stored; };
    // Several values are not what they seem in binary: 2.675 and 1.005 are held slightly below the
    // tie, so rounding the double itself would give 2.67 and 1.00. Widths matter too: -99999.995
    // becomes -100000.00, which exactly fills its 10 columns.
    const Case cases[] = {
        {10, 2, 5000000.0, "5000000.00"},          {11, 2, -5000000.0, "-5000000.00"},
        {13, 2, 1e9, "1000000000.00"},             {14, 2, -1e9, "-1000000000.00"},
        {15, 2, 123456789012.34, "123456789012.34"}, {16, 2, -123456789012.34, "-123456789012.34"},
        {20, 2, 9999999999999.99, "9999999999999.99"}, {20, 2, -9999999999999.99, "-9999999999999.99"},
        {20, 0, 1e18, "1000000000000000000"},      {20, 0, -1e18, "-1000000000000000000"},
        {20, 4, 12345678901.2345, "12345678901.2345"}, {20, 4, -12345678901.2345, "-12345678901.2345"},
        {12, 3, 1234.5675, "1234.568"},            {12, 3, -1234.5675, "-1234.568"},
        {6, 2, 2.675, "2.68"},                     {6, 2, -2.675, "-2.68"},
        {6, 2, 1.005, "1.01"},                     {6, 2, -1.005, "-1.01"},
        {6, 2, 0.125, "0.13"},                     {6, 2, -0.125, "-0.13"},
        {5, 1, 1.15, "1.2"},                       {5, 1, -1.15, "-1.2"},
        {5, 0, 2.5, "3"},                          {5, 0, -2.5, "-3"},
        {5, 0, 0.49, "0"},                         {5, 0, -0.49, "0"},
        {10, 2, 0.1 + 0.2, "0.30"},                {10, 2, 1e-7, "0.00"},
        {10, 2, 99999.994999, "99999.99"},         {10, 2, -99999.995, "-100000.00"},
    };
    // One field per case, named after its index, lets a single record hold the whole list; F5 in
    // the read-back is cases[5].
    QList<FieldDef> fields;
    for (int i = 0; i < int(std::size(cases)); ++i)
        fields.append({QStringLiteral("F%1").arg(i), 'N', cases[i].width, cases[i].decimals});
    QTemporaryDir dir;
    const QString path = dir.filePath("DEC.DBF");
    Table::create(path, fields);
    Table t;
    t.open(path);
    // The callback fills the record buffer before anything is appended, so rawBytes() here shows
    // the formatted text ahead of the write.
    t.appendRecord([&] {
        for (int i = 0; i < int(std::size(cases)); ++i) {
            t.setNumber(i, cases[i].value);
            // Numbers are right-aligned with leading blanks, hence the trim before comparing.
            EXPECT_EQ(t.rawBytes(i).toByteArray().trimmed(), QByteArray(cases[i].stored))
                << "case " << i << " (" << cases[i].value << ")";
        }
    });
    t.close();
    const QJsonObject j = testsupport::readDbf(path);
    ASSERT_TRUE(j["ok"].toBool()) << j["error"].toString().toStdString();
    const QJsonObject rec = j["records"].toArray().at(0).toObject();
    EXPECT_EQ(rec["F0"].toDouble(), 5000000.0);
    EXPECT_EQ(rec["F2"].toDouble(), 1e9);
    EXPECT_EQ(rec["F5"].toDouble(), -123456789012.34);

    // integer() of a decimal text rounds on its digits, never through a
    // widened tolerance or a double that cannot hold them.
    Table::create(path, {{"N", 'N', 20, 2}});
    t.open(path);
    t.appendBlank();
    struct Text { const char *raw; qint64 value; };
    // 9007199254740992 is 2^53, above which a double cannot hold a half. Converting
    // "9007199254740992.50" through a double would lose the .50 and give ...992, whereas rounding
    // on the digits gives ...993.
    const Text texts[] = {{"1000000000.00", 1000000000}, {"-1000000000.00", -1000000000},
                          {"1000000000.50", 1000000001}, {"-1000000000.50", -1000000001},
                          {"2.49", 2}, {"-2.49", -2}, {"9007199254740992.50", 9007199254740993LL},
                          {"-9007199254740992.50", -9007199254740993LL}, {"0.00", 0}, {"-0.50", -1}};
    for (const Text &x : texts) {
        const QByteArray raw(x.raw);
        // setRaw() gets an image of the full field width, so the text is padded on the left:
        // "2.49" receives 16 blanks.
        t.setRaw(0, QByteArray(20 - raw.size(), ' ') + raw);
        EXPECT_EQ(t.integer(0), x.value) << x.raw;
    }
    // The cancel has to come before the unlock, which would otherwise write the last raw text to
    // the record.
    t.cancel();
    t.unlock();
}

// Checks the memo file byte by byte: the record holds a ten-byte pointer, and the text lies in
// 32-byte blocks behind a 512-byte header.
TEST(TableStorage, MemoTextsFollowTheDocumentedLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GWT.DBF");
    Table::create(path, {{"KEY", 'C', 4, 0}, {"NOTE", 'M', 10, 0}});
    ASSERT_TRUE(QFile::exists(dir.filePath("GWT.SMT")));
    // One repetition is 10 bytes, so the text is 200 bytes long and takes 7 blocks.
    const QByteArray longText = k("상담 내용 ").repeated(20);   // several blocks
    {
        Table t;
        t.open(path);
        const int note = t.fieldIndex(u"NOTE");
        t.appendBlank();
        t.setText(0, "0001");
        t.setMemo(note, k("짧은 메모"));
        t.unlock();
        t.appendBlank();
        t.setText(0, "0002");
        t.setMemo(note, longText);
        t.unlock();
        t.appendBlank();
        t.setText(0, "0003");
        // No memo was set here, so the pointer field keeps its ten blanks, checked below as "20"
        // ten times in hex.
        t.unlock();
        // Rewrite a memo: the new text goes to new blocks at the end (the
        // posted record pointed at the old ones until the post).
        t.lockRecord(1);
        t.setMemo(note, k("짧다"));
        t.unlock();
        t.go(1);
        EXPECT_EQ(t.memo(note), k("짧다"));
        t.go(2);
        EXPECT_EQ(t.memo(note), longText);
        t.go(3);
        EXPECT_TRUE(t.memo(note).isEmpty());
    }
    const QJsonObject j = testsupport::readDbf(path, true);
    ASSERT_TRUE(j["ok"].toBool()) << j["error"].toString().toStdString();
    EXPECT_EQ(j["dbversion"].toInt(), 0xE5);
    const QJsonArray recs = j["records"].toArray();
    ASSERT_EQ(recs.size(), 3);
    const QByteArray smt = readAll(dir.filePath("GWT.SMT"));
    // This must hold before le32() reads the header, since that helper expects its bytes to be
    // there.
    ASSERT_GE(smt.size(), 512);
    EXPECT_EQ(smt.mid(8, 7), QByteArray("SIxMemo"));
    const quint32 blockSize = le32(smt, 4);
    EXPECT_EQ(blockSize, 32u);
    // Follows a pointer from record to text: two marker bytes, the length at offset 2, the block
    // number at offset 6. For record 1 that is length 4 and block 24, so the text starts at byte
    // 768. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    auto memoOf = [&](const QJsonObject &r) {
        const QByteArray ptr = QByteArray::fromHex(r["NOTE"].toString().toLatin1());
        EXPECT_EQ(ptr.size(), 10);
        EXPECT_EQ(quint8(ptr[0]), 1);
        EXPECT_EQ(quint8(ptr[1]), 0);
        const quint32 len = le32(ptr, 2), block = le32(ptr, 6);
        // Blocks are counted from the start of the file, so numbers 0 to 15 would fall inside the
        // header.
        EXPECT_GE(block * blockSize, 512u);
        return smt.mid(int(block * blockSize), int(len));
    };
    EXPECT_EQ(recs[0].toObject()["KEY"].toString(), "0001");
    EXPECT_EQ(memoOf(recs[0].toObject()), k("짧다"));
    EXPECT_EQ(memoOf(recs[1].toObject()), longText);
    EXPECT_EQ(recs[2].toObject()["NOTE"].toString(), QString("20").repeated(10));
    // The rewritten short memo lies behind the long one; the header points
    // past the last block in use.
    const QByteArray p0 = QByteArray::fromHex(recs[0].toObject()["NOTE"].toString().toLatin1());
    // The header covers 16 blocks, the first short memo took block 16 and the long one blocks 17
    // to 23, so the rewritten text is at 16 + 1 + 7 = 24.
    EXPECT_EQ(le32(p0, 6), 16u + 1u + quint32(longText.size() + 31) / 32u);
    // The next free block is 25, and 25 * 32 = 800 bytes is the whole file.
    EXPECT_EQ(qint64(le32(smt, 0)) * blockSize, smt.size());
}

TEST(TableStorage, NaturalOrderSkipsDeletedRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("S.DBF");
    Table::create(path, {{"N", 'N', 4, 0}});
    Table t;
    t.open(path);
    // On an empty table first() fails and leaves the table at end of file.
    EXPECT_FALSE(t.first());
    EXPECT_TRUE(t.eof());
    for (int i = 1; i <= 6; ++i) {
        t.appendBlank();
        t.setInteger(0, i);
        t.unlock();
    }
    // The deleted records are the first, one in the middle and the last, so first(), skip() and
    // last() each have to step over one.
    for (quint32 r : {1u, 4u, 6u}) {
        t.lockRecord(r);
        t.markDeleted();
        t.unlock();
    }
    QList<qint64> seen;
    for (bool ok = t.first(); ok; ok = t.skip())
        seen << t.integer(0);
    EXPECT_EQ(seen, (QList<qint64>{2, 3, 5}));
    EXPECT_TRUE(t.eof());
    ASSERT_TRUE(t.last());
    EXPECT_EQ(t.integer(0), 5);
    EXPECT_TRUE(t.skip(-1));
    EXPECT_EQ(t.integer(0), 3);
    EXPECT_TRUE(t.skip(-1));
    // There is no live record before 2. The failed step sets bof() but leaves record 2 current
    // instead of moving to the deleted record 1.
    EXPECT_FALSE(t.skip(-1));
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recno(), 2u);
    EXPECT_EQ(t.recordCount(), 6u);   // header count includes deleted records
    // go() addresses a record by number and reaches deleted ones even while navigation hides them.
    t.go(4);
    EXPECT_TRUE(t.isDeleted());
    // This setting is static and outlives the test, so it is switched back below; otherwise later
    // tests in the same process would navigate with deleted records visible.
    EngineSettings::setDeletedInvisible(false);
    EXPECT_TRUE(t.first());
    EXPECT_EQ(t.recno(), 1u);
    EngineSettings::setDeletedInvisible(true);

    // The chunked scanner sees every record, deleted ones marked, across chunks.
    for (int i = 7; i <= 20; ++i) {
        t.appendBlank();
        t.setInteger(0, i);
        t.unlock();
    }
    QList<qint64> scanned;
    QList<quint32> deleted;
    RecordScanner scan(t, 1, 4);
    while (scan.next()) {
        // Decodes from the scanner's own record image, not from the current record of t. Deleted
        // records are delivered although the setting hides them again by now.
        scanned << fieldcodec::integer(t.field(0), scan.record());
        if (scan.isDeleted())
            deleted << scan.recno();
    }
    EXPECT_EQ(scanned.size(), 20);
    EXPECT_EQ(scanned.last(), 20);
    EXPECT_EQ(deleted, (QList<quint32>{1, 4, 6}));
}

namespace {
// Logs the write hook in call order so tests can count writes and compare images. An image starts
// with the deletion flag byte, followed by the fields; an empty old image marks a newly appended
// record.
struct Recorder : TableObserver {
    struct Call { quint32 recno; QByteArray oldImage, newImage; };
    QList<Call> calls;
    int rewrites = 0;
    void recordWritten(Table &, quint32 recno, const QByteArray &o, const QByteArray &n) override
    {
        calls.append({recno, o, n});
    }
    void tableRewritten(Table &) override { ++rewrites; }
};
} // namespace

TEST(TableStorage, PackZapCopyAndTheWriteHook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P.DBF");
    Table::create(path, {{"K", 'C', 3, 0}, {"M", 'M', 10, 0}});
    Table t;
    // pack() and zap() need exclusive use; the shared table at the end of the test is refused
    // both.
    t.open(path, OpenMode::Exclusive);
    Recorder rec;
    t.addObserver(&rec);
    for (int i = 1; i <= 5; ++i) {
        t.appendBlank();
        t.setText(0, QByteArray::number(i));
        t.setMemo(1, k("메모") + QByteArray::number(i));
        t.post();
    }
    // Two writes per record: appendBlank() puts a blank record on disk, then post() replaces it
    // with the filled one.
    ASSERT_EQ(rec.calls.size(), 10);
    EXPECT_TRUE(rec.calls[0].oldImage.isEmpty());
    EXPECT_EQ(rec.calls[1].oldImage.mid(1, 3), QByteArray("   "));
    EXPECT_EQ(rec.calls[1].newImage.mid(1, 3), QByteArray("1  "));
    const quint32 before = t.changeCounter();
    t.go(2);
    t.markDeleted();
    // The hook has already seen the '*' flag with no post() or unlock() in between, so
    // markDeleted() writes at once.
    EXPECT_EQ(rec.calls.last().newImage.at(0), '*');
    EXPECT_EQ(t.changeCounter(), before + 1);
    t.go(4);
    t.markDeleted();

    // Taken before the pack, so the copy keeps all five records, including the two flagged ones.
    // The missing extension is completed to .DBF.
    t.copyTo(dir.filePath("COPY"));
    t.pack();
    EXPECT_EQ(rec.rewrites, 1);
    EXPECT_EQ(t.recordCount(), 3u);
    QList<QByteArray> keys, memos;
    for (bool ok = t.first(); ok; ok = t.skip()) {
        keys << t.text(0);
        memos << t.memo(1);
    }
    EXPECT_EQ(keys, (QList<QByteArray>{"1", "3", "5"}));
    // The pack must keep each surviving record tied to its own memo: old record 5 is now record 3
    // and still reads its text.
    EXPECT_EQ(memos.last(), k("메모5"));
    const QJsonObject packed = testsupport::readDbf(path, true);
    ASSERT_TRUE(packed["ok"].toBool());
    EXPECT_EQ(packed["numrecords"].toInt(), 3);
    EXPECT_EQ(packed["deleted"].toArray().size(), 0);

    Table copy;
    copy.open(dir.filePath("COPY.DBF"));
    EXPECT_EQ(copy.recordCount(), 5u);
    copy.go(5);
    EXPECT_EQ(copy.memo(1), k("메모5"));
    copy.close();

    t.zap();
    EXPECT_EQ(rec.rewrites, 2);
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_FALSE(t.first());
    t.appendBlank();
    t.setMemo(1, "x");
    t.post();
    t.close();
    // After the zap the memo file starts over: the header plus one block for the one-byte text
    // "x". The earlier memos no longer take up space.
    EXPECT_EQ(QFile(dir.filePath("P.SMT")).size(), 512 + 32);

    Table shared;
    shared.open(path);
    EXPECT_THROW(shared.pack(), EngineError);
    EXPECT_THROW(shared.zap(), EngineError);
}

TEST(TableStorage, CreationRefusesBadFieldLists)
{
    QTemporaryDir dir;
    // In order: no fields, a 12-character name, zero width, two names differing only in case, an
    // unknown type, four decimals that with the point leave no column for a whole digit, and a
    // name outside ASCII.
    const QList<QList<FieldDef>> bad = {
        {},
        {{"TOOLONGNAME1", 'C', 5, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'C', 5, 0}, {"a", 'N', 5, 0}},
        {{"A", 'X', 5, 0}},
        {{"A", 'N', 5, 4}},
        {{"한글", 'C', 5, 0}},
    };
    for (const auto &fields : bad)
        EXPECT_THROW(Table::create(dir.filePath("B.DBF"), fields), EngineError);
    // The refusal comes before any file is made, so a bad list leaves nothing behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("B.DBF")));
    Table::create(dir.filePath("lower"), {{"D", 'D', 8, 0}, {"L", 'L', 1, 0}});
    EXPECT_TRUE(QFile::exists(dir.filePath("lower.DBF")));
}

// Two Table objects share one file to prove that the old image reflects what the record held at
// the moment of writing, even if another object changed it.
TEST(TableStorage, WriteHookGetsTheImageOnDiskAsOldImage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("H.DBF");
    Table::create(path, {{"V", 'N', 4, 0}});
    Table a, b;
    a.open(path);
    b.open(path);
    Recorder rec;
    a.addObserver(&rec);
    a.appendBlank();
    a.setInteger(0, 1);
    a.unlock();
    ASSERT_EQ(rec.calls.size(), 2);
    EXPECT_EQ(rec.calls[1].oldImage, QByteArray(5, ' '));

    a.go(1);           // read without a lock
    b.lockRecord(1);   // another object changes it meanwhile
    b.setInteger(0, 2);
    b.unlock();
    a.setInteger(0, 3);   // posted with an implicit lock
    a.post();
    // The buffer of a was read when the value was 1, but b has since stored 2. The hook must
    // report 2, so the stale buffer cannot serve as the old image.
    EXPECT_EQ(rec.calls.last().oldImage, QByteArray("    2"));
    a.lockRecord();
    a.setInteger(0, 4);
    a.post();
    a.setInteger(0, 5);
    a.post();   // still locked: old image is the one just written
    EXPECT_EQ(rec.calls.last().oldImage, QByteArray("    4"));
    EXPECT_EQ(rec.calls.last().newImage, QByteArray("    5"));
    a.unlock();
    b.go(1);
    EXPECT_EQ(b.integer(0), 5);
    // Six writes: a's blank append and its 1, b's 2, then a's 3, 4 and 5. Reading the counter
    // through b shows it is shared by both objects.
    EXPECT_EQ(b.changeCounter(), 6u);   // one per record write, from either object
}

// Contrasts appendRecord() with appendBlank(): the record reaches the file only once its fill has
// succeeded, so no half-filled record is ever stored.
TEST(TableStorage, AppendRecordWritesTheFilledRecordOnceOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A.DBF");
    Table::create(path, {{"CODE", 'C', 6, 0}, {"V", 'N', 4, 0}, {"NOTE", 'M', 10, 0}});
    Table t;
    t.open(path);
    Recorder rec;
    t.addObserver(&rec);
    t.appendBlank();
    t.setText(0, "first");
    t.unlock();
    // The baseline is taken after the two writes of the ordinary append, so later checks count
    // only what appendRecord() adds.
    const int writes = rec.calls.size();

    // A fill that fails half-way appends nothing and keeps the current record.
    EXPECT_THROW(t.appendRecord([&] {
        t.setText(0, "broken");
        // The unknown name throws after "broken" has already gone into the buffer, so the checks
        // below also prove that the buffer is restored to "first".
        t.setText(t.fieldIndexOrThrow(u"MISSING"), "x");
    }), EngineError);
    EXPECT_EQ(t.refreshRecordCount(), 1u);
    EXPECT_EQ(t.recno(), 1u);
    EXPECT_EQ(t.text(0), QByteArray("first"));
    EXPECT_EQ(rec.calls.size(), writes);

    // A good fill is one write of the whole record, which stays current; its
    // lock is released.
    const quint32 n = t.appendRecord([&] {
        t.setText(0, "second");
        t.setInteger(1, 42);
        t.setMemo(2, k("메모"));
    });
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(t.recno(), 2u);
    EXPECT_FALSE(t.isRecordLocked(2));
    ASSERT_EQ(rec.calls.size(), writes + 1);
    EXPECT_TRUE(rec.calls.last().oldImage.isEmpty());
    // A blank deletion flag, "second" filling all six columns of CODE, then 42 right-aligned in
    // four columns.
    EXPECT_TRUE(rec.calls.last().newImage.startsWith(" second  42"));
    EXPECT_EQ(t.memo(2), k("메모"));
    t.unlock();
    EXPECT_EQ(rec.calls.size(), writes + 1);   // nothing pending
    t.close();

    const QJsonObject j = testsupport::readDbf(path, true);
    ASSERT_TRUE(j.value("ok").toBool()) << j.value("error").toString().toStdString();
    const QJsonArray records = j.value("records").toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].toObject().value("CODE").toString(), "second");
    EXPECT_EQ(records[1].toObject().value("V").toString().trimmed(), "42");
}
