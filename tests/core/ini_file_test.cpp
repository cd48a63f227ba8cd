/*
 * Checks IniFile against the raw bytes of profile files, so that a change of encoding, line end or
 * spelling shows up and not just a wrong value. Each test makes its own QTemporaryDir and hands a
 * path in it to IniFile, so the tests share no files. Where a file must exist beforehand,
 * writeBytes stores it first; afterwards a test reads values through IniFile or compares the file
 * through readBytes.
 */
#include "core/cp949.h"
#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "tests/support/qt_print.h"
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using gw::IniFile;

namespace {

// Opened without the Text flag, so CRLF arrives unchanged. A file that cannot be opened gives an
// empty array.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not the
// calling test. The file is closed when f goes out of scope, before the caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray cp(const char *utf8)
{
    return cp949::encode(QString::fromUtf8(utf8));
}

// A profile file as Windows writes it: CP949, CRLF, with a comment, blank
// lines, keys in mixed case, blanks around '=' and Korean values.
QByteArray windowsProfile()
{
    return cp("; 사용자 설정\r\n") + "\r\n" + "[SERVER]\r\n" + "ServerName=D:\\GW\\\r\n" +
           cp("HomePageMode = 0\r\n") + "\r\n" + "[set]\r\n" + cp("OwnerName=가나상사 똠방각하\r\n") +
           cp("Memo=\"  앞뒤 공백  \"\r\n") + "garbage line without equals\r\n" + "\r\n" + "[PASS]\r\n" +
           "USERID=admin\r\n";
}

} // namespace

TEST(IniFile, ReadsWindowsProfileWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QNUSER.INI"));
    writeBytes(path, windowsProfile());
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("server"), QStringLiteral("SERVERNAME")), QStringLiteral("D:\\GW\\"));
    EXPECT_EQ(ini.readString(QStringLiteral("SET"), QStringLiteral("ownername")), QStringLiteral("가나상사 똠방각하"));
    EXPECT_EQ(ini.readString(QStringLiteral("Set"), QStringLiteral("Memo")), QStringLiteral("  앞뒤 공백  "));
    // The default 7 differs from the stored 0, so 0 proves a read; the path in ServerName is no
    // number and gives the default.
    EXPECT_EQ(ini.readInteger(QStringLiteral("SERVER"), QStringLiteral("homepagemode"), 7), 0);
    EXPECT_EQ(ini.readInteger(QStringLiteral("SERVER"), QStringLiteral("ServerName"), 7), 7);
    EXPECT_EQ(ini.readString(QStringLiteral("SERVER"), QStringLiteral("Missing"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(ini.readString(QStringLiteral("NOPE"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.sections(), (QStringList{"SERVER", "set", "PASS"}));
    // The line without '=' is not listed as a key, and names keep the spelling of the file.
    EXPECT_EQ(ini.keys(QStringLiteral("SET")), (QStringList{"OwnerName", "Memo"}));
}

TEST(IniFile, ChangingOneKeyLeavesEveryOtherByteUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QNUSER.INI"));
    const QByteArray original = windowsProfile();
    writeBytes(path, original);
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("Set"), QStringLiteral("OWNERNAME"), QStringLiteral("다라상회")));

    QByteArray expected = original;
    // The line keeps the stored spelling OwnerName although the call passed OWNERNAME.
    expected.replace(cp("OwnerName=가나상사 똠방각하\r\n"), cp("OwnerName=다라상회\r\n"));
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(ini.readString(QStringLiteral("SET"), QStringLiteral("OwnerName")), QStringLiteral("다라상회"));
}

TEST(IniFile, NewKeysAndSectionsAreAddedInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.INI"));
    const QByteArray original = windowsProfile();
    writeBytes(path, original);
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("server"), QStringLiteral("AutoSaveMode"), QStringLiteral("1")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("새구역"), QStringLiteral("키"), QStringLiteral("값")));

    QByteArray expected = original;
    // A new key goes after the section's last key, ahead of the blank line before [set]; a new
    // section goes to the end of the file.
    expected.replace(cp("HomePageMode = 0\r\n"), cp("HomePageMode = 0\r\nAutoSaveMode=1\r\n"));
    expected += cp("[새구역]\r\n키=값\r\n");
    EXPECT_EQ(readBytes(path), expected);

    ASSERT_TRUE(ini.deleteKey(QStringLiteral("SERVER"), QStringLiteral("autosavemode")));
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("새구역")));
    EXPECT_EQ(readBytes(path), original);
}

TEST(IniFile, WritingCreatesFolderAndFileReadingCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOG/QNSTRING.INI"));
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("PASS"), QStringLiteral("USERID"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("LOG"))).exists());
    ASSERT_TRUE(ini.writeString(QStringLiteral("PASS"), QStringLiteral("USERID"), QStringLiteral("kim")));
    EXPECT_EQ(readBytes(path), QByteArray("[PASS]\r\nUSERID=kim\r\n"));
    // A value with line breaks cannot break the file apart.
    ASSERT_TRUE(ini.writeString(QStringLiteral("PASS"), QStringLiteral("USERID"), QStringLiteral("a\r\n[X]")));
    // If the CRLF were stored as it is, [X] would begin a line and be listed as a second section.
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("PASS")});
}

TEST(IniFile, ConcurrentWritersLoseNoKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SHARED.INI"));
    constexpr int kWriters = 6;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop changes it while threads start. Each thread has
        // its own IniFile, so the writers have only the file in common.
        threads.emplace_back([&, w] {
            IniFile ini(path);
            for (int k = 0; k < kKeys; ++k)
                ini.writeInteger(QStringLiteral("SET"), QStringLiteral("W%1K%2").arg(w).arg(k), k);
        });
    }
    for (auto &t : threads)
        t.join();
    IniFile ini(path);
    // Six writers with 25 distinct keys each make 150; a writer saving an outdated copy of the
    // file would drop keys of the others.
    EXPECT_EQ(ini.keys(QStringLiteral("SET")).size(), kWriters * kKeys);
    EXPECT_EQ(ini.readInteger(QStringLiteral("SET"), QStringLiteral("w5k24"), -1), 24);
}
