/*
 * Stores settings through the gw functions and reads the INI files behind them, or the other way
 * round, to check which folder, file and section a value goes to. A TestFolders object at the
 * start of each test supplies the program and data folders and stays alive during the calls. The
 * form tests use widgets that are not shown, so their results rest on the screen size and the
 * stored numbers.
 */
#include "core/ini_file.h"
#include "core/server_folder.h"
#include "core/settings_files.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using gw::IniFile;
using gw::test::TestFolders;

TEST(ServerFolder, FollowsServerNameKeepingItsCase)
{
    TestFolders folders;
    IniFile ini(folders.programLog() + "QNUSER.INI");
    EXPECT_EQ(gw::GetServerFolder(), folders.programFolder()); // nothing stored

    struct Case {
        QString stored;
        QString folder;
    };
    // Blank text falls back to the program folder; other text is trimmed and gets a closing slash
    // if it has none.
    const Case cases[] = {
        {"   ", folders.programFolder()},
        {"", folders.programFolder()},
        {"/srv/Data", "/srv/Data/"},
        {"  /srv/Data/  ", "/srv/Data/"},
        {"/mnt/고객자료", "/mnt/고객자료/"},
    };
    for (const Case &c : cases) {
        ini.writeString("SERVER", "ServerName", c.stored);
        EXPECT_EQ(gw::GetServerFolder(), c.folder) << c.stored.toStdString();
    }
    // Without the LOG folder nothing is read.
    ASSERT_TRUE(QDir(folders.programLog()).removeRecursively());
    // The file last held /mnt/고객자료, so a remembered value would show here.
    EXPECT_EQ(gw::GetServerFolder(), folders.programFolder());
}

TEST(ServerFolder, LogFolderFoundInAnyCase)
{
    TestFolders folders;
    // Folder, file, section and key are in lower case here and must still be found.
    ASSERT_TRUE(QDir(folders.programFolder()).rename("LOG", "log"));
    IniFile(folders.programFolder() + "log/qnuser.ini").writeString("server", "servername", "/x/Y");
    EXPECT_EQ(gw::GetServerFolder(), "/x/Y/");
}

TEST(ServerFolder, NetworkClientFlag)
{
    TestFolders folders;
    folders.useDataFolder();
    EXPECT_FALSE(gw::IsNetworkClient()); // a local temporary folder
    folders.useDataFolder(true);
    EXPECT_TRUE(gw::IsNetworkClient());
}

TEST(SettingsFiles, FoundOptionsAndStringSettings)
{
    TestFolders folders;
    folders.useDataFolder();
    EXPECT_EQ(gw::ReadFoundOption("GWMSCAN", false), 0);
    EXPECT_TRUE(gw::WriteFoundOption("GWMSCAN", 3, false));
    EXPECT_TRUE(gw::WriteFoundOption("GWLST2CHK03", 2, true));
    EXPECT_EQ(gw::ReadFoundOption("gwmscan", false), 3);
    // The last argument picks between two stores: GWMSCAN was written with false, so reading it
    // with true finds nothing and gives 0. True stands for the data folder, as the file read below
    // shows.
    EXPECT_EQ(gw::ReadFoundOption("GWMSCAN", true), 0);
    EXPECT_EQ(gw::ReadFoundOption("GWLST2CHK03", true), 2);
    EXPECT_EQ(IniFile(folders.dataFolder() + "LOG/QNFOUND.INI").readString("SET", "GWLST2CHK03"), "2");

    EXPECT_TRUE(gw::WriteStringSetting("PASS", "USERID", "kim01"));
    // ReadStringSetting returns upper case, even for the default, but the file keeps kim01.
    EXPECT_EQ(gw::ReadStringSetting("PASS", "USERID", "x"), "KIM01");
    EXPECT_EQ(IniFile(folders.programLog() + "QNSTRING.INI").readString("PASS", "USERID"), "kim01");
    EXPECT_EQ(gw::ReadStringSetting("DIR", "GETDIR", "/home/a"), "/HOME/A");
}

