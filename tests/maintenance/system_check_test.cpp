// The system check over a fixture data folder: a table in an old layout is
// converted with its original kept in the safety folder; a table held by
// another process, a failed copy and a failure part-way change nothing.

#include "tests/maintenance/maint_fixture.h"

#include "core/gw_error.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "maintenance/maint_registrations.h"
#include "maintenance/file_copy.h"
#include "maintenance/system_check.h"
#include "maintenance/system_check_dialog.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"

#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gw;
using namespace maint_test;

namespace {

// The current layout of the customer family: GWM02 wider, GWM05 new.
TableDescription currentCustomers()
{
    // Measured against the fixture's GWM.DBF, GWM02 grows from 20 to 30 and GWM05 is added, so the
    // detailed check must find a different structure and convert the table.
    TableDescription d;
    d.fileName = "GWM.DBF";
    d.fields = {{"GWM01", 'C', 10, 0}, {"GWM02", 'C', 30, 0}, {"GWM03", 'N', 8, 2},
                {"GWM04", 'M', 10, 0}, {"GWM05", 'C', 8, 0}};
    d.tags = {{"GWM01", "GWM01", {}, false}};
    return d;
}

// Uses the very fields the fixture writes, so these tables compare as unchanged and are not
// converted.
TableDescription plainDescription(const QString &file)
{
    TableDescription d;
    d.fileName = file;
    d.fields = plainFields();
    d.tags = {{"CODE", "CODE", {}, false}};
    return d;
}

MaintTableEntry entryFor(const QString &entry, const TableDescription &description)
{
    // The lambdas hold their own copy of the description, because the entry is kept long after the
    // caller's temporary has gone.
    MaintTableEntry e;
    e.entry = entry;
    e.opener = [description](DataTable &t, const QString &folder) {
        OpenDescribedTable(t, description, folder);
    };
    e.creator = [description](DataTable &, const QString &path) {
        return CreateDescribedStructure(description, path);
    };
    e.converter = [](DataTable &n, DataTable &o) { ConvertDescribedTable(n, o); };
    return e;
}

QList<MaintTableEntry> registrations()
{
    // Staff shares the customer layout and differs only in file name. The order of the list is
    // part of the contract: sameStructure follows it, and a later test replaces the converter at
    // index 2, which is GWN.
    TableDescription staff = currentCustomers();
    staff.fileName = "GWN.DBF";
    return {entryFor("QNEVENT.DBF", plainDescription("QNEVENT.DBF")),
            entryFor("GWM.DBF/SMT", currentCustomers()), entryFor("GWN.DBF/SMT", staff),
            entryFor("GWDL.DBF", plainDescription("GWDL.DBF"))};
}

// Fails only for sources whose path ends in match and passes the rest to the real copy, so a run
// can break after some files have been copied. An empty match would fail every copy.
class FailingCopy : public FileCopyLayer {
public:
    QString match;
    bool copy(const QString &s, const QString &t, QString *error) override
    {
        if (s.endsWith(match)) {
            if (error)
                *error = "simulated copy failure";
            return false;
        }
        return FileCopyLayer::copy(s, t, error);
    }
};

// Prefixes for snapshot. The slash after TMP limits the skip to files inside that folder, so a
// plain file named TMP would still be compared.
const QStringList kWorkFolders = {"OLD", "TMP/"};

} // namespace

