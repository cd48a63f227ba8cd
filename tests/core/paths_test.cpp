/*
 * Checks how folders and file names are resolved: the edition from the program name, joining with
 * a single slash, and a lookup that ignores case. The lookup test builds its own temporary folder.
 */
#include "core/paths.h"
#include "tests/support/qt_print.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Paths, EditionFromProgramName)
{
    // The folder, with either slash, and .exe are cut off and case is ignored, but the rest must
    // match whole: vuvad2 and VOVOZ.EXE.bak fall back to 1.
    const std::pair<const char *, int> cases[] = {
        {"/usr/bin/vuvad", 3}, {"VUVAD.EXE", 3}, {"./vovoz", 2}, {"c:\\gw\\Vovoz.exe", 2},
        {"gwcrm", 1},          {"vuvad2", 1},    {"", 1},        {"/opt/VOVOZ.EXE.bak", 1},
    };
    for (const auto &[name, edition] : cases)
        EXPECT_EQ(gw::EditionFromProgramName(QString::fromUtf8(name)), edition) << name;
}

TEST(Paths, JoinPath)
{
    EXPECT_EQ(gw::JoinPath("/a/b/", "LOG"), "/a/b/LOG");
    EXPECT_EQ(gw::JoinPath("/a/b", "/LOG/X.INI"), "/a/b/LOG/X.INI");
    EXPECT_EQ(gw::JoinPath("/", "LOG"), "/LOG");
    EXPECT_EQ(gw::JoinPath("", "LOG"), "LOG");
    EXPECT_EQ(gw::WithTrailingSlash("/x"), "/x/");
    EXPECT_EQ(gw::WithTrailingSlash("/x/"), "/x/");
}

TEST(Paths, ProgramFolderFollowsEnvironment)
{
    gw::test::TestFolders folders;
    ASSERT_TRUE(folders.isValid());
    EXPECT_EQ(gw::ProgramFolder(), folders.programFolder());
    EXPECT_TRUE(gw::ProgramFolder().endsWith('/'));
}

TEST(Paths, NamesAreFoundWithoutRegardToCaseAndCreatedAsSpelled)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir(base).mkpath(QStringLiteral("log"));
    QFile f(base + QStringLiteral("/log/qnuser.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_EQ(gw::FindPath(base, "LOG/QNUSER.INI"), base + "/log/qnuser.ini");
    // The existing log folder is used in its own spelling, while the missing file keeps the
    // spelling asked for.
    EXPECT_EQ(gw::FindPath(base, "LOG/GWTYPE.INI"), base + "/log/GWTYPE.INI");
    EXPECT_EQ(gw::FindPath(base, "IMAGE/a.jpg"), base + "/IMAGE/a.jpg");
    EXPECT_EQ(gw::EnsureFolder(base, "Log"), base + "/log/");
    EXPECT_EQ(gw::EnsureFolder(base, "sys"), base + "/sys/");
    EXPECT_TRUE(QFileInfo(base + "/sys").isDir());
    EXPECT_EQ(gw::EnsureFolder(base, "MONTH"), base + "/MONTH/");
    // Asking for Log must reuse log; a second folder would appear in this list.
    QStringList entries = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    entries.sort(Qt::CaseInsensitive);
    EXPECT_EQ(entries, (QStringList{"log", "MONTH", "sys"}));
}