TEST(SettingsFiles, RememberedFoldersKeepTheirCase)
{
    TestFolders folders;
    folders.useDataFolder();
    // Folders have their own functions because ReadStringSetting would turn the path into upper
    // case, which names another folder where file names are case-sensitive.
    EXPECT_EQ(gw::ReadFolderSetting("GETDIR", "/fallback"), "/fallback");
    gw::WriteFolderSetting("GETDIR", "/home/Kim/엑셀 자료");
    gw::WriteFolderSetting("PUTDIR", "/mnt/Share/Out");
    EXPECT_EQ(gw::ReadFolderSetting("GETDIR", QString()), "/home/Kim/엑셀 자료");
    EXPECT_EQ(gw::ReadFolderSetting("putdir", QString()), "/mnt/Share/Out");
    // Stored where every earlier version kept them.
    EXPECT_EQ(IniFile(folders.programLog() + "QNSTRING.INI").readString("DIR", "GETDIR"), "/home/Kim/엑셀 자료");
}

TEST(SettingsFiles, WritersCreateTheLogFolder)
{
    TestFolders folders;
    ASSERT_TRUE(QDir(folders.programLog()).removeRecursively());
    QWidget form;
    // Restoring only reads, so the removed folder stays away until the first write.
    gw::RestoreFormPosition(&form, "TFormX", 10, 20, false);
    EXPECT_FALSE(QDir(folders.programLog()).exists());
    gw::WriteFoundOption("A", 1, false);
    EXPECT_TRUE(QDir(folders.programLog()).exists());
}

TEST(SettingsFiles, FormPositions)
{
    TestFolders folders;
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // TFormGWMain takes the screen width held between 1024 and 1360. On a screen 1920 wide it is
    // 1360 wide and starts at 50; on one 1024 wide it fills the width and starts at 0.
    const int limited = std::clamp(screenWidth, 1024, 1360);

    QWidget first;
    first.resize(300, 200);
    gw::RestoreFormPosition(&first, "TFormGWMain", 40, 50, true);
    // A window as wide as the screen is moved to its left edge to stay on it.
    EXPECT_EQ(first.pos(), QPoint(screenWidth > limited + 50 ? 50 : screenWidth - limited, 40));
    EXPECT_EQ(first.width(), limited);
    EXPECT_EQ(first.height(), 200);

    QWidget dialog;
    dialog.setFixedSize(320, 240);
    dialog.move(11, 12);
    gw::SaveFormPosition(&dialog, "TFormDialog");
    IniFile ini(folders.programLog() + "QNPOSITION.INI");
    EXPECT_EQ(ini.readString("TFormDialog", "TOP"), "12");
    EXPECT_EQ(ini.readString("TFormDialog", "LEFT"), "11");
    EXPECT_FALSE(ini.valueExists("TFormDialog", "WIDTH")); // fixed size: position only

    QWidget sizeable;
    sizeable.resize(640, 480);
    // The two numbers are top and left and replace the window's own position, so the restore below
    // gives QPoint(6, 5).
    gw::SaveFormPosition(&sizeable, "TFormList", 5, 6);
    EXPECT_EQ(ini.readString("TFormList", "HEIGHT"), "480");
    EXPECT_EQ(ini.readString("TFormList", "WIDTH"), "640");

    QWidget again;
    again.resize(100, 100);
    gw::RestoreFormPosition(&again, "TFormList", 0, 0, true);
    EXPECT_EQ(again.pos(), QPoint(6, 5));
    EXPECT_EQ(again.size(), QSize(640, 480));

    // A place and size stored on a larger screen: the window is cut to the
    // screen's available area and moved onto it, title bar and all.
    ini.writeString("TFormBig", "TOP", "700");
    ini.writeString("TFormBig", "LEFT", "900");
    ini.writeString("TFormBig", "HEIGHT", "900");
    ini.writeString("TFormBig", "WIDTH", "1400");
    QWidget big;
    // Placed as stored, the window would reach 900 + 1400 = 2300 across and 700 + 900 = 1600 down.
    gw::RestoreFormPosition(&big, "TFormBig", 0, 0, false);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(QRect(big.pos(), big.size()))) << big.x() << "," << big.y() << " " << big.width()
                                                             << "x" << big.height();
    EXPECT_GE(big.y(), area.top());

    // A stored WIDTH of "abc" or HEIGHT of 0 changes nothing.
    ini.writeString("TFormBad", "WIDTH", "abc");
    ini.writeString("TFormBad", "HEIGHT", "0");
    QWidget bad;
    bad.resize(123, 77);
    gw::RestoreFormPosition(&bad, "TFormBad", 1, 2, true);
    EXPECT_EQ(bad.size(), QSize(123, 77));
    // No TOP or LEFT is stored for TFormBad, so the arguments 1 and 2 apply as top and left.
    EXPECT_EQ(bad.pos(), QPoint(2, 1));
}