TEST(SystemCheck, DetailedCheckConvertsAnOldLayoutAndKeepsTheOriginal)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // One deleted event: the pack at the end removes it.
    {
        gwdb::Table t;
        t.open(f.data + "QNEVENT.DBF");
        t.lockRecord(2);
        // The record is only marked, so the file still holds all three until the pack leaves two.
        t.markDeleted();
        t.unlock();
    }
    // Taken after the deletion, so the safety copy of QNEVENT.DBF is expected to contain the
    // marked record.
    const auto before = snapshot(f.data);

    TFormSystem dialog;
    dialog.DataFolder = f.data;
    dialog.TableFiles = registrations();
    dialog.ShowStartNotice();
    // The folder name is read from the notice before the run, so the later comparison also shows
    // that the originals went where the user was told.
    const QString safetyName = dialog.findChild<QLabel *>("StaticTextBackUp")->text();
    ASSERT_TRUE(dialog.RunCheck(true)) << prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(prompts.messages().last().startsWith("시스템점검을 완료하였습니다."));
    const SystemCheck &check = dialog.lastCheck();
    // In registration order: the two plain tables match, while GWM and GWN are in the old layout.
    EXPECT_EQ(check.sameStructure, (QList<bool>{true, false, false, true}));

    // The new layout, the records carried over field by field.
    const QJsonObject gwm = testsupport::readDbf(f.data + "GWM.DBF", true);
    ASSERT_TRUE(gwm["ok"].toBool());
    QStringList names;
    for (const auto &field : gwm["fields"].toArray())
        names << field.toObject()["name"].toString();
    EXPECT_EQ(names, (QStringList{"GWM01", "GWM02", "GWM03", "GWM04", "GWM05"}));
    const QJsonArray rows = gwm["records"].toArray();
    ASSERT_EQ(rows.size(), 5);
    // The JSON array counts from zero, so index 2 is record 3.
    EXPECT_EQ(rows[2].toObject()["GWM02"].toString(), "홍길동3 고객");
    gwdb::Table t;
    t.open(f.data + "GWM.DBF");
    // Record numbers count from 1 and fields from 0, so this reads record 3, memo field GWM04 and
    // number field GWM03, where 3 * 1.5 gives 4.5.
    t.go(3);
    EXPECT_EQ(cp949::decode(t.memo(3)), "메모 고객 3");
    EXPECT_DOUBLE_EQ(t.number(2), 4.5);
    t.close();
    EXPECT_EQ(testsupport::readDbf(f.data + "QNEVENT.DBF")["records"].toArray().size(), 2);
    EXPECT_TRUE(testsupport::readDbf(f.data + "QNEVENT.DBF")["deleted"].toArray().isEmpty());

    // The originals, byte for byte, in the safety folder.
    const QString safety = QDir::fromNativeSeparators(safetyName);
    EXPECT_TRUE(QFileInfo(safety).fileName().startsWith("OLD"));
    // The COIN and TIME tables are not in the registrations, so the list shows that folder tables
    // are saved too, and memo files along with their tables.
    for (const QString &file : {"GWM.DBF", "GWM.SMT", "GWN.DBF", "QNEVENT.DBF",
                                "COIN/DB000123.DBF", "COIN/DB000123.SMT", "TIME/QN0001.DBF"}) {
        QFile copy(safety + "/" + file);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(copy.readAll(), before.value(file)) << file.toStdString();
    }
    // The index files were rebuilt by the openers.
    EXPECT_TRUE(QFile::exists(f.data + "GWM.NSX"));
}

TEST(SystemCheck, HeldTableOrFailedCopyChangesNothing)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    const auto before = snapshot(f.data);
    {
        // The inner scope ends the helper before the next block, which must fail for its own
        // reason and not because of this held table.
        Holder holder(f.data + "TIME/QN0001.DBF");
        ASSERT_TRUE(holder.ready());
        TFormSystem dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = registrations();
        EXPECT_FALSE(dialog.RunCheck(true));
        EXPECT_EQ(dialog.lastCheck().failedFiles, QStringList{"TIME/QN0001.DBF"});
        EXPECT_TRUE(prompts.messages().last().contains("TIME/QN0001.DBF"));
        EXPECT_TRUE(prompts.messages().last().startsWith("시스템점검을 중지하였습니다."));
        // Only the work folders may differ after a stopped run; the tables and indexes must be as
        // they were.
        EXPECT_EQ(snapshot(f.data, kWorkFolders), before);
    }
    {
        FailingCopy layer;
        layer.match = "GWN.SMT";
        // The layer is installed for the whole process, not for one SystemCheck object.
        setFileCopyLayer(&layer);
        SystemCheck check;
        check.dataFolder = f.data;
        check.tables = registrations();
        EXPECT_FALSE(check.runDetailed());
        // Must be reset before layer goes out of scope, or later copies would go through a
        // dangling pointer. The check above uses EXPECT so that a failed expectation still reaches
        // this line.
        setFileCopyLayer(nullptr);
        // The copy that fails is the memo file, yet the failure is reported under its table.
        EXPECT_EQ(check.failedFiles, QStringList{"GWN.DBF"});
        EXPECT_EQ(snapshot(f.data, kWorkFolders), before);
    }
}

TEST(SystemCheck, FailurePartWayPutsTheOriginalsBack)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    const auto before = snapshot(f.data);
    QList<MaintTableEntry> regs = registrations();
    // Index 2 is GWN, so GWM at index 1 has already been converted and put in place when this
    // throws.
    regs[2].converter = [](DataTable &, DataTable &) {
        throw UserError("변환 중 오류");
    };
    TFormSystem dialog;
    dialog.DataFolder = f.data;
    dialog.TableFiles = regs;
    EXPECT_FALSE(dialog.RunCheck(true));
    // GWM was already in place and goes back; GWN never left its place.
    EXPECT_EQ(dialog.lastCheck().restoredTables, (QStringList{"GWM.DBF"}));
    EXPECT_TRUE(prompts.messages().last().contains("변환 중 오류"));
    EXPECT_TRUE(prompts.messages().last().contains("GWN.DBF"));
    // The restored GWM.DBF must match the first snapshot byte for byte, not just hold the same
    // records.
    EXPECT_EQ(snapshot(f.data, kWorkFolders), before);
}

