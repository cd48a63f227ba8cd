// Backup, delete-all and restore over a fixture data folder, and the ways
// each of them refuses without changing anything.

#include "tests/maintenance/maint_fixture.h"

#include "core/action.h"
#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/server_folder.h"
#include "core/session.h"
#include "maintenance/backup_dialog.h"
#include "maintenance/backup_history.h"
#include "maintenance/backup_run.h"
#include "maintenance/db_clear.h"
#include "maintenance/file_copy.h"
#include "maintenance/restore_dialog.h"
#include "maintenance/restore_run.h"
#include "tests/support/focused.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"

#include <QApplication>
#include <QDirIterator>
#include <QTest>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <zip.h>

using namespace gw;
using namespace maint_test;

namespace {

// Gives one "type|name" string per member, for example "12|GWM.DBF" for a bzip2 member. The empty
// piece after the last line break is skipped, and a script that fails yields an empty list.
QStringList pythonMembers(const QString &archive)
{
    const char *script = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        name = i.filename if i.flag_bits & 0x800 else i.filename.encode('cp437').decode('cp949')
        print('%d|%s' % (i.compress_type, name))
)";
    QProcess p;
    p.start(QStringLiteral(GW_PYTHON3), {QStringLiteral("-c"), QString::fromUtf8(script), archive});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

int recordCount(const QString &path)
{
    return testsupport::readDbf(path, true)["records"].toArray().size();
}

// Searches the subfolders too and returns full paths, so a failed check can print which index was
// left behind.
QStringList indexFiles(const QString &data)
{
    QStringList out;
    QDirIterator it(data, {"*.NSX", "*.nsx"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// Drops the entry for GWD.DBF, which is registered but has no file in the fixture. The dot in the
// prefix matters: GWDL.DBF has an L in that place and stays in the list.
QList<MaintTableEntry> withoutMissing(const QList<MaintTableEntry> &entries)
{
    QList<MaintTableEntry> out;
    for (const MaintTableEntry &e : entries)
        if (!e.entry.startsWith("GWD.DBF"))
            out << e;
    return out;
}

// Fails the copy or rename whose target or source name contains `match`.
class FailingLayer : public FileCopyLayer {
public:
    // Compared with the source path of a copy; while it is empty, copies go to the real layer.
    QString match;
    bool damage = false;   // copy succeeds but writes other bytes
    int renames = 0;
    // Counts from 1, since the counter is raised before the comparison; -1 therefore never
    // matches. Just the one rename fails and later ones work again, which lets the code under test
    // move files back after the failure.
    int failRenameAt = -1;
    bool copy(const QString &s, const QString &t, QString *error) override
    {
        if (!match.isEmpty() && s.contains(match)) {
            if (!damage) {
                if (error)
                    *error = "simulated copy failure";
                return false;
            }
            // Reports success with wrong bytes in the target, so the caller can notice it only by
            // checking the copy itself.
            Fixture::writeFile(t, "damaged");
            return true;
        }
        return FileCopyLayer::copy(s, t, error);
    }
    bool rename(const QString &s, const QString &t, QString *error) override
    {
        if (++renames == failRenameAt) {
            if (error)
                *error = "simulated rename failure";
            return false;
        }
        return FileCopyLayer::rename(s, t, error);
    }
};

// Takes the test's layer out again when the block ends, also after an exception or a failed
// assertion. Declare it after the layer: it is then destroyed first, and the global pointer never
// refers to a dead object.
struct LayerScope {
    explicit LayerScope(FileCopyLayer *l) { setFileCopyLayer(l); }
    ~LayerScope() { setFileCopyLayer(nullptr); }
};

// Runs the backup without its dialog, so a UserError reaches the calling test instead of becoming
// a message. Returns the archive path for use in the same expression.
QString makeBackup(Fixture &f, const QString &archive)
{
    BackupRun run;
    run.dataFolder = f.data;
    run.tableFiles = registeredEntries();
    run.run(archive);
    return archive;
}

} // namespace

// Three stages on one data folder: backup, delete-all, restore. Each one works on what the
// previous stage left, so their order cannot be changed.
TEST(BackupRestore, BackupThenDeleteAllThenRestoreGivesBackEveryTable)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // An earlier archive kept among the pictures is never packed again.
    Fixture::writeFile(f.data + "IMAGE/GW250101.ZIP2", "earlier archive");
    // Includes the earlier archive under IMAGE. As that file is not packed, the comparison at the
    // end holds only if neither delete-all nor restore touches it.
    const auto original = snapshot(f.data);
    // The new archive goes outside the data folder; inside it, the comparison of snapshots after
    // the backup would fail.
    QTemporaryDir out;
    const QString archive = out.filePath("GW250131.ZIP2");

    // Backup through the dialog, logins off: the history names this
    // workstation's user.
    IniFile(ProgramUserIniPath()).writeString("PASS", "USERNAME", QStringLiteral("김사장"));
    session().setLoginsOff();
    {
        TFormBackDiskette dialog;
        dialog.TableFiles = registeredEntries();
        // The answer is queued before the click, because click() returns only after the file
        // question and the whole backup are done.
        prompts.answerFile(archive);
        dialog.findChild<QPushButton *>("BitBtnOK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(QFile::exists(archive));
    // A single message carries both the success text and the warning, so the missing GWD.DBF
    // neither stops the backup nor raises a second prompt.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("화일을 보관(BackUp)하였습니다."));
    EXPECT_TRUE(prompts.messages()[0].contains("GWD.DBF"));   // registered, missing: a warning
    BackupHistory history;
    history.load();
    ASSERT_EQ(history.rows().size(), 1);
    EXPECT_EQ(history.rows()[0].dir, QDir::toNativeSeparators(archive));
    EXPECT_EQ(history.rows()[0].userName, QStringLiteral("김사장"));

    QStringList members = pythonMembers(archive);
    for (const QString &m : members)
        EXPECT_TRUE(m.startsWith("12|")) << m.toStdString();   // bzip2
    // Cuts the three characters "12|" checked by the loop above, leaving the plain member name.
    for (QString &m : members)
        m = m.mid(3);
    // These 16 names are the ones the restore message counts later. A table with memos brings its
    // SMT file along, while QNWITH.DBF and POSTCODE.DBF, which delete-all leaves filled, are not
    // packed.
    const QStringList expected = {"GWDL.DBF", "GWM.DBF", "GWM.SMT", "GWN.DBF", "GWN.SMT",
                                  "QNEVENT.DBF", "COIN/DB000123.DBF", "COIN/DB000123.SMT",
                                  "COIN/QNCOIN.DBF", "TIME/QN0001.DBF", "TIME/QNTIME.DBF",
                                  "DATA/ABC.DBF", "DATA/LONGNAME123.DBF", "MONTH/QN2501.DBF",
                                  "IMAGE/QNUSER.INI", "IMAGE/홍길동 사진 2025.jpg"};
    EXPECT_EQ(QSet<QString>(members.begin(), members.end()),
              QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(snapshot(f.data), original);   // no staging left behind

    // Delete-all behind the approval code; its log entry comes after.
    bool eventTableEmptyWhenLogged = false;
    {
        TFormDBClear dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = withoutMissing(f.entries());
        // Stands in for the real log writer and only notes whether the event table was empty when
        // called. An entry written before the emptying would be wiped with the rest.
        dialog.EventLogWriter = [&] {
            eventTableEmptyWhenLogged = recordCount(f.data + "QNEVENT.DBF") == 0;
        };
        auto *code = dialog.findChild<QLineEdit *>("EditPassWord");
        auto *ok = dialog.findChild<QPushButton *>("BitBtnOK");
        code->setText("12345678");
        EXPECT_FALSE(ok->isEnabled());
        code->setText("80246135");
        // Fatal, because a click on a disabled button does nothing and the checks below would then
        // fail for a misleading reason.
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
    }
    EXPECT_TRUE(eventTableEmptyWhenLogged);
    EXPECT_TRUE(prompts.messages().last().startsWith("모든 자료를 삭제하였습니다."));
    // These tables keep their file and lose their rows, whereas the numbered files in the
    // subfolders below are removed altogether.
    for (const QString &t : {"QNEVENT.DBF", "GWM.DBF", "GWN.DBF", "GWDL.DBF"})
        EXPECT_EQ(recordCount(f.data + t), 0) << t.toStdString();
    // The two tables left out of the backup must survive delete-all with their rows, since a
    // restore could not bring them back.
    EXPECT_EQ(recordCount(f.data + "QNWITH.DBF"), 3);
    EXPECT_EQ(recordCount(f.data + "POSTCODE.DBF"), 6);
    EXPECT_FALSE(QFile::exists(f.data + "COIN/DB000123.DBF"));
    EXPECT_FALSE(QFile::exists(f.data + "COIN/DB000123.SMT"));
    EXPECT_TRUE(QFile::exists(f.data + "COIN/QNCOIN.DBF"));
    EXPECT_FALSE(QFile::exists(f.data + "TIME/QN0001.DBF"));
    EXPECT_TRUE(QFile::exists(f.data + "TIME/QNTIME.DBF"));
    EXPECT_TRUE(QFile::exists(f.data + "DATA/ABC.DBF"));
    EXPECT_FALSE(QFile::exists(f.data + "DATA/LONGNAME123.DBF"));

    // Restore through the dialog, as the main window runs it.
    prompts.answerDialog([&](QDialog *d) {
        // Runs when RunRestoreDialog opens its dialog, so it has to be registered before that
        // call. OK stays disabled until an archive has been opened.
        auto *form = qobject_cast<TFormBackHard *>(d);
        form->DataFolder = f.data;
        EXPECT_FALSE(form->findChild<QPushButton *>("BitBtnOK")->isEnabled());
        form->OpenArchive(archive);
        form->findChild<QPushButton *>("BitBtnOK")->click();
        return d->result();
    });
    ASSERT_TRUE(RunRestoreDialog());
    EXPECT_TRUE(prompts.messages().last().contains("16개의 화일을 복구하였습니다."));

    const auto after = snapshot(f.data);
    // Walks the files that existed before the backup, so a file the restore adds would pass
    // unnoticed here; the picture folder's INI file and leftover indexes are checked separately
    // below.
    for (auto it = original.cbegin(); it != original.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(after.contains("IMAGE/QNUSER.INI"));
    // An index left next to a restored table would describe the rows that were replaced.
    EXPECT_TRUE(indexFiles(f.data).isEmpty()) << indexFiles(f.data).join(' ').toStdString();
    // Read field for field by another reader.
    const QJsonObject gwm = testsupport::readDbf(f.data + "GWM.DBF", true);
    ASSERT_EQ(gwm["records"].toArray().size(), 5);
    EXPECT_EQ(gwm["records"].toArray()[4].toObject()["GWM02"].toString(), "홍길동5 고객");
    gwdb::Table t;
    t.open(f.data + "GWM.DBF");
    // Table records count from 1 and the JSON array from 0, so go(5) reaches the same customer as
    // element 4 above.
    t.go(5);
    EXPECT_EQ(cp949::decode(t.memo(3)), "메모 고객 5");
}

// Covers a table held open and a copy that goes wrong. Both must name the file concerned and leave
// no archive behind, not even a partial one.
TEST(BackupRestore, BackupFailsWithTheNameOfATableHeldOrUnreadable)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    QTemporaryDir out;
    const QString archive = out.filePath("GW.ZIP2");
    {
        Holder holder(f.data + "GWN.DBF");
        // Backup may start only once the holder has the table; before that the file would still be
        // free and the backup could succeed.
        ASSERT_TRUE(holder.ready());
        try {
            makeBackup(f, archive);
            ADD_FAILURE() << "backup succeeded while GWN.DBF was held";
        } catch (const UserError &e) {
            EXPECT_TRUE(e.message().contains("GWN.DBF")) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(archive));
    }
    // With false the layer reports a failed copy; with true it claims success but leaves other
    // bytes, so the backup has to verify its copies. The error must name the memo file itself, not
    // just its table.
    for (bool damage : {false, true}) {
        FailingLayer layer;
        layer.match = "DB000123.SMT";
        layer.damage = damage;
        LayerScope scope(&layer);
        try {
            makeBackup(f, archive);
            ADD_FAILURE() << "backup succeeded with a failed copy";
        } catch (const UserError &e) {
            EXPECT_TRUE(e.message().contains("DB000123.SMT")) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(archive));
    }
}

// The blocks share one data folder and compare it with the same snapshot, so a change left by one
// attempt would also show up in the next. The restore at the end proves that the archive itself
// was usable.
TEST(BackupRestore, RestoreRefusesAndChangesNothing)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    QTemporaryDir out;
    const QString archive = makeBackup(f, out.filePath("GW.ZIP2"));
    // Newer data and a table the archive does not hold.
    fillTable(f.data + "GWM.DBF", customerFields(), 9, QStringLiteral("새자료"));
    fillTable(f.data + "GWX.DBF", plainFields(), 1, QStringLiteral("남는"));
    // Taken after the new rows went in, so the folder now differs from the archive and even a
    // partial restore would show.
    const auto before = snapshot(f.data);

    {   // A table it replaces is open on another workstation.
        Holder holder(f.data + "GWM.DBF");
        ASSERT_TRUE(holder.ready());
        try {
            RestoreArchive(archive, {}, f.data);
            ADD_FAILURE();
        } catch (const UserError &e) {
            EXPECT_TRUE(e.message().contains("GWM.DBF")) << e.message().toStdString();
        }
        EXPECT_EQ(snapshot(f.data), before);
    }
    // The value 1 fails before a file has moved, 3 after two successful moves and 9 after eight,
    // so the undo is tried with nothing, little and much to take back.
    for (int failAt : {1, 3, 9}) {   // a move into place fails part-way: all moved back
        FailingLayer layer;
        layer.failRenameAt = failAt;
        LayerScope scope(&layer);
        EXPECT_THROW(RestoreArchive(archive, {}, f.data), UserError) << failAt;
        EXPECT_EQ(snapshot(f.data), before) << failAt;
    }
    {   // An archive that climbs out of the data folder.
        const QString bad = out.filePath("BAD.ZIP2");
        int err = 0;
        zip_t *za = zip_open(QFile::encodeName(bad).constData(), ZIP_CREATE, &err);
        zip_file_add(za, "GWM.DBF", zip_source_buffer(za, "x", 1, 0), 0);
        // Comes after an acceptable member, so the refusal must cover the whole archive and not
        // merely skip this entry.
        zip_file_add(za, "../escaped.txt", zip_source_buffer(za, "x", 1, 0), 0);
        ASSERT_EQ(zip_close(za), 0);
        EXPECT_THROW(RestoreArchive(bad, {}, f.data), UserError);
        EXPECT_EQ(snapshot(f.data), before);
        EXPECT_FALSE(QFile::exists(QDir(f.data).filePath("../escaped.txt")));
    }
    {   // A damaged archive: a member's data overwritten, and one cut short.
        QFile whole(archive);
        whole.open(QIODevice::ReadOnly);
        QByteArray bytes = whole.readAll();
        QByteArray damaged = bytes;
        // XOR with a non-zero value changes each of the 200 bytes, whatever it held; 0x00, for
        // instance, becomes 0x5A. Overwriting with a constant could leave some bytes as they were.
        for (int i = 200; i < 400; ++i)
            damaged[i] = char(damaged[i] ^ 0x5A);
        Fixture::writeFile(out.filePath("DAMAGED.ZIP2"), damaged);
        EXPECT_THROW(RestoreArchive(out.filePath("DAMAGED.ZIP2"), {}, f.data), UserError);
        // A ZIP file keeps its directory at the end, so the first half has lost it, while the
        // damaged copy above keeps its full length.
        Fixture::writeFile(out.filePath("SHORT.ZIP2"), bytes.left(bytes.size() / 2));
        EXPECT_THROW(RestoreArchive(out.filePath("SHORT.ZIP2"), {}, f.data), UserError);
        EXPECT_EQ(snapshot(f.data), before);
    }
    {   // Not an archive at all: the dialog refuses to list it.
        const QString text = out.filePath("TEXT.ZIP2");
        Fixture::writeFile(text, "plain text");
        TFormBackHard dialog;
        dialog.DataFolder = f.data;
        EXPECT_FALSE(RunAction([&] { dialog.OpenArchive(text); }));
        EXPECT_FALSE(dialog.findChild<QPushButton *>("BitBtnOK")->isEnabled());
    }
    // A restore that runs replaces the newer table and keeps GWX.DBF.
    RestoreArchive(archive, {}, f.data);
    EXPECT_EQ(recordCount(f.data + "GWM.DBF"), 5);
    // GWX.DBF is not in the archive: a restore replaces what it holds and does not clear the rest
    // of the folder.
    EXPECT_EQ(recordCount(f.data + "GWX.DBF"), 1);
}

TEST(BackupRestore, MaintenanceIsRefusedOnANetworkClient)
{
    Fixture f;
    // Makes the program run as a network client, on which backup and delete-all must refuse to
    // work.
    f.folders.useDataFolder(true);
    test::ScriptedPrompts prompts;
    QTemporaryDir out;
    TFormBackDiskette backup;
    EXPECT_FALSE(backup.RunBackup(out.filePath("GW.ZIP2")));
    EXPECT_FALSE(QFile::exists(out.filePath("GW.ZIP2")));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("이 작업은 서버(Server)에서만 가능합니다."));
    EXPECT_TRUE(prompts.messages()[0].contains("백업작업을"));

    TFormDBClear clear;
    clear.DataFolder = f.data;
    clear.TableFiles = withoutMissing(f.entries());
    // The accepted approval code is entered, so the refusal comes from the client check and not
    // from a disabled button.
    clear.findChild<QLineEdit *>("EditPassWord")->setText("80246135");
    clear.findChild<QPushButton *>("BitBtnOK")->click();
    EXPECT_EQ(recordCount(f.data + "GWM.DBF"), 5);
    // Each dialog puts its own task into the shared refusal text: backup above, system maintenance
    // here.
    EXPECT_TRUE(prompts.messages().last().contains("시스템점검을"));
}

// The held table lies between two others in the working order. Since both keep their rows, all
// tables must be secured before the first is emptied; emptying them one by one would already have
// cleared GWM.DBF.
TEST(BackupRestore, DeleteAllNamesAHeldTableAndChangesNothing)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    Holder holder(f.data + "GWN.DBF");
    ASSERT_TRUE(holder.ready());
    TFormDBClear clear;
    clear.DataFolder = f.data;
    clear.TableFiles = withoutMissing(f.entries());
    EXPECT_FALSE(clear.DeleteAllData());
    EXPECT_EQ(clear.FailedFiles, QStringList{"GWN.DBF"});
    EXPECT_EQ(recordCount(f.data + "GWM.DBF"), 5);    // before it
    EXPECT_EQ(recordCount(f.data + "GWDL.DBF"), 4);   // after it
    EXPECT_TRUE(QFile::exists(f.data + "TIME/QN0001.DBF"));
}

TEST(BackupRestore, FolderFilesDeleteAllRemoves)
{
    struct Case { const char *name; bool (*rule)(const QString &); bool cleared; };
    // Pairs each file name with the rule of its folder. In TIME both QN0001 and the blank-padded
    // "QN  12" count as numbered files and go, while QNTIME stays; in DATA the short name stays
    // and the long one goes.
    const Case cases[] = {
        {"DB000123.DBF", IsClearedCoinFile, true}, {"QNCOIN.DBF", IsClearedCoinFile, false},
        {"QN0001.DBF", IsClearedTimeFile, true},   {"QN  12.DBF", IsClearedTimeFile, true},
        {"QNTIME.DBF", IsClearedTimeFile, false},  {"ABC.DBF", IsClearedDataFile, false},
        {"LONGNAME123.DBF", IsClearedDataFile, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rule(c.name), c.cleared) << c.name;
}

TEST(BackupRestore, OldZipArchivesUseTheTablePasswordSetting)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // Both values differ from those the other tests rely on, so the checks below pass only if the
    // settings file is really read. It has to be written before the password is asked for and the
    // dialogs are built.
    Fixture::writeFile(f.data + "LOG/QNUSER.INI", "[SERVER]\r\nTABLEKEY=7654321\r\nCLEARCODE=11112222\r\n");
    QTemporaryDir out;
    const QString old = out.filePath("gw240101.zip");   // lower case: still the old kind
    {
        int err = 0;
        zip_t *za = zip_open(QFile::encodeName(old).constData(), ZIP_CREATE, &err);
        const zip_int64_t i = zip_file_add(za, "DATA\\OLDTABLE1.DBF",
                                           zip_source_buffer(za, "old data", 8, 0), 0);
        // Must come before zip_close, which is when libzip reads, encrypts and writes the member.
        zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, "7654321");
        ASSERT_EQ(zip_close(za), 0);
    }
    // The suffix decides: .zip in either letter case takes the password from the settings, .ZIP2
    // gets an empty one.
    EXPECT_EQ(ArchivePasswordFor(old), QByteArray("7654321"));
    EXPECT_TRUE(ArchivePasswordFor(out.filePath("GW.ZIP2")).isEmpty());

    TFormBackHard dialog;
    dialog.DataFolder = f.data;
    auto *ok = dialog.findChild<QPushButton *>("BitBtnOK");
    // F12 must obey the same condition as the disabled OK button: the result stays 0 and no
    // message appears.
    QTest::keyClick(test::FocusedIn(&dialog), Qt::Key_F12);   // nothing opened yet: nothing happens
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(prompts.messages().isEmpty());
    dialog.OpenArchive(old);
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The member was stored with a backslash, so finding it inside DATA also shows that the
    // separator was converted.
    QFile restored(f.data + "DATA/OLDTABLE1.DBF");
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "old data");

