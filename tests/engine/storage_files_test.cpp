// Tables built byte by byte the way other dBASE programs write them, and
// damaged files: each opens or gives a clear engine error, never a crash.
#include "core/cp949.h"
#include "engine/table.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gwdb;

namespace {

// Literals in this source are UTF-8 while the table bytes are CP949, so Korean test data passes
// through here before it is measured or stored. Most lengths below depend on it: two bytes for a
// Korean character.
QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

// Writes the low byte first, in place, so the buffer must already reach at + 3. The value 1000
// (0x3E8) becomes E8 03 00 00.
void putLe32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void putLe16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// One field as the header describes it. Width and decimals are each stored in a single byte, so a
// width above 255 would not survive.
struct Desc { const char *name; char type; int width; int decimals; };

// A dBASE III+ file as another program writes it: version, date, count,
// lengths, descriptors, 0x0D, records, 0x1A.
QByteArray buildDbf(quint8 version, const QList<Desc> &fields, const QList<QByteArray> &records,
                    quint8 codePage = 0x00)
{
    // The header is 32 bytes, plus 32 for each field, plus the terminator byte. Two fields give
    // 97, and the first record starts at that offset.
    const int hlen = 32 + 32 * int(fields.size()) + 1;
    // The count starts at 1 for the deletion flag that opens each record, a blank or '*'. Fields
    // of 8 and 5 give a record of 14 bytes.
    int rlen = 1;
    for (const Desc &f : fields)
        rlen += f.width;
    QByteArray b(hlen, '\0');
    b[0] = char(version);
    b[1] = 99;
    b[2] = 12;
    b[3] = 31;
    putLe32(b, 4, quint32(records.size()));
    putLe16(b, 8, quint16(hlen));
    putLe16(b, 10, quint16(rlen));
    b[29] = char(codePage);
    int pos = 32;
    for (const Desc &f : fields) {
        // The buffer is zero-filled, so a short name is followed by zeros up to the type byte at
        // offset 11. Names must therefore stay below 11 characters.
        const QByteArray n(f.name);
        for (int i = 0; i < n.size(); ++i)
            b[pos + i] = n[i];
        b[pos + 11] = f.type;
        b[pos + 16] = char(f.width);
        b[pos + 17] = char(f.decimals);
        pos += 32;
    }
    b[pos] = 0x0D;
    for (const QByteArray &r : records) {
        // Catches a miscounted test record, which would shift all records after it. It is EXPECT
        // because GoogleTest's ASSERT macros need a function returning void.
        EXPECT_EQ(r.size(), rlen);
        b += r;
    }
    b += char(0x1A);
    return b;
}

// Truncating matters because some tests write the same name again with shorter contents. The file
// is flushed and closed when f goes out of scope, so the caller can open it at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Builds the ten bytes of a memo field: the length of the text at offset 2 and its block number at
// offset 6, both little-endian. The block number counts from the start of the memo file.
QByteArray memoField(quint32 length, quint32 block)
{
    QByteArray m(10, '\0');
    m[0] = 1;
    putLe32(m, 2, length);
    putLe32(m, 6, block);
    return m;
}

// Lays out a memo file: a 512-byte header with the next free block at 0 and the block size at 4,
// then each text at block × blockSize. With 64-byte blocks, block 8 is the first behind the
// header.
QByteArray smtFile(int blockSize, const QList<QPair<quint32, QByteArray>> &blocks, quint32 nextFree)
{
    QByteArray s(512, '\0');
    putLe32(s, 0, nextFree);
    putLe16(s, 4, quint16(blockSize));
    s.replace(8, 7, "SIxMemo");
    // an older engine's free-block list in the header: ignored
    putLe32(s, 32, 3);
    putLe32(s, 36, 5);
    for (const auto &[block, text] : blocks) {
        const int at = int(block) * blockSize;
        if (s.size() < at)
            s.append(QByteArray(at - s.size(), '\0'));
        QByteArray padded = text;
        // Pads the text to whole blocks. Five bytes in a block of 32 get 27 zeros, and the outer
        // remainder keeps a text that fills its blocks exactly from getting one more.
        padded.append(QByteArray((blockSize - text.size() % blockSize) % blockSize, '\0'));
        s.replace(at, padded.size(), padded);
    }
    return s;
}

// Opening must fail with exactly this kind and with a message. An exception of another type is not
// caught here and fails the calling test.
void expectError(const QString &path, ErrorKind kind)
{
    Table t;
    try {
        t.open(path);
        FAIL() << "opened " << path.toStdString();
    } catch (const EngineError &e) {
        EXPECT_EQ(e.kind(), kind) << e.message().toStdString();
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace

TEST(StorageFiles, ForeignTableAndMemoOpen)
{
    QTemporaryDir dir;
    // Logical declared 10 wide by an older creator; memo pointers in 64-byte blocks.
    const QList<Desc> fields = {{"NAME", 'C', 8, 0}, {"AMT", 'N', 7, 1}, {"OK", 'L', 10, 0},
                                {"NOTE", 'M', 10, 0}};
    // The second text is 7 × 15 = 105 bytes and so takes two 64-byte blocks, 9 and 10. That is why
    // the next free block given below is 9 + 2.
    const QByteArray text1 = k("첫번째 메모입니다"), text2 = k("두번째 ") .repeated(15);
    QList<QByteArray> recs;
    recs << " " + k("김철수") + "  " + "  123.5" + "T         " + memoField(quint32(text1.size()), 8);
    recs << "*" + QByteArray("DELETED ") + "       " + "F         " + QByteArray(10, ' ');
    // This record has a blank number, a blank logical and a memo field of ten zero bytes, while
    // the deleted one above has a memo field of blanks.
    recs << " " + QByteArray("EMPTY   ") + "       " + "          " + QByteArray(10, '\0');
    recs << " " + QByteArray("LONG    ") + "  -12.0" + "y         " + memoField(quint32(text2.size()), 9);
    writeFile(dir.filePath("old.dbf"), buildDbf(0xE5, fields, recs));
    writeFile(dir.filePath("OLD.SMT"), smtFile(64, {{8, text1}, {9, text2}}, 9 + 2));

    Table t;
    t.open(dir.filePath("OLD.DBF"));   // found without regard to case
    EXPECT_EQ(t.codePageByte(), 0x00);  // a foreign table keeps its byte
    EXPECT_EQ(t.field(2).width, 10);
    const int note = t.fieldIndex(u"note");
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.text(0), k("김철수"));
    EXPECT_DOUBLE_EQ(t.number(1), 123.5);
    // Reading 123.5 as an integer rounds to 124 and does not cut off the decimals.
    EXPECT_EQ(t.integer(1), 124);
    EXPECT_TRUE(t.logical(2));
    EXPECT_EQ(t.memo(note), text1);
    ASSERT_TRUE(t.skip());
    // Record 2 is marked deleted, so skip() goes from 1 straight to 3.
    EXPECT_EQ(t.recno(), 3u);
    // Blank fields have defined values: a number reads as 0 and a logical as false.
    EXPECT_EQ(t.integer(1), 0);
    EXPECT_FALSE(t.logical(2));
    EXPECT_TRUE(t.memo(note).isEmpty());   // zeros = no memo
    ASSERT_TRUE(t.skip());
    EXPECT_TRUE(t.logical(2));
    EXPECT_EQ(t.memo(note), text2);
    // Growing a memo takes blocks at the end, never from the free list.
    t.lockRecord();
    // The text grows from 105 to 210 bytes, which is four blocks where it had two, so it cannot
    // stay in its old place.
    t.setMemo(note, text2 + text2);
    t.unlock();
    t.go(4);
    EXPECT_EQ(t.memo(note), text2 + text2);
    EXPECT_EQ(t.memo(note).size(), text2.size() * 2);
    t.close();
    QFile smt(dir.filePath("OLD.SMT"));
    ASSERT_TRUE(smt.open(QIODevice::ReadOnly));
    const QByteArray s = smt.readAll();
    EXPECT_EQ(s.mid(32, 8), QByteArray::fromHex("0300000005000000"));   // free list untouched
    // The old data ended at 11 × 64 = 704 bytes. A file of at least 704 + 210 shows that the
    // longer text was added behind it and not written over other blocks.
    EXPECT_GE(s.size(), 11 * 64 + text2.size() * 2);
}

TEST(StorageFiles, DamagedFilesGiveClearErrors)
{
    QTemporaryDir dir;
    const QList<Desc> fields = {{"NAME", 'C', 8, 0}, {"AMT", 'N', 5, 0}};
    const QList<QByteArray> recs = {" AAAAAAAA   12", " BBBBBBBB   34", " CCCCCCCC   56"};
    // The sound file is 97 + 3 × 14 + 1 = 140 bytes. Each case below changes a copy in one place,
    // so the error can be traced to that change.
    const QByteArray good = buildDbf(0x03, fields, recs);
    const int hlen = 32 + 64 + 1;

    writeFile(dir.filePath("EMPTY.DBF"), QByteArray());
    expectError(dir.filePath("EMPTY.DBF"), ErrorKind::DamagedFile);
    // Forty bytes end inside the first field descriptor, which starts at 32.
    writeFile(dir.filePath("SHORT.DBF"), good.left(40));
    expectError(dir.filePath("SHORT.DBF"), ErrorKind::DamagedFile);
    // This keeps 119 bytes: the header, the first record and 8 of the 14 bytes of the second.
    writeFile(dir.filePath("CUT.DBF"), good.left(hlen + 15 + 7));   // second record cut
    expectError(dir.filePath("CUT.DBF"), ErrorKind::DamagedFile);
    QByteArray more = good;
    putLe32(more, 4, 1000);   // header promises more than the file holds
    writeFile(dir.filePath("MORE.DBF"), more);
    expectError(dir.filePath("MORE.DBF"), ErrorKind::DamagedFile);
    QByteArray desc = good;
    // The second descriptor starts at 64 and its type is at offset 11, so this is byte 75.
    desc[32 + 32 + 11] = 'Q';   // unknown type in the second descriptor
    writeFile(dir.filePath("DESC.DBF"), desc);
    expectError(dir.filePath("DESC.DBF"), ErrorKind::DamagedFile);
    QByteArray width = good;
    width[32 + 16] = 0;   // zero-width field
    writeFile(dir.filePath("WIDTH.DBF"), width);
    expectError(dir.filePath("WIDTH.DBF"), ErrorKind::DamagedFile);
    QByteArray reclen = good;
    putLe16(reclen, 10, 200);   // record length not matching the fields
    writeFile(dir.filePath("RECLEN.DBF"), reclen);
    expectError(dir.filePath("RECLEN.DBF"), ErrorKind::DamagedFile);
    QByteArray term = good;
    term[hlen - 1] = 'X';   // no terminator
    writeFile(dir.filePath("TERM.DBF"), term);
    expectError(dir.filePath("TERM.DBF"), ErrorKind::DamagedFile);
    // No such file was written. An absent file must be told apart from a damaged one.
    expectError(dir.filePath("NONE.DBF"), ErrorKind::FileMissing);

    // A file longer than its header count (a crash after the record bytes)
    // opens; the extra bytes are overwritten by the next append.
    QByteArray longer = good;
    putLe32(longer, 4, 2);
    writeFile(dir.filePath("LONG.DBF"), longer);
    Table t;
    ASSERT_NO_THROW(t.open(dir.filePath("LONG.DBF")));
    EXPECT_EQ(t.recordCount(), 2u);
    // The header counts two records although three are present, so the append takes slot 3, where
    // the old third record lies. Its text must read back without remains of the old name.
    EXPECT_EQ(t.appendBlank(), 3u);
    t.setText(0, "NEW");
    t.unlock();
    t.go(3);
    EXPECT_EQ(t.text(0), QByteArray("NEW"));
}

TEST(StorageFiles, GarbageMemoPointersAreDamageNotCrashes)
{
    QTemporaryDir dir;
    const QList<Desc> fields = {{"K", 'C', 2, 0}, {"NOTE", 'M', 10, 0}};
    QList<QByteArray> recs;
    recs << " 01" + memoField(5, 8);                 // fine
    // Block 0x7FFFFFF0 times 64 is about 137 GB, more than 32 bits can hold. The offset must not
    // wrap round to a place inside the file.
    recs << " 02" + memoField(5, 0x7FFFFFF0);        // block far behind the end
    // Read as a signed 32-bit number this length is -256, which would pass a plain "not too long"
    // test.
    recs << " 03" + memoField(0xFFFFFF00, 8);        // absurd length
    // Block 2 starts at byte 128, and the header runs to 512.
    recs << " 04" + memoField(5, 2);                 // inside the header
    recs << " 05" + QByteArray("\x41\x41garbage!", 10);
    writeFile(dir.filePath("G.DBF"), buildDbf(0xE5, fields, recs));
    writeFile(dir.filePath("G.SMT"), smtFile(64, {{8, "hello"}}, 9));
    Table t;
    t.open(dir.filePath("G.DBF"));
    t.go(1);
    EXPECT_EQ(t.memo(1), QByteArray("hello"));
    // The table opens despite these records. The damage is reported when a memo is read, and the
    // other records stay usable.
    for (quint32 n = 2; n <= 5; ++n) {
        t.go(n);
        try {
            t.memo(1);
            ADD_FAILURE() << "record " << n << " read";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::DamagedFile);
        }
    }
    // Writing a new memo over a garbage pointer works and reads back.
    t.lockRecord(2);
    // Storing a memo must not depend on the old pointer being readable, so a damaged record can be
    // given a new text.
    t.setMemo(1, "fixed");
    t.unlock();
    t.go(2);
    EXPECT_EQ(t.memo(1), QByteArray("fixed"));

    // A damaged memo header (block size 0) and a missing memo file.
    writeFile(dir.filePath("G.SMT"), QByteArray(512, '\0'));
    Table u;
    EXPECT_THROW(u.open(dir.filePath("G.DBF")), EngineError);
    // A table with a memo field does not open without its memo file, and the kind says that a file
    // is missing, not damaged.
    QFile::remove(dir.filePath("G.SMT"));
    expectError(dir.filePath("G.DBF"), ErrorKind::FileMissing);
}

TEST(StorageFiles, RandomlyDamagedHeadersNeverCrash)
{
    QTemporaryDir dir;
    const QList<Desc> fields = {{"NAME", 'C', 8, 0}, {"AMT", 'N', 5, 1}, {"OK", 'L', 1, 0},
                                {"NOTE", 'M', 10, 0}};
    QList<QByteArray> recs;
    for (int i = 0; i < 5; ++i)
        recs << " " + QByteArray("NAME") + QByteArray::number(i) + "   " + "  1.5" + "T" + memoField(4, 8 + i);
    const QByteArray good = buildDbf(0xE5, fields, recs);
    const QByteArray smt = smtFile(32, {{8, "aaaa"}, {9, "bbbb"}, {10, "cccc"}, {11, "dddd"}, {12, "eeee"}}, 13);
    // The seed is fixed, so each run damages the same bytes and a failing round can be repeated.
    // The generator drops its low eight bits because those repeat with short periods.
    quint32 seed = 12345;
    auto rnd = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 8) & 0xFFFFFF; };
    int opened = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bad = good;
        const int flips = 1 + int(rnd() % 4);
        // The range covers 32 bytes of header, four descriptors, the terminator and three records
        // of 25 bytes, 236 in all. Both the layout and the field contents are hit.
        for (int i = 0; i < flips; ++i)
            bad[int(rnd() % quint32(32 + 4 * 32 + 1 + 3 * 25))] = char(rnd() & 0xFF);
        // Every fifth round also cuts the table short, possibly to nothing. Every seventh may cut
        // the memo file, so round 0 and each 35th after it can have both.
        if (round % 5 == 0)
            bad.truncate(int(rnd() % quint32(bad.size())));
        writeFile(dir.filePath("F.DBF"), bad);
        writeFile(dir.filePath("F.SMT"), round % 7 == 0 ? smt.left(int(rnd() % 600)) : smt);
        try {
            Table t;
            t.open(dir.filePath("F.DBF"));
            ++opened;
            for (bool ok = t.first(); ok; ok = t.skip()) {
                // Each getter is called on each field whatever its type, since a changed type byte
                // can lead to such calls too.
                for (int f = 0; f < t.fieldCount(); ++f) {
                    t.text(f);
                    t.number(f);
                    t.logical(f);
                    // A bad memo is caught here so that the walk goes on to the remaining fields
                    // and records. An error from elsewhere ends the round in the outer handler.
                    try {
                        t.memo(f);
                    } catch (const EngineError &) {
                    }
                }
            }
        } catch (const EngineError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // If no round opened, the loops above would have read nothing and the test would pass without
    // checking the getters.
    EXPECT_GT(opened, 0);
}