TEST(SystemCheck, NormalCheckWithAMissingTableTouchesNothing)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // Index files exist for every table before the check.
    for (const MaintTableEntry &e : registrations()) {
        DataTable t;
        // Opening through the entry builds the index file; the table closes at the end of each
        // step, so nothing is held when the check starts.
        e.opener(t, f.data);
    }
    QFile::remove(f.data + "GWM.DBF");
    QFile::remove(f.data + "GWM.SMT");
    QList<MaintTableEntry> regs = registrations();
    int opened = 0;
    for (MaintTableEntry &e : regs) {
        // The original opener is copied out before the member is overwritten; calling the member
        // from inside the wrapper would recurse without end.
        auto inner = e.opener;
        e.opener = [inner, &opened](DataTable &t, const QString &folder) {
            // The counter is captured by reference, so it adds up openings over all the entries.
            ++opened;
            inner(t, folder);
        };
    }
    SystemCheck check;
    check.dataFolder = f.data;
    check.tables = regs;
    EXPECT_FALSE(check.runNormal());
    EXPECT_EQ(check.failedFiles, QStringList{"GWM.DBF"});
    // No table is opened or packed and no index goes, the one before the
    // missing table included.
    EXPECT_EQ(opened, 0);
    for (const char *index : {"QNEVENT.NSX", "GWN.NSX", "GWDL.NSX"})
        EXPECT_TRUE(QFile::exists(f.data + index)) << index;
    EXPECT_TRUE(SystemCheckFailureMessage(f.data, check.failedFiles).contains("GWM.DBF\r"));
}

TEST(SystemCheck, RefusalsComeBeforeAnyFileIsTouched)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    const auto before = snapshot(f.data);
    // With the postal code table out of the way, the run is refused with the message about the
    // server name. The file is renamed back below so that the final comparison can cover the whole
    // folder.
    QFile::rename(f.data + "POSTCODE.DBF", f.data + "POSTCODE.OLD");
    {
        TFormSystem dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = registrations();
        EXPECT_FALSE(dialog.RunCheck(true));
        EXPECT_TRUE(prompts.messages().last().startsWith("현재 지정된 서버명 [ "));
    }
    QFile::rename(f.data + "POSTCODE.OLD", f.data + "POSTCODE.DBF");
    // Switches the settings to the case where this computer is not the server, which the expected
    // message below names.
    f.folders.useDataFolder(true);
    {
        TFormSystem dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = registrations();
        EXPECT_FALSE(dialog.RunCheck(false));
        EXPECT_TRUE(prompts.messages().last().startsWith("이 작업은 서버(Server)에서만 가능합니다."));
    }
    // No prefixes are skipped here: a refused check may not leave even a file in a safety or work
    // folder.
    EXPECT_EQ(snapshot(f.data), before);
}

TEST(SystemCheck, SafetyFolderIsNeverReused)
{
    Fixture f;
    const QString first = NewOldFolderStamp(f.data);
    EXPECT_TRUE(QRegularExpression("^OLD\\d{12}$").match(first).hasMatch()) << first.toStdString();
    // The stamp is only a name, so the test makes the folder itself. Asking again at once would
    // give the same stamp if time alone decided it, so the existing folder has to be taken into
    // account.
    QDir(f.data).mkpath(first);
    const QString second = NewOldFolderStamp(f.data);
    EXPECT_NE(second, first);
    // The second name must still be free, since asking for a stamp does not create the folder.
    EXPECT_FALSE(QFileInfo::exists(f.data + second));
}

namespace {

// One run of the helper process (another workstation); its first line.
QString otherWorkstation(const QStringList &arguments)
{
    // A separate process is used so that the attempt meets the locks as another workstation would.
    // If the helper fails to start or prints nothing, the result is an empty string, which equals
    // neither expected answer.
    QProcess p;
    p.start(QStringLiteral(GW_TEST_BINARY_DIR "/maint_table_holder"), arguments);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

} // namespace

TEST(SystemCheck, TablesStayHeldFromTheCheckUntilTheLastIndex)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // A row written by another workstation before the check.
    ASSERT_EQ(otherWorkstation({"--append", f.data + "GWN.DBF", "ZZ99"}), "ready");

