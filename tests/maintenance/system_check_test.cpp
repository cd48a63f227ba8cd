// The system check over a fixture data folder: a table in an old layout is
// converted with its original kept in the safety folder; a table held by
// another process, a failed copy and a failure part-way change nothing.

#include "tests/maintenance/maint_fixture.h"

#include "core/gw_error.h"
#include "maintenance/file_copy.h"
#include "maintenance/system_check.h"
#include "maintenance/system_check_dialog.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"

#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace gw;
using namespace maint_test;

namespace {

// The current layout of the customer family: GWM02 wider, GWM05 new.
TableDescription currentCustomers()
{
    TableDescription d;
    d.fileName = "GWM.DBF";
    d.fields = {{"GWM01", 'C', 10, 0}, {"GWM02", 'C', 30, 0}, {"GWM03", 'N', 8, 2},
                {"GWM04", 'M', 10, 0}, {"GWM05", 'C', 8, 0}};
    d.tags = {{"GWM01", "GWM01", {}, false}};
    return d;
}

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
    TableDescription staff = currentCustomers();
    staff.fileName = "GWN.DBF";
    return {entryFor("QNEVENT.DBF", plainDescription("QNEVENT.DBF")),
            entryFor("GWM.DBF/SMT", currentCustomers()), entryFor("GWN.DBF/SMT", staff),
            entryFor("GWDL.DBF", plainDescription("GWDL.DBF"))};
}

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
        t.markDeleted();
        t.unlock();
    }
    const auto before = snapshot(f.data);

    TFormSystem dialog;
    dialog.DataFolder = f.data;
    dialog.TableFiles = registrations();
    dialog.ShowStartNotice();
    const QString safetyName = dialog.findChild<QLabel *>("StaticTextBackUp")->text();
    ASSERT_TRUE(dialog.RunCheck(true)) << prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(prompts.messages().last().startsWith("시스템점검을 완료하였습니다."));
    const SystemCheck &check = dialog.lastCheck();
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
    EXPECT_EQ(rows[2].toObject()["GWM02"].toString(), "홍길동3 고객");
    gwdb::Table t;
    t.open(f.data + "GWM.DBF");
    t.go(3);
    EXPECT_EQ(cp949::decode(t.memo(3)), "메모 고객 3");
    EXPECT_DOUBLE_EQ(t.number(2), 4.5);
    t.close();
    EXPECT_EQ(testsupport::readDbf(f.data + "QNEVENT.DBF")["records"].toArray().size(), 2);
    EXPECT_TRUE(testsupport::readDbf(f.data + "QNEVENT.DBF")["deleted"].toArray().isEmpty());

    // The originals, byte for byte, in the safety folder.
    const QString safety = QDir::fromNativeSeparators(safetyName);
    EXPECT_TRUE(QFileInfo(safety).fileName().startsWith("OLD"));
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
        Holder holder(f.data + "TIME/QN0001.DBF");
        ASSERT_TRUE(holder.ready());
        TFormSystem dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = registrations();
        EXPECT_FALSE(dialog.RunCheck(true));
        EXPECT_EQ(dialog.lastCheck().failedFiles, QStringList{"TIME/QN0001.DBF"});
        EXPECT_TRUE(prompts.messages().last().contains("TIME/QN0001.DBF"));
        EXPECT_TRUE(prompts.messages().last().startsWith("시스템점검을 중지하였습니다."));
        EXPECT_EQ(snapshot(f.data, kWorkFolders), before);
    }
    {
        FailingCopy layer;
        layer.match = "GWN.SMT";
        setFileCopyLayer(&layer);
        SystemCheck check;
        check.dataFolder = f.data;
        check.tables = registrations();
        EXPECT_FALSE(check.runDetailed());
        setFileCopyLayer(nullptr);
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
    regs[2].converter = [](DataTable &, DataTable &) {
        throw UserError("변환 중 오류");
    };
    TFormSystem dialog;
    dialog.DataFolder = f.data;
    dialog.TableFiles = regs;
    EXPECT_FALSE(dialog.RunCheck(true));
    EXPECT_EQ(dialog.lastCheck().restoredTables, (QStringList{"GWM.DBF", "GWN.DBF"}));
    EXPECT_TRUE(prompts.messages().last().contains("변환 중 오류"));
    EXPECT_TRUE(prompts.messages().last().contains("GWN.DBF"));
    EXPECT_EQ(snapshot(f.data, kWorkFolders), before);
}

TEST(SystemCheck, NormalCheckStopsOpeningAfterAMissingTable)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    // Index files exist for every table before the check.
    for (const MaintTableEntry &e : registrations()) {
        DataTable t;
        e.opener(t, f.data);
    }
    QFile::remove(f.data + "GWM.DBF");
    QFile::remove(f.data + "GWM.SMT");
    QList<MaintTableEntry> regs = registrations();
    int opened = 0;
    for (MaintTableEntry &e : regs) {
        auto inner = e.opener;
        e.opener = [inner, &opened](DataTable &t, const QString &folder) {
            ++opened;
            inner(t, folder);
        };
    }
    SystemCheck check;
    check.dataFolder = f.data;
    check.tables = regs;
    EXPECT_FALSE(check.runNormal());
    EXPECT_EQ(check.failedFiles, QStringList{"GWM.DBF"});
    EXPECT_EQ(opened, 1);   // QNEVENT only
    EXPECT_FALSE(QFile::exists(f.data + "GWN.NSX"));
    EXPECT_FALSE(QFile::exists(f.data + "GWDL.NSX"));
    EXPECT_TRUE(SystemCheckFailureMessage(f.data, check.failedFiles).contains("GWM.DBF\r"));
}

TEST(SystemCheck, RefusalsComeBeforeAnyFileIsTouched)
{
    Fixture f;
    test::ScriptedPrompts prompts;
    const auto before = snapshot(f.data);
    QFile::rename(f.data + "POSTCODE.DBF", f.data + "POSTCODE.OLD");
    {
        TFormSystem dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = registrations();
        EXPECT_FALSE(dialog.RunCheck(true));
        EXPECT_TRUE(prompts.messages().last().startsWith("현재 지정된 서버명 [ "));
    }
    QFile::rename(f.data + "POSTCODE.OLD", f.data + "POSTCODE.DBF");
    f.folders.useDataFolder(true);
    {
        TFormSystem dialog;
        dialog.DataFolder = f.data;
        dialog.TableFiles = registrations();
        EXPECT_FALSE(dialog.RunCheck(false));
        EXPECT_TRUE(prompts.messages().last().startsWith("이 작업은 서버(Server)에서만 가능합니다."));
    }
    EXPECT_EQ(snapshot(f.data), before);
}

TEST(SystemCheck, SafetyFolderIsNeverReused)
{
    Fixture f;
    const QString first = NewOldFolderStamp(f.data);
    EXPECT_TRUE(QRegularExpression("^OLD\\d{12}$").match(first).hasMatch()) << first.toStdString();
    QDir(f.data).mkpath(first);
    const QString second = NewOldFolderStamp(f.data);
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFileInfo::exists(f.data + second));
}
