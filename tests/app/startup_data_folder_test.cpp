// The start with a data folder that will not do: configured but missing (an
// unmounted share), or read-only. The program is started whole in a second
// process (its registrations and windows stay there); after the message the
// user chooses between naming the folder again and ending the program, and
// nothing is created in the missing folder.
#include "app/startup.h"

#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "data/data_folder_setup.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/second_process.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

using namespace gw;
using namespace gw::test;

namespace {

const QString kQuestion = QStringLiteral("데이타베이스 서버를 지정하시겠습니까? (서버 지정)\r\r"
                                         "[아니오]를 누르면 프로그램을 종료합니다.");

QString wrongFolder(const QString &folder)
{
    return QStringLiteral("현재 지정된 서버명 [ ") + folder + QStringLiteral(" ]이\r\r잘못되었거나 데이타베이스화일에 "
                                                                       "문제가 있습니다.\r\r설정값을 변경하셔야 합니다.");
}

QString readOnlyFolder(const QString &folder)
{
    return QStringLiteral("현재 지정된 서버명 [ ") + folder +
           QStringLiteral(" ]에\r\r자료를 저장할 수 없습니다. (읽기 전용 폴더)\r\r폴더의 쓰기 권한을 확인하시거나 "
                          "설정값을 변경하셔야 합니다.");
}

// A data folder holding every table.
void makeDatabase(const QString &folder)
{
    RegisterDataFolderSetup();
    DataFolderInitializer::run(folder);
}

QString storedServerName(const TestFolders &folders)
{
    return IniFile(folders.programLog() + QStringLiteral("QNUSER.INI"))
        .readString(QStringLiteral("SERVER"), QStringLiteral("ServerName"));
}

// The child's report: every message and question, and whether the main
// window came up; one line each, line breaks written as "|".
struct ChildRun {
    bool ended = false;
    QStringList lines;
};

QString oneLine(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('\r'), QLatin1Char('|'));
}

ChildRun collect(QProcess &child)
{
    ChildRun run;
    run.ended = child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit
                && child.exitCode() == 0;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("seen "))
            run.lines << QString::fromUtf8(line.mid(5));
    if (!run.ended)
        ADD_FAILURE() << child.readAllStandardError().constData();
    return run;
}

void startChild(QProcess &child, const QStringList &args, const QString &readOnlyFolder = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GW_SECOND"), args.join(QLatin1Char(',')));
    child.setProcessEnvironment(env);
    const QString self = QCoreApplication::applicationFilePath();
    const QString filter = QStringLiteral("--gtest_filter=StartupChild.RunsTheProgram");
    if (readOnlyFolder.isEmpty()) {
        child.start(self, {filter});
        return;
    }
    // The folder mounted read-only over itself in a mount namespace of the
    // child's own (an administrator writes through file modes).
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount --bind -o ro \"$2\" \"$2\" && exec \"$0\" \"$1\""), self, filter,
                 readOnlyFolder});
}

} // namespace

// The program started whole. GW_SECOND: "no" ends at the question; "choose"
// and a folder answers it by naming that folder in the data-folder dialog.
TEST(StartupChild, RunsTheProgram)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a start-up test";
    ScriptedPrompts prompts;
    if (args.value(0) == QLatin1String("choose")) {
        prompts.answerYes();
        prompts.answerDialog([&](QDialog *dialog) {
            dialog->show();
            dialog->findChild<QLineEdit *>(QStringLiteral("xEditServerName"))->setText(args.value(1));
            dialog->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
            return dialog->result();
        });
    } else {
        prompts.answerNo();
    }
    bool mainWindow = false;
    QTimer quit;
    QObject::connect(&quit, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("gw::TFormMain") && w->isVisible())
                mainWindow = true;
        QApplication::quit();
    });
    quit.start(100);
    EXPECT_EQ(RunProgram("gwcrm"), 0);
    for (const ScriptedPrompts::Shown &s : prompts.shown())
        if (s.kind == ScriptedPrompts::Shown::Information || s.kind == ScriptedPrompts::Shown::Question)
            TellParent(("seen " + oneLine(s.text)).toUtf8().constData());
    if (mainWindow)
        TellParent("seen main window");
}

TEST(StartupDataFolder, AMissingFolderIsOfferedAgainOrEndsTheProgramAndIsNeverMade)
{
    TestFolders folders;
    makeDatabase(folders.dataFolder());
    const QString missing = QDir::cleanPath(folders.dataFolder() + QStringLiteral("../share")) + QLatin1Char('/');
    IniFile(folders.programLog() + QStringLiteral("QNUSER.INI"))
        .writeString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), missing);

    // Exit: the message, the offer, no window; the folder is not made.
    {
        QProcess child;
        startChild(child, {QStringLiteral("no")});
        const ChildRun run = collect(child);
        EXPECT_EQ(run.lines, QStringList({oneLine(wrongFolder(missing)), oneLine(kQuestion)}));
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    // 서버 지정: the dialog names the folder that holds the data, and the
    // program goes on with it.
    {
        QProcess child;
        startChild(child, {QStringLiteral("choose"), folders.dataFolder()});
        const ChildRun run = collect(child);
        EXPECT_EQ(run.lines, QStringList({oneLine(wrongFolder(missing)), oneLine(kQuestion), QStringLiteral("main window")}));
        EXPECT_EQ(storedServerName(folders), folders.dataFolder());
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

TEST(StartupDataFolder, AReadOnlyFolderIsReportedAtStart)
{
    TestFolders folders;
    folders.useDataFolder();
    makeDatabase(folders.dataFolder());
    const QString data = folders.dataFolder();
    const bool administrator = ::geteuid() == 0;
    if (administrator && QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "no mount namespace here for a read-only folder";
    if (!administrator)
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcess child;
    startChild(child, {QStringLiteral("no")}, administrator ? data : QString());
    const ChildRun run = collect(child);
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(run.lines, QStringList({oneLine(readOnlyFolder(data)), oneLine(kQuestion)}));
}