    SystemCheck check;
    check.dataFolder = f.data;
    check.tables = registrations();
    QStringList seen;
    // Called in the middle of the run, so the helper makes its attempt while the check still holds
    // its tables. The phase is the part of the label before the first colon.
    check.progress = [&](const QString &label, int, int) {
        const QString phase = label.section(':', 0, 0);
        // Sampled once per phase; the customer table is held once its own
        // check step has passed.
        if (phase == "검사" || seen.join(' ').contains(phase + "="))
            return;
        // Both answers are cut to five letters, so an error with any message text becomes plain
        // error and compares exactly.
        seen << phase + "=" + otherWorkstation({"--try", f.data + "GWM.DBF"}).left(5);
    };
    ASSERT_TRUE(check.runDetailed()) << check.errorMessage.toStdString();
    // The list carries on from the detailed run, so a phase sampled there is not sampled again
    // here.
    ASSERT_TRUE(check.runNormal()) << check.errorMessage.toStdString();
    EXPECT_EQ(seen, (QStringList{"점검=error", "복사=error", "구조검사=error", "생성=error", "추가=error",
                                 "인덱스검사=error"}));
    // Once the check has ended the table opens again.
    EXPECT_EQ(otherWorkstation({"--try", f.data + "GWM.DBF"}), "ready");

    const QJsonObject gwn = testsupport::readDbf(f.data + "GWN.DBF", true);
    ASSERT_TRUE(gwn["ok"].toBool());
    const QJsonArray rows = gwn["records"].toArray();
    // Two fixture rows plus the appended one: the row written just before the check has to survive
    // the conversion.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].toObject()["GWM01"].toString(), "ZZ99");
    EXPECT_EQ(gwn["fields"].toArray().size(), 5);   // the new layout
}

TEST(SystemCheck, AFolderThatCannotBeMadeStopsBeforeAnythingIsWritten)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // A plain file with the folder's name makes creating the work folder fail.
    Fixture::writeFile(f.data + "TMP", "a file where the work folder belongs");
    // Taken without skipped prefixes, so a safety folder holding any file would show as a
    // difference.
    const auto before = snapshot(f.data);
    // The check runs from a folder of its own, so that a stray relative
    // write would show there (a snapshot of the test's own folder would read
    // the whole build).
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    // Runs on early returns from a failed ASSERT too. Being declared after cwd it is destroyed
    // first, so the process has left the temporary folder before that folder is removed.
    const auto restoreCwd = qScopeGuard([&] { QDir::setCurrent(started); });
    const auto startedIn = snapshot(cwd.path());

    TFormSystem dialog;
    dialog.DataFolder = f.data;
    dialog.TableFiles = registrations();
    EXPECT_FALSE(dialog.RunCheck(true));
    EXPECT_TRUE(prompts.messages().last().contains(QDir::toNativeSeparators(f.data + "TMP")))
        << prompts.messages().last().toStdString();
    EXPECT_EQ(snapshot(f.data), before);
    EXPECT_EQ(snapshot(cwd.path()), startedIn);
    // The dialog ends as Accepted although the check failed, so its result says nothing about
    // success; the return value of RunCheck does.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(SystemCheck, ScheduleTablesKeepTheirOwnNames)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // The fixture's versions have the plain layout without a DATE field, so both are replaced by
    // tables of the real schedule structure.
    for (const char *name : {"TIME/QNTIME.DBF", "TIME/QN0001.DBF"}) {
        QFile::remove(f.data + name);
        DataTable scratch;
        ASSERT_TRUE(CreateScheduleStructure(scratch, f.data + name));
    }
    {
        gwdb::Table t;
        t.open(f.data + "TIME/QN0001.DBF");
        t.appendBlank();
        t.setText(t.fieldIndex(u"DATE"), "20250131");
        t.post();
        t.unlock();
    }
    SystemCheck check;
    check.dataFolder = f.data;
    check.tables = registrations();
    // Only the schedule opener is taken from the standard set; the other routines keep the
    // defaults of a new SystemCheck.
    check.routines.openSchedule = StandardSystemCheckRoutines().openSchedule;
    ASSERT_TRUE(check.runNormal()) << check.errorMessage.toStdString();
    // QN1.DBF is the name that would appear if 0001 were treated as a number and lost its zeros.
    // The index beside the original name shows that the right file was opened.
    EXPECT_FALSE(QFileInfo::exists(f.data + "TIME/QN1.DBF"));
    EXPECT_TRUE(QFileInfo::exists(f.data + "TIME/QN0001.NSX"));
    EXPECT_EQ(testsupport::readDbf(f.data + "TIME/QN0001.DBF", true)["records"].toArray().size(), 1);
}

