/*
 * Checks when starting on an empty data folder runs the registered steps and when it refuses. The
 * steps sit in a registry shared by the whole process, so the fixture adds two before each test
 * and clears them afterwards. Each step logs its name and folder in ran, which shows what ran,
 * where and in which order.
 */
#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using gw::DataFolderInitializer;
using gw::DataFolderStart;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

struct DataFolderStartTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;
    QStringList ran;
    void SetUp() override
    {
        DataFolderInitializer::add("GWM", [this](const QString &folder) { ran << "GWM:" + folder; });
        // Puts no separator before the file name, so it relies on a folder ending in a slash. The
        // file it leaves means the folder is no longer empty at a second start.
        DataFolderInitializer::add("POSTCODE", [this](const QString &folder) {
            ran << "POSTCODE:" + folder;
            QFile f(folder + "POSTCODE.DBF");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        });
    }
    void TearDown() override { DataFolderInitializer::clear(); }
};

} // namespace

TEST_F(DataFolderStartTest, DefaultFolderIsInitialisedOnFirstStartOnly)
{
    EXPECT_EQ(gw::PrepareDataFolder(), DataFolderStart::Initialised);
    const QString p = folders.programFolder();
    EXPECT_EQ(ran, (QStringList{"GWM:" + p, "POSTCODE:" + p}));
    EXPECT_EQ(gw::PrepareDataFolder(), DataFolderStart::Ready);
    EXPECT_EQ(ran.size(), 2);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(DataFolderStartTest, ConfiguredEmptyFolderIsReportedNeverInitialised)
{
    folders.useDataFolder();
    EXPECT_EQ(gw::PrepareDataFolder(), DataFolderStart::Wrong);
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().front().contains(folders.dataFolder()));
    EXPECT_TRUE(QDir(folders.dataFolder()).isEmpty());
}

TEST_F(DataFolderStartTest, NetworkClientNeverInitialisesEvenTheDefaultFolder)
{
    // Has to be written before the call: without it this same default folder is initialised, as in
    // the first test.
    gw::IniFile(folders.programLog() + "QNUSER.INI").writeString("SERVER", "NetworkClient", "Y");
    EXPECT_EQ(gw::PrepareDataFolder(), DataFolderStart::Wrong);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(DataFolderStartTest, ReplacingAStepKeepsItsPlace)
{
    DataFolderInitializer::add("GWM", [this](const QString &) { ran << "GWM2"; });
    // Nothing here creates "sub", yet the POSTCODE step must open a file in it, so run() has to
    // make the folder first.
    DataFolderInitializer::run(folders.dataFolder() + "sub");
    EXPECT_EQ(ran, (QStringList{"GWM2", "POSTCODE:" + folders.dataFolder() + "sub/"}));
}
