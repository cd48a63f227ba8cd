// The program as a process: one running copy; the edition from the name it
// is started under.
#include "app/form_main.h"
#include "core/paths.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/tables_service.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Every copy a test starts with this gets the same GWCRM_HOME, so the copies meet in one program
// folder and compete for the same lock file. The rest of the system environment is passed on, and
// the offscreen platform lets the program run without a display.
QProcessEnvironment programEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GWCRM_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

TEST(CallerRoadProgram, SecondStartEndsAtOnceWhateverTheEdition)
{
    test::TestFolders folders;
    QProcess first;
    first.setProcessEnvironment(programEnvironment(folders.programFolder()));
    first.start(QStringLiteral(CALLROAD_GWCRM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first copy holds its instance locks from its very start.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(folders.programFolder() + "VOVOZ.lock"); }, 20000));
    ASSERT_EQ(first.state(), QProcess::Running);

    // The second start is tried under both program names. By the table in the next test they stand
    // for editions 1 and 3, so a lock kept separately for each edition would let the second pass
    // through and fail here.
    for (const char *program : {CALLROAD_GWCRM, CALLROAD_VUVAD}) {
        QProcess second;
        second.setProcessEnvironment(programEnvironment(folders.programFolder()));
        QElapsedTimer timer;
        timer.start();
        second.start(QString::fromLocal8Bit(program), {});
        // A second copy that opened its window or waited on a message box would still be running
        // after ten seconds and fail here. Ending by itself with code 0 and nothing on standard
        // output is what counts as a quiet refusal.
        ASSERT_TRUE(second.waitForFinished(10000)) << program;
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    }
    // The refused starts must not have disturbed the copy that holds the lock. It would go on
    // running by itself, so it is killed, and the wait lets it end before its folder goes.
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
}

TEST(CallerRoadProgram, EditionFollowsTheProgramName)
{
    test::TestFolders folders;
    test::ScriptedPrompts prompts;
    folders.useDataFolder();
    // The rows mix full paths, a bare name, upper and lower case and an .EXE ending. The names are
    // only parsed, never started, so /opt/x/VUVAD.EXE need not exist.
    const struct {
        const char *argv0;
        int edition;
        const char *title;
    } rows[] = {
        {CALLROAD_VUVAD, 3, "매물관리 (부동산/공인중개사)"},
        {"/opt/x/VUVAD.EXE", 3, "매물관리 (부동산/공인중개사)"},
        {"vovoz", 2, "배달업체/세탁소 고객 관리"},
        {CALLROAD_GWCRM, 1, "통합고객관리"},
    };
    for (const auto &row : rows) {
        const int edition = EditionFromProgramName(QString::fromLocal8Bit(row.argv0));
        EXPECT_EQ(edition, row.edition) << row.argv0;
        TFormMain main(edition);
        EXPECT_EQ(main.windowTitle(), QString::fromUtf8(row.title)) << row.argv0;
        EXPECT_EQ(session().edition, row.edition);
        EXPECT_FALSE(main.isNetworkClient());
        EXPECT_TRUE(main.isCidBroadcaster());
        // Showing without ports: no notice is ever sent, the caption carries
        // the processor after the edition title.
        main.startCallerId();
        EXPECT_FALSE(main.isCidBroadcaster());
        EXPECT_TRUE(main.windowTitle().startsWith(QString::fromUtf8(row.title) + " - "));
    }
    // The session outlives this test and each main window above changed its edition, so it is put
    // back for the tests that follow, whatever the last row is.
    session().edition = 1;
}

TEST(CallerRoadProgram, WaybillBatchHeldElsewhereDoesNotStopTheStart)
{
    test::TestFolders folders;
    test::ScriptedPrompts prompts;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    // Each call opens the table anew, so the count comes from the stored batch and not from a
    // table object that was open before the main window started.
    auto rows = [] {
        DataTable batch;
        OpenWaybillTable(batch);
        return batch.table().recordCount();
    };
    {
        DataTable held;   // another workstation's open batch
        OpenWaybillTable(held);
        // The row is posted and its lock released, but the table stays open until the block ends.
        // The start therefore has to respect the open batch itself: it leaves the row, and the
        // count stays 1.
        held.table().appendBlank();
        held.table().post();
        held.table().unlock();
        EXPECT_NO_THROW(TFormMain main(1));
        EXPECT_EQ(rows(), 1u);
    }
    { TFormMain main(1); }   // nobody holds it: the start empties it
    EXPECT_EQ(rows(), 0u);
}

} // namespace