TEST(SystemCheck, LogicalFieldOfAnotherWidthIsCopiedUnchanged)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // GWM.DBF as some installations keep it: GWM80 declared L 10 on disk.
    const QString path = f.data + "GWM.DBF";
    // The fixture's four-field table goes first, so that the full customer structure can be
    // created under the same name.
    for (const char *ext : {"GWM.DBF", "GWM.SMT", "GWM.NSX"})
        QFile::remove(f.data + ext);
    {
        DataTable scratch;
        ASSERT_TRUE(CreateCustomerStructure(scratch, path));
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bool patched = false;
        // Field descriptors in a DBF header are 32 bytes each, start at byte 32 and end at a
        // carriage return; the field's width is at offset 16 of each.
        for (int at = 32; at + 32 <= bytes.size() && bytes[at] != '\r'; at += 32) {
            if (bytes.mid(at, 5) == "GWM80") {
                ASSERT_EQ(bytes[at + 16], char(1));
                bytes[at + 16] = char(10);
                patched = true;
            }
        }
        ASSERT_TRUE(patched);
        // The record length is a little-endian 16-bit value at bytes 10 and 11. Widening one field
        // from 1 to 10 adds 9, so a length of 300 would become 309, stored as 0x35 and 0x01. The
        // table has no records yet, so no data has to move.
        const int recordLength = quint8(bytes[10]) | (quint8(bytes[11]) << 8);
        bytes[10] = char((recordLength + 9) & 0xFF);
        bytes[11] = char((recordLength + 9) >> 8);
        file.seek(0);
        file.write(bytes);
    }
    {
        gwdb::Table t;
        t.open(path);
        // Appended only after the header was patched, so the engine lays out this record with the
        // ten-byte field.
        t.appendBlank();
        t.setText(t.fieldIndex(u"GWM01"), "0001");
        t.setText(t.fieldIndex(u"GWM08"), "19700101");
        t.setLogical(t.fieldIndex(u"GWM80"), true);
        t.post();
        t.unlock();
    }
    QList<MaintTableEntry> regs;
    // Picks the catalog's own customer entry, so its real opener and structure are compared with
    // the patched file.
    for (const MaintTableEntry &e : SystemCheckEntries())
        if (EntryTableFile(e.entry) == "GWM.DBF")
            regs << e;
    ASSERT_EQ(regs.size(), 1);
    SystemCheck check;
    check.dataFolder = f.data;
    check.tables = regs;
    ASSERT_TRUE(check.runDetailed()) << check.errorMessage.toStdString();
    ASSERT_TRUE(check.runNormal()) << check.errorMessage.toStdString();
    // A logical field that differs only in width counts as the same structure, so the table is not
    // converted.
    EXPECT_EQ(check.sameStructure, QList<bool>{true});

    // The file keeps its own layout (python3-dbfread refuses a logical wider
    // than one byte, so the bytes are read here): GWM80 still ten bytes wide,
    // the birth date whole.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int headerLength = quint8(bytes[8]) | (quint8(bytes[9]) << 8);
    // Offsets start at 1 because the first byte of each record is the deletion mark; -1 stands for
    // a field not found.
    int offset = 1, gwm08 = -1, gwm80 = -1;
    for (int at = 32; bytes[at] != '\r'; at += 32) {
        // Six bytes take in the terminating zero, so only the exact name matches and not a longer
        // one that begins the same way.
        if (bytes.mid(at, 6) == QByteArray("GWM08", 6))
            gwm08 = offset;
        if (bytes.mid(at, 6) == QByteArray("GWM80", 6)) {
            gwm80 = offset;
            EXPECT_EQ(bytes[at + 16], char(10));
        }
        offset += quint8(bytes[at + 16]);
    }
    ASSERT_GT(gwm08, 0);
    ASSERT_GT(gwm80, 0);
    // The first record follows the header directly, so the header length plus the field's offset
    // gives its position in the file.
    EXPECT_EQ(bytes.mid(headerLength + gwm08, 8), "19700101");
    // The value takes the first byte and nine spaces fill the rest of the ten.
    EXPECT_EQ(bytes.mid(headerLength + gwm80, 10), "T         ");
    gwdb::Table t;
    t.open(path);
    t.go(1);
    // Reading it back through the engine shows that the wide field still works as a logical value,
    // not only that its bytes survived.
    EXPECT_TRUE(t.logical(t.fieldIndex(u"GWM80")));
}
