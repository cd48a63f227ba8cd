// Every table of the system: created by its creator, opened by its opener
// (the .NSX built with its tags, in order), compared field by field and tag
// by tag with the layouts written out in table_structures.tsv (kept apart
// from the code that creates the tables), and read back empty and filled by
// python3-dbfread.

#include "data/attendance_tables.h"
#include "data/tables_registry.h"
#include "data/tables_support.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/dbfread.h"
#include "tests/support/test_folders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace gw;

namespace {

struct FieldRow {
    QString name;
    char type = 0;
    int width = 0;
    int decimals = 0;
};

struct TagRow {
    QString name;
    QString key;
    QString condition;
    bool descending = false;
};

struct Layout {
    QList<FieldRow> fields;
    QList<TagRow> tags;
};

// table_structures.tsv by table file name.
const QMap<QString, Layout> &documentedLayouts()
{
    static const QMap<QString, Layout> layouts = [] {
        QMap<QString, Layout> out;
        QFile file(QStringLiteral(GW_TEST_SOURCE_DIR "/table_structures.tsv"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).chopped(1);
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList c = line.split(QLatin1Char('\t'));
            if (c.value(0) == QLatin1String("field") && c.size() >= 6)
                out[c[1]].fields.append({c[2], c[3].at(0).toLatin1(), c[4].toInt(), c[5].toInt()});
            else if (c.value(0) == QLatin1String("tag") && c.size() >= 6)
                out[c[1]].tags.append({c[2], c[3], c[4], c[5] == QLatin1String("yes")});
            else
                ADD_FAILURE() << "bad row: " << line.toStdString();
        }
        return out;
    }();
    return layouts;
}

// The creator and opener of a table file, and the file the opener opens
// (folder tables open a copy of their template).
struct Access {
    TableCreator creator = nullptr;
    std::function<void(DataTable &)> open;
    QString opened;   // relative to the data folder
};

Access accessFor(const TableFile &file)
{
    for (const TableRegistration &r : SystemCheckRegistrations()) {
        if (r.table == &file) {
            const QString name = file.fileName;
            auto opener = r.opener;
            return {r.creator,
                    [opener, name, &file](DataTable &t) {
                        if (file.callerNamesTable)
                            t.setTableName(name);
                        opener(t);
                    },
                    name};
        }
    }
    if (&file == &PostCodeTableFile())
        return {CreatePostCodeStructure,
                [](DataTable &t) {
                    t.setTableName(QStringLiteral("POSTCODE.DBF"));
                    OpenPostCodeTable(t);
                },
                QStringLiteral("POSTCODE.DBF")};
    if (&file == &CoinTemplateFile())
        return {CreateCoinStructure, [](DataTable &t) { OpenCoinTable(t, QStringLiteral("000123")); },
                QStringLiteral("COIN/DB000123.DBF")};
    if (&file == &ScheduleTemplateFile())
        return {CreateScheduleStructure, [](DataTable &t) { OpenScheduleTable(t, 1234); },
                QStringLiteral("TIME/QN1234.DBF")};
    return {CreateAttendanceStructure,
            [](DataTable &t) { OpenAttendanceMonthTable(t, QStringLiteral("200706")); },
            QStringLiteral("MONTH/M200706.DBF")};
}

// The value each field gets in the filled table.
QString textValue(const gwdb::FieldDef &f)
{
    if (f.width < 2)
        return QStringLiteral("Y");
    const QByteArray bytes = cp949::encode(QStringLiteral("가") + f.name + QStringLiteral("나다라마바사아자차카타파하"));
    return cp949::decode(bytes.left(gwdb::fieldcodec::safeCut(bytes, f.width))).trimmed();
}

double numberValue(const gwdb::FieldDef &f)
{
    return f.decimals > 0 ? 1.5 : (f.width >= 2 ? 42 : 7);
}

class AllTables : public ::testing::TestWithParam<const TableFile *> {
protected:
    void SetUp() override { folders.useDataFolder(); }
    test::TestFolders folders;
};

TEST_P(AllTables, CreatedOpenedComparedAndReadBack)
{
    const TableFile &file = *GetParam();
    const TableFamily &family = *file.family;
    ASSERT_TRUE(documentedLayouts().contains(file.fileName)) << file.fileName.toStdString();
    const Layout &layout = documentedLayouts()[file.fileName];
    EXPECT_EQ(family.fields.size(), layout.fields.size());
    EXPECT_LE(family.fields.size(), family.maxFieldCount);

    const Access access = accessFor(file);
    const QString data = folders.dataFolder();
    const QString dir = file.subFolder.isEmpty() ? data : EnsureFolder(data, file.subFolder);
    DataTable scratch;
    ASSERT_TRUE(access.creator(scratch, dir + file.fileName));
    EXPECT_EQ(QFileInfo::exists(dir + QFileInfo(file.fileName).completeBaseName() + ".SMT"), file.hasMemo());

    // The reference structure, made by the same creator elsewhere.
    const QString reference = EnsureFolder(data, QStringLiteral("TMP")) + file.fileName;
    ASSERT_TRUE(access.creator(scratch, reference));

    const QString opened = data + access.opened;
    QFile::remove(gwdb::CompoundIndex::pathFor(opened));
    {
        DataTable t;
        access.open(t);
        ASSERT_TRUE(t.isOpen());
        if (layout.tags.isEmpty()) {
            EXPECT_EQ(t.index(), nullptr);
            EXPECT_FALSE(QFileInfo::exists(gwdb::CompoundIndex::pathFor(opened)));
        } else {
            ASSERT_NE(t.index(), nullptr);
            ASSERT_EQ(t.index()->tagCount(), layout.tags.size());
            for (int i = 0; i < layout.tags.size(); ++i) {
                const gwdb::TagDef tag = t.index()->tag(i + 1);
                const TagRow &want = layout.tags[i];
                const std::string where = want.name.toStdString();
                EXPECT_EQ(QString::fromLatin1(tag.name).toUpper(), want.name.toUpper()) << i;
                EXPECT_EQ(QString::fromLatin1(tag.keyExpr).toUpper(), want.key.toUpper()) << where;
                EXPECT_EQ(QString::fromLatin1(tag.condition).toUpper(), want.condition.toUpper()) << where;
                EXPECT_EQ(tag.descending, want.descending) << where;
            }
            EXPECT_TRUE(QFileInfo::exists(gwdb::CompoundIndex::pathFor(opened)));
        }
        EXPECT_EQ(t.cursor().order(), file.tags.isEmpty() ? 0 : file.orderAfterOpen);

        const gwdb::Table &table = t.table();
        ASSERT_EQ(table.fieldCount(), layout.fields.size());
        for (int i = 0; i < layout.fields.size(); ++i) {
            const FieldRow &want = layout.fields[i];
            const std::string where = want.name.toStdString();
            EXPECT_EQ(table.field(i).name, want.name) << i;
            EXPECT_EQ(table.field(i).type, want.type) << where;
            // A logical field is one byte on disk whatever its declared width.
            EXPECT_EQ(table.field(i).width, want.type == 'L' ? 1 : want.width) << where;
            EXPECT_EQ(table.field(i).decimals, want.decimals) << where;
        }
        gwdb::Table ref;
        ref.open(reference, gwdb::OpenMode::Shared);
        EXPECT_TRUE(CompareStructures(table, ref));
        ref.close();
    }

    // Read back empty.
    const bool raw = file.hasMemo();
    QJsonObject j = testsupport::readDbf(opened, raw);
    ASSERT_TRUE(j.value("ok").toBool()) << j.value("error").toString().toStdString();
    EXPECT_EQ(j.value("numrecords").toInt(), 0);
    const QJsonArray fields = j.value("fields").toArray();
    ASSERT_EQ(fields.size(), family.fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const QJsonObject f = fields[i].toObject();
        EXPECT_EQ(f.value("name").toString(), family.fields[i].name);
        EXPECT_EQ(f.value("type").toString(), QString(QLatin1Char(family.fields[i].type)));
    }

    // Fill one record through the opener, with the index kept current.
    {
        DataTable t;
        access.open(t);
        gwdb::Table &table = t.table();
        table.appendBlank();
        for (int i = 0; i < family.fields.size(); ++i) {
            const gwdb::FieldDef &f = family.fields[i];
            switch (f.type) {
            case 'C':
                table.setText(i, cp949::encode(textValue(f)));
                break;
            case 'N':
                table.setNumber(i, numberValue(f));
                break;
            case 'L':
                table.setLogical(i, true);
                break;
            case 'M':
                table.setMemo(i, cp949::encode(QStringLiteral("메모 ") + f.name));
                break;
            }
        }
        table.unlock();
        t.close();
        DataTable again;
        access.open(again);
        EXPECT_EQ(again.cursor().count(), 1);
    }
    j = testsupport::readDbf(opened, raw);
    ASSERT_TRUE(j.value("ok").toBool()) << j.value("error").toString().toStdString();
    const QJsonArray records = j.value("records").toArray();
    ASSERT_EQ(records.size(), 1);
    const QJsonObject rec = records[0].toObject();
    for (const gwdb::FieldDef &f : family.fields) {
        const QJsonValue v = rec.value(f.name);
        switch (f.type) {
        case 'C':
            EXPECT_EQ(v.toString(), textValue(f)) << f.name.toStdString();
            break;
        case 'N':
            if (raw)
                EXPECT_DOUBLE_EQ(v.toString().trimmed().toDouble(), numberValue(f)) << f.name.toStdString();
            else
                EXPECT_DOUBLE_EQ(v.toDouble(), numberValue(f)) << f.name.toStdString();
            break;
        case 'L':
            if (raw)
                EXPECT_EQ(v.toString(), QStringLiteral("T")) << f.name.toStdString();
            else
                EXPECT_TRUE(v.toBool()) << f.name.toStdString();
            break;
        case 'M':
            EXPECT_NE(v.toString(), QString(20, QLatin1Char('0'))) << f.name.toStdString();
            EXPECT_EQ(v.toString().size(), 20) << f.name.toStdString();
            break;
        }
    }
}

std::string tableName(const ::testing::TestParamInfo<const TableFile *> &info)
{
    QString name = info.param->fileName;
    name.chop(4);
    return name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryTable, AllTables, ::testing::ValuesIn(AllTableFiles().begin(), AllTableFiles().end()),
                         tableName);

TEST(TableLayouts, EveryDocumentedTableIsCreated)
{
    QStringList created;
    for (const TableFile *file : AllTableFiles())
        created << file->fileName;
    created.sort();
    QStringList documented = documentedLayouts().keys();
    documented.sort();
    EXPECT_EQ(created, documented);
}

TEST(TableRegistrations, ListsInTheChecksOrder)
{
    QStringList check;
    for (const TableRegistration &r : SystemCheckRegistrations()) {
        check << r.file;
        EXPECT_TRUE(r.opener && r.creator && r.converter) << r.file.toStdString();
    }
    EXPECT_EQ(check, QStringList({"QNEVENT.DBF", "QNWITH.DBF", "GWT.DBF/SMT", "GWTLST.DBF/SMT",
                                  "GWM.DBF/SMT", "GWN.DBF/SMT", "GWLST.DBF/SMT", "GWLST2.DBF/SMT",
                                  "GWLST3.DBF/SMT", "GWD.DBF/SMT", "GWDL.DBF", "GWR.DBF/SMT",
                                  "GWU.DBF/SMT", "GWG.DBF/SMT", "GWGLST.DBF/SMT", "KRDEXT.DBF/SMT",
                                  "CIDLOG.DBF/SMT", "CIDLOG1.DBF/SMT"}));
    QStringList clear;
    for (const TableRegistration &r : DeleteAllRegistrations()) {
        clear << r.file;
        EXPECT_TRUE(r.opener) << r.file.toStdString();
    }
    const QStringList expectedClear = {"QNEVENT.DBF", "GWT.DBF/SMT", "GWTLST.DBF/SMT", "GWM.DBF/SMT",
                                       "GWN.DBF/SMT", "GWLST.DBF/SMT", "GWLST2.DBF/SMT", "GWLST3.DBF/SMT",
                                       "GWD.DBF/SMT", "GWDL.DBF", "GWR.DBF/SMT", "GWU.DBF/SMT",
                                       "KRDEXT.DBF/SMT", "GWG.DBF/SMT", "GWGLST.DBF/SMT",
                                       "CIDLOG.DBF/SMT", "CIDLOG1.DBF/SMT"};
    EXPECT_EQ(clear, expectedClear);
    QStringList backup = expectedClear;
    backup.insert(1, QStringLiteral("QNWITH.DBF"));
    EXPECT_EQ(BackupTableFiles(), backup);

    const MonthFolderHooks hooks = MonthHooks();
    EXPECT_EQ(hooks.ensureTemplate, &EnsureMonthTemplate);
    EXPECT_EQ(hooks.pack, &PackMonthTable);
    EXPECT_EQ(hooks.creator, &CreateAttendanceStructure);
    EXPECT_EQ(hooks.converter, &ConvertAttendanceTable);
}

} // namespace
