// Legacy table cipher: the record key and stream against fixed vectors, and a
// password-protected users table written, read, and refused without or with a
// wrong password.
#include "engine/cipher.h"
#include "engine/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gwdb;

// Checks the cipher functions first by themselves, against known bytes and by a round trip, then
// through Table, which takes the password in create and open and hands back plain values. The
// table test reads the file raw between writing and reopening it, so what lies on disk is checked
// apart from what Table returns. Both tests use the same password.
TEST(Cipher, KeyAndStreamMatchFixedVectors)
{
    // Vectors computed from the published description of the cipher.
    const QByteArray key = cipher::recordKey("5287716");
    EXPECT_EQ(key.toHex(), QByteArray("a33212c547d99f7b"));
    // The left literal ends at its zero byte, giving seven characters; the right view passes that
    // zero as an eighth. Both must give one key.
    EXPECT_EQ(cipher::recordKey("5287716\0extra"), cipher::recordKey(QByteArrayView("5287716\0", 8)));
    EXPECT_EQ(cipher::recordKey("12345678"), cipher::recordKey("123456789"));   // 8 bytes count
    EXPECT_TRUE(cipher::recordKey("").isEmpty());

    QByteArray out(10, '\0');
    cipher::encrypt("ADMIN     ", out.data(), 10, key.constData());
    EXPECT_EQ(out.toHex(), QByteArray("51946957552ef6b826e7"));

    // Every byte value goes through once, so a value that did not survive the round trip would
    // show.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QByteArray enc(256, '\0'), dec(256, '\0');
    cipher::encrypt(all.constData(), enc.data(), 256, key.constData());
    EXPECT_NE(enc, all);
    cipher::decrypt(enc.constData(), dec.data(), 256, key.constData());
    EXPECT_EQ(dec, all);
    cipher::decrypt(enc.constData(), enc.data(), 256, key.constData());   // in place
    EXPECT_EQ(enc, all);
}

TEST(Cipher, PasswordProtectedUsersTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GWPASS.DBF");
    const QByteArray pw = "5287716";
    Table::create(path, {{"USERID", 'C', 10, 0}, {"USERNAME", 'C', 20, 0},
                         {"USERPASS", 'C', 100, 0}, {"ADD", 'L', 1, 0}}, pw);
    {
        Table t;
        t.open(path, OpenMode::Shared, pw);
        EXPECT_TRUE(t.isEncrypted());
        for (const char *id : {"ADMIN", "KIM", "LEE"}) {
            t.appendBlank();
            t.setText(0, id);
            t.setText(2, QByteArray("secret-") + id);
            t.setLogical(3, true);
            t.unlock();
        }
        t.lockRecord(2);
        t.markDeleted();
        t.unlock();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_EQ(raw.at(15), 1);
    EXPECT_FALSE(raw.contains("secret-ADMIN"));
    EXPECT_FALSE(raw.contains("ADMIN"));
    // 32 header bytes, four 32-byte field descriptors and a terminator make 161; a flag byte and
    // 131 data bytes make 132. The first two record flags are therefore at 161 and 293.
    const int hlen = 32 + 4 * 32 + 1, rlen = 1 + 10 + 20 + 100 + 1;
    EXPECT_EQ(raw.at(hlen), 'E');
    EXPECT_EQ(raw.at(hlen + rlen), 'D');

    Table t;
    t.open(path, OpenMode::Shared, pw);
    QList<QByteArray> ids;
    for (bool ok = t.first(); ok; ok = t.skip())
        ids << t.text(0);
    EXPECT_EQ(ids, (QList<QByteArray>{"ADMIN", "LEE"}));
    // LEE is still record 3: marking record 2 deleted hides it from the walk but moves nothing.
    t.go(3);
    EXPECT_EQ(t.text(2), QByteArray("secret-LEE"));
    EXPECT_TRUE(t.logical(3));
    t.close();

    // No password, a different one, and one that differs only in its last digit.
    for (const QByteArray &bad : {QByteArray(), QByteArray("1234567"), QByteArray("5287717")}) {
        Table w;
        try {
            w.open(path, OpenMode::Shared, bad);
            ADD_FAILURE() << "opened with '" << bad.toStdString() << "'";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::WrongPassword);
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}