    // The approval code comes from the same settings.
    TFormDBClear clear;
    auto *code = clear.findChild<QLineEdit *>("EditPassWord");
    code->setText("80246135");
    // The code that the other tests enter is refused here, because the settings file names a
    // different one.
    EXPECT_FALSE(clear.findChild<QPushButton *>("BitBtnOK")->isEnabled());
    code->setText("11112222");
    EXPECT_TRUE(clear.findChild<QPushButton *>("BitBtnOK")->isEnabled());
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
}

TEST(BackupRestore, HistoryKeepsFiftyOneRowsAndCancelWritesNothing)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    BackupHistory history;
    // The day merely tells the rows apart and need not exist in a calendar: the last one reads
    // "2025.01.51 10:00", which the history keeps as plain text.
    for (int day = 1; day <= 51; ++day)
        history.add({QStringLiteral("2025.01.%1 10:00").arg(day, 2, 10, QLatin1Char('0')),
                     QStringLiteral("홍길동"), QStringLiteral("/backup/GW%1.ZIP2").arg(day)});
    ASSERT_EQ(history.rows().size(), 51);
    history.add({"2025.03.01 09:00", "관리자", "/backup/NEW.ZIP2"});
    // The new row is the 52nd. It goes to the front and the row of day 1 drops off the end, which
    // makes day 2 the last.
    ASSERT_EQ(history.rows().size(), 51);
    EXPECT_EQ(history.rows().first().dir, "/backup/NEW.ZIP2");
    EXPECT_EQ(history.rows().last().dateTime, "2025.01.02 10:00");   // the oldest went
    ASSERT_TRUE(history.save());
    BackupHistory again;
    // A fresh object has nothing in memory, so its rows can only come from what save() stored.
    again.load();
    EXPECT_EQ(again.rows().size(), 51);
    EXPECT_EQ(again.rows().first().userName, "관리자");

    TFormBackDiskette dialog;
    dialog.TableFiles = registeredEntries();
    prompts.cancelFile();
    dialog.findChild<QPushButton *>("BitBtnOK")->click();
    // Cancelling the file question still closes the dialog as accepted, so callers cannot take
    // that result as proof of a backup. The missing message and the unchanged row count show that
    // nothing was done.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.messages().isEmpty());
    BackupHistory after;
    after.load();
    EXPECT_EQ(after.rows().size(), 51);
}

