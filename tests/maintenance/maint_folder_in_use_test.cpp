// The system check and delete-all started while another workstation has
// the customer table and a schedule table open: each is refused before any
// file is touched, names every table in use, and the other workstation
// goes on saving customers.

#include "tests/maintenance/maint_fixture.h"
#include "tests/maintenance/other_workstation.h"

#include "maintenance/db_clear.h"
#include "maintenance/maint_registrations.h"
#include "maintenance/system_check_dialog.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace gw;
using namespace maint_test;

namespace {

// The files of the data folder that differ from an earlier snapshot
// (changed, gone or new).
QStringList changedFiles(const QString &data, const QMap<QString, QByteArray> &before)
{
    // The safety folder's name carries a stamp after OLD, so the prefix has no slash, while TMP is
    // a fixed folder name.
    const auto now = snapshot(data, {QStringLiteral("OLD"), QStringLiteral("TMP/")});
    QStringList changed;
    // A missing key reads as empty bytes, which would equal an empty file's contents, so the
    // contains test is what catches an empty file that has gone.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (now.value(it.key()) != it.value() || !now.contains(it.key()))
            changed << it.key();
    for (auto it = now.begin(); it != now.end(); ++it)
        if (!before.contains(it.key()))
            changed << it.key();
    return changed;
}

} // namespace

TEST(FolderInUseChild, OtherWorkstation)
{
    // An ordinary run has no arguments and skips; the test below starts this one by name with an
    // argument.
    if (test::SecondProcessArgs().isEmpty())
        GTEST_SKIP() << "runs only as the second process of a maintenance test";
    OtherWorkstationKeepsTablesOpenAndSaves();
}

TEST(FolderInUse, CheckAndDeleteAllAreRefusedWholeAndTheOtherWorkstationGoesOn)
{
    test::TestFolders folders;
    folders.useDataFolder();
    const QString data = folders.dataFolder();
    // Must finish before the second process starts, since that process opens these tables with
    // their indexes.
    PrepareFolderInUse(data);
    test::ScriptedPrompts prompts;

    test::SecondProcess other(QStringLiteral("FolderInUseChild.OtherWorkstation"), {QStringLiteral("1")});
    ASSERT_TRUE(other.waitForLine("ready")) << other.output().constData();
    // Taken only after the other side reports ready, so whatever its opening wrote belongs to the
    // baseline and is not blamed on the commands.
    const auto before = snapshot(data, {QStringLiteral("OLD"), QStringLiteral("TMP/")});
    // Without these index files in the baseline, a command that deleted indexes before refusing
    // would go unnoticed.
    for (const char *index : {"GWM.NSX", "CIDLOG.NSX", "TIME/QN0001.NSX"})
        ASSERT_TRUE(before.contains(QString::fromLatin1(index))) << index;
    // The expected tail of each message: both held tables in this order, each ended by a carriage
    // return.
    const QString inUse = QStringLiteral("GWM.DBF\rTIME/QN0001.DBF\r");

    // Normal check, then the detailed check with the postal codes.
    for (const bool detailed : {false, true}) {
        // Queued before the dialog is opened, because the callback has to act while the dialog is
        // up; it runs the check itself and hands back the dialog's own result.
        prompts.answerDialog([detailed](QDialog *d) {
            auto *check = qobject_cast<TFormSystem *>(d);
            check->findChild<QCheckBox *>(QStringLiteral("CheckBoxPost"))->setChecked(true);
            check->RunCheck(detailed);
            return d->result();
        });
        RunSystemCheckDialog(nullptr);
        const QString shown = prompts.messages().last();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("시스템점검을 중지하였습니다."))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("사용중입니다.\r"
                                                  "------------------------------------------------------------\r")
                                   + inUse))
            << shown.toStdString();
        // Compared inside the loop, so a change is tied to the mode that made it.
        EXPECT_EQ(changedFiles(data, before), QStringList()) << (detailed ? "detailed" : "normal");
    }

    prompts.answerDialog([](QDialog *d) {
        // Typing the code and clicking the button sends the request through the dialog's own
        // approval step instead of calling the deletion directly.
        d->findChild<QLineEdit *>(QStringLiteral("EditPassWord"))->setText(DeleteAllApprovalCode());
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return d->result();
    });
    RunDeleteAllDialog(nullptr);
    const QString shown = prompts.messages().last();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("모든자료삭제를 중지하였습니다."))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("-\r") + inUse)) << shown.toStdString();
    EXPECT_EQ(changedFiles(data, before), QStringList());

    // The other workstation saves a customer through the index it opened.
    other.send("save");
    EXPECT_TRUE(other.waitForLine("saved")) << other.output().constData();
    // The second process has to end before the table is read, so that its record is written and
    // the file closed.
    ASSERT_TRUE(other.finish()) << other.output().constData();
    const QJsonArray rows = testsupport::readDbf(data + "GWM.DBF", true)["records"].toArray();
    // The customer table was created empty, so the single row can only be the one saved by the
    // other process.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["GWM05"].toString(), QString::fromLatin1(kOtherCustomerCode));
    EXPECT_EQ(rows[0].toObject()["GWM01"].toString(), QStringLiteral("다른컴퓨터"));
}
