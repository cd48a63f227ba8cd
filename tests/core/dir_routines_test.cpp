/*
 * Runs the directory listing, the text writer and the serial port list against the real system.
 * The listing tests write their own files into a temporary folder with SaveTextToFile, so a fault
 * in the writer shows up there too. Names and texts are measured in CP949 bytes, where a Hangul
 * syllable takes two.
 */
#include "core/cp949.h"
#include "core/dir_routines.h"
#include "core/gw_error.h"
#include "core/serial_ports.h"
#include "tests/support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gw;

TEST(DirRoutines, ListDirectoryMatchesWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    SaveTextToFile(QByteArray(1234, 'x'), base + "/gwm.dbf");
    SaveTextToFile(QString::fromUtf8("고객"), base + "/GWT.DBF");
    SaveTextToFile(QString(), base + "/README");
    QDir(base).mkdir("MONTH");
    QDir(base).mkdir(QString::fromUtf8("아주긴한글폴더이름입니다"));

    const aDirectory dbfs = ListDirectory(base + "/*.DBF");
    QStringList names;
    for (const DirEntry &e : dbfs)
        names << e.name;
    // The order of the listing is not part of the check. Sorting puts upper case first, hence
    // GWT.DBF before gwm.dbf.
    names.sort();
    EXPECT_EQ(names, (QStringList{"GWT.DBF", "gwm.dbf"}));
    for (const DirEntry &e : dbfs) {
        if (e.name == "gwm.dbf") {
            EXPECT_EQ(e.size, 1234);
            // Right-aligned in eleven characters: six blanks and the five of "1,234".
            EXPECT_EQ(e.sizeText, "      1,234");
            EXPECT_EQ(e.kind, 'F');
            EXPECT_EQ(e.dateText.size(), 10);
            EXPECT_EQ(e.timeText.size(), 5);
            EXPECT_EQ(e.displayName(), "gwm.dbf     ");
        }
    }

    const aDirectory all = ListDirectory(base + "/*.*");
    QStringList allNames;
    for (const DirEntry &e : all) {
        allNames << e.name;
        if (e.name.startsWith(QString::fromUtf8("아주"))) {
            EXPECT_EQ(e.kind, 'D');
            // The display name is twelve bytes wide: six syllables fill it here, while "gwm.dbf"
            // above gets five blanks.
            EXPECT_EQ(e.displayName(), QString::fromUtf8("아주긴한글폴"));
        }
    }
    // "*.*" also matches a name without a dot, and the empty text still made a file.
    EXPECT_TRUE(allNames.contains("README"));
    EXPECT_TRUE(allNames.contains("MONTH"));
    EXPECT_TRUE(allNames.contains("."));
    EXPECT_TRUE(ListDirectory(base + "/*.XLS").isEmpty());
    EXPECT_TRUE(ListDirectory(base + "/nowhere/*.*").isEmpty());
}

TEST(DirRoutines, SaveTextToFileWritesCp949AndReportsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    SaveTextToFile(QString::fromUtf8("똠방각하\r\n"), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), cp949::encode(QString::fromUtf8("똠방각하\r\n")));

    const QString bad = dir.filePath("missing/out.txt");
    try {
        // The folder "missing" does not exist, so the file cannot be opened; the error must carry
        // the full path.
        SaveTextToFile(QStringLiteral("x"), bad);
        FAIL() << "no exception";
    } catch (const UserError &e) {
        EXPECT_EQ(e.message(), "Error writing to " + bad);
    }
}

TEST(DirRoutines, ListSerialPortsGivesDevicePaths)
{
    QStringList list{"stale"};
    ListSerialPorts(list);
    EXPECT_FALSE(list.contains("stale"));
    // A machine without ports gives an empty list, which passes this loop and the check for
    // duplicates below.
    for (const QString &port : list)
        EXPECT_TRUE(port.startsWith("/dev/")) << port.toStdString();
    EXPECT_EQ(list.size(), QSet<QString>(list.begin(), list.end()).size());
}