TEST(StorageFiles, DamagedMemoHeaderNeverSendsTextsPastTheEnd)
{
    QTemporaryDir dir;
    const QList<Desc> fields = {{"K", 'C', 2, 0}, {"NOTE", 'M', 10, 0}};
    const QList<QByteArray> recs = {" 01" + memoField(5, 16), " 02" + memoField(5, 17)};
    writeFile(dir.filePath("N.DBF"), buildDbf(0xE5, fields, recs));
    // Next-free pointers far past the end of the data (one of them would put
    // a 32-byte block 68 GB out), and one inside the header.
    for (const quint32 nextFree : {0x7FFFFFFFu, 0xFFFFFFF0u, 40u, 3u}) {
        // Blocks 16 and 17 start at 512 and 544, so the file is 576 bytes long. Next-free block 40
        // would begin at 1280, behind that end, and block 3 at 96, inside the header.
        const QByteArray smt = smtFile(32, {{16, "first"}, {17, "other"}}, nextFree);
        writeFile(dir.filePath("N.SMT"), smt);
        Table t;
        t.open(dir.filePath("N.DBF"));
        t.lockRecord(1);
        t.setMemo(1, "a new text");
        t.unlock();
        // The file may grow by one block at most, from 576 to 608 bytes, whatever the header
        // claims.
        EXPECT_LE(QFileInfo(dir.filePath("N.SMT")).size(), smt.size() + 32) << nextFree;
        t.go(1);
        EXPECT_EQ(t.memo(1), QByteArray("a new text")) << nextFree;
        // The neighbour's text must be unchanged, which shows that the new one was not written
        // over block 17.
        t.go(2);
        EXPECT_EQ(t.memo(1), QByteArray("other")) << nextFree;
    }
    // A block size of 0 is refused; the largest one keeps the file small too.
    QByteArray smt = smtFile(32, {{16, "first"}, {17, "other"}}, 0x7FFFFFFF);
    putLe16(smt, 4, 0);
    writeFile(dir.filePath("N.SMT"), smt);
    expectError(dir.filePath("N.DBF"), ErrorKind::DamagedFile);
    // The records still point to blocks 16 and 17, but with 65535-byte blocks number 17 starts
    // above one million bytes, far behind the end of this small file.
    putLe16(smt, 4, 0xFFFF);
    writeFile(dir.filePath("N.SMT"), smt);
    Table t;
    t.open(dir.filePath("N.DBF"));
    t.lockRecord(2);
    EXPECT_THROW(t.memo(1), EngineError);   // the old pointer now lies past the end
    t.setMemo(1, "text");
    t.unlock();
    // The limit leaves room for one block holding the header and one holding the text, 131070
    // bytes together.
    EXPECT_LE(QFileInfo(dir.filePath("N.SMT")).size(), 2 * 0xFFFF);
    t.go(2);
    EXPECT_EQ(t.memo(1), QByteArray("text"));
}