TEST(BackupRestore, DeleteAllReportsAnEventLogItCannotWriteAndCloses)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    QList<MaintTableEntry> entries;
    for (const MaintTableEntry &e : withoutMissing(f.entries()))
        if (EntryTableFile(e.entry) != "QNEVENT.DBF")
            entries << e;
    ASSERT_TRUE(QFile::remove(f.data + "QNEVENT.DBF"));
    TFormDBClear clear;
    clear.DataFolder = f.data;
    clear.TableFiles = entries;   // the default log writer
    clear.findChild<QLineEdit *>("EditPassWord")->setText("80246135");
    clear.findChild<QPushButton *>("BitBtnOK")->click();
    // The wait cursor has to be taken back on the failure path too, or it would stay on for the
    // whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(clear.result(), QDialog::Accepted);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().last().startsWith("모든자료삭제를 중지하였습니다."))
        << prompts.messages().last().toStdString();
    EXPECT_TRUE(prompts.messages().last().endsWith("QNEVENT.DBF\r"));
    // The log entry is written last, so the customer table is already empty although the message
    // says that the deletion was stopped.
    EXPECT_EQ(recordCount(f.data + "GWM.DBF"), 0);

    // A refusal closes the dialog with OK as well.
    f.folders.useDataFolder(true);
    TFormDBClear refused;
    refused.DataFolder = f.data;
    refused.TableFiles = entries;
    refused.findChild<QLineEdit *>("EditPassWord")->setText("80246135");
    refused.findChild<QPushButton *>("BitBtnOK")->click();
    EXPECT_EQ(refused.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.messages().last().startsWith("이 작업은 서버(Server)에서만 가능합니다."));
}

// The first half picks an existing table as the target, the second a name with the old suffix.
TEST(BackupRestore, BackupIsNeverSavedOverATableAndAlwaysEndsInZip2)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    const QByteArray table = snapshot(f.data).value("GWM.DBF");
    {
        TFormBackDiskette dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = {"GWM.DBF/SMT"};
        prompts.answerFile(f.data + "GWM.DBF");
        dialog.findChild<QPushButton *>("BitBtnOK")->click();
        EXPECT_TRUE(prompts.messages().last().startsWith("자료화일에는 백업화일을 저장할 수 없습니다."));
    }
    EXPECT_EQ(snapshot(f.data).value("GWM.DBF"), table);
    // The refusal comes before a suffix is put on: the backup must not dodge the clash by writing
    // GWM.DBF.ZIP2 beside the table.
    EXPECT_FALSE(QFileInfo::exists(f.data + "GWM.DBF.ZIP2"));

    QTemporaryDir out;
    {
        TFormBackDiskette dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = {"GWM.DBF/SMT"};
        prompts.answerFile(out.filePath("mine.zip"));
        dialog.findChild<QPushButton *>("BitBtnOK")->click();
    }
    // The suffix is replaced, not appended: mine.zip becomes mine.ZIP2. This matters on restore,
    // where a .zip name would be opened with the password from the settings.
    EXPECT_TRUE(QFileInfo::exists(out.filePath("mine.ZIP2")));
    EXPECT_FALSE(QFileInfo::exists(out.filePath("mine.zip")));
}

TEST(BackupRestore, ArchiveLettersComeFromTheNameTheProgramWasStartedBy)
{
    QTemporaryDir links;
    const QString helper = QStringLiteral(GW_TEST_BINARY_DIR "/maint_table_holder");
    // In these cases the letters are the first two of the program name in upper case, so "vuvad"
    // gives VU.
    for (const auto &[name, letters] : {std::pair{"vuvad", "VU"}, std::pair{"vovoz", "VO"},
                                        std::pair{"gwcrm", "GW"}}) {
        const QString link = links.filePath(name);
        // A link gives the same helper program another name to be started by, so the differing
        // output can only come from that name.
        ASSERT_TRUE(QFile::link(helper, link));
        QProcess p;
        p.start(link, {"--letters"});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray(letters)) << name;
    }
}
