// Every table of the system: created by its creator, opened by its opener
// (the .NSX built with exactly the listed tags, in order), compared with its
// field list, and read back empty and filled by python3-dbfread.

#include "data/attendance_tables.h"
#include "data/tables_registry.h"
#include "data/tables_support.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/dbfread.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Counts kept apart from the table descriptions, so a field or tag added or dropped there fails
// until the number here is changed too.
struct Expected {
    const char *file;
    int fields;
    int tags;
};

// A table of AllTableFiles() without a row here fails its test at once. Zero tags means the opener
// must leave no index at all.
const Expected kExpected[] = {
    {"QNEVENT.DBF", 6, 0},  {"QNWITH.DBF", 60, 0}, {"GWT.DBF", 31, 13},    {"GWTLST.DBF", 31, 15},
    {"GWM.DBF", 78, 39},    {"GWN.DBF", 78, 39},   {"GWLST.DBF", 14, 1},   {"GWLST2.DBF", 16, 3},
    {"GWLST3.DBF", 16, 3},  {"GWD.DBF", 12, 3},    {"GWDL.DBF", 12, 3},    {"GWR.DBF", 22, 12},
    {"GWU.DBF", 26, 12},    {"GWG.DBF", 11, 3},    {"GWGLST.DBF", 7, 2},   {"KRDEXT.DBF", 59, 2},
    {"CIDLOG.DBF", 16, 4},  {"CIDLOG1.DBF", 16, 4}, {"POSTCODE.DBF", 7, 2}, {"QNCOIN.DBF", 7, 2},
    {"QNTIME.DBF", 39, 1},  {"GWMON.DBF", 128, 1},
};

// The creator and opener of a table file, and the file the opener opens
// (folder tables open a copy of their template).
struct Access {
    // Called with a scratch table and the full path of the file to make.
    TableCreator creator = nullptr;
    std::function<void(DataTable &)> open;
    QString opened;   // relative to the data folder
};

// Finds the registration by the address of the TableFile, not by its name, so the caller must pass
// the registry's own object and not a copy. Three kinds of table outside the system check are told
// apart by hand, the last being whatever remains: the monthly attendance table.
Access accessFor(const TableFile &file)
{
    for (const TableRegistration &r : SystemCheckRegistrations()) {
        if (r.table == &file) {
            const QString name = file.fileName;
            // The opener and the name are copied into the closure, but the file is held by
            // reference and must outlive the Access.
            auto opener = r.opener;
            return {r.creator,
                    [opener, name, &file](DataTable &t) {
                        // Such an opener takes the table name from the DataTable, so the name has
                        // to be set before the call.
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
    // The opener's argument becomes part of the file name: "000123" opens COIN/DB000123.DBF, while
    // the creator makes the template.
    if (&file == &CoinTemplateFile())
        return {CreateCoinStructure, [](DataTable &t) { OpenCoinTable(t, QStringLiteral("000123")); },
                QStringLiteral("COIN/DB000123.DBF")};
    // Here the argument is a number: 1234 opens TIME/QN1234.DBF.
    if (&file == &ScheduleTemplateFile())
        return {CreateScheduleStructure, [](DataTable &t) { OpenScheduleTable(t, 1234); },
                QStringLiteral("TIME/QN1234.DBF")};
    // No test is made for the attendance template, so a new table that is neither registered nor
    // handled above would end up here and be opened as a month.
    return {CreateAttendanceStructure,
            [](DataTable &t) { OpenAttendanceMonthTable(t, QStringLiteral("200706")); },
            QStringLiteral("MONTH/M200706.DBF")};
}

// The value each field gets in the filled table.
QString textValue(const gwdb::FieldDef &f)
{
    // One byte cannot hold a two-byte syllable.
    if (f.width < 2)
        return QStringLiteral("Y");
    // Mixes two-byte syllables with the field name, so that values differ between fields and the
    // cut can fall inside a character. For a ten-byte field GWD01 the text up to the second
    // syllable takes 2+5+2 = 9 bytes; the next one would need 11, so the cut is made at 9.
    const QByteArray bytes = cp949::encode(QStringLiteral("가") + f.name + QStringLiteral("나다라마바사아자차카타파하"));
    return cp949::decode(bytes.left(gwdb::fieldcodec::safeCut(bytes, f.width))).trimmed();
}

double numberValue(const gwdb::FieldDef &f)
{
    // The values must fit the width: 42 needs two digits, so a field of width 1 gets 7.
    return f.decimals > 0 ? 1.5 : (f.width >= 2 ? 42 : 7);
}

class AllTables : public ::testing::TestWithParam<const TableFile *> {
protected:
    void SetUp() override { folders.useDataFolder(); }
    test::TestFolders folders;
};

// Takes one table through its whole life: create it, let the opener build the index, compare the
// structure, read it empty with dbfread, fill one record, open it again and read the record back.
// The creator has to run first, because folder tables are opened as copies of the template it
// makes.
TEST_P(AllTables, CreatedOpenedComparedAndReadBack)
{
    const TableFile &file = *GetParam();
    const TableFamily &family = *file.family;
    const Expected *expected = nullptr;
    for (const Expected &e : kExpected) {
        if (file.fileName == QLatin1String(e.file))
            expected = &e;
    }
    // Stops here, as expected is read through the pointer next.
    ASSERT_NE(expected, nullptr) << file.fileName.toStdString();
    EXPECT_EQ(family.fields.size(), expected->fields);
    EXPECT_EQ(file.tags.size(), expected->tags);
    // CreateDescribedStructure() refuses a description with more fields than its limit.
    EXPECT_LE(family.fields.size(), family.maxFieldCount);

    const Access access = accessFor(file);
    const QString data = folders.dataFolder();
    // The file name is appended directly, so either folder path must end in a slash.
    const QString dir = file.subFolder.isEmpty() ? data : EnsureFolder(data, file.subFolder);
    DataTable scratch;
    ASSERT_TRUE(access.creator(scratch, dir + file.fileName));
    // The memo file must exist exactly when the table has a memo field, so an unneeded one fails
    // as well.
    EXPECT_EQ(QFileInfo::exists(dir + QFileInfo(file.fileName).completeBaseName() + ".SMT"), file.hasMemo());

    // The reference structure, made by the same creator elsewhere.
    const QString reference = EnsureFolder(data, QStringLiteral("TMP")) + file.fileName;
    ASSERT_TRUE(access.creator(scratch, reference));

    const QString opened = data + access.opened;
    // Makes sure that the opener has to build the index itself. If there is none, remove() merely
    // returns false.
    QFile::remove(gwdb::CompoundIndex::pathFor(opened));
    {
        DataTable t;
        access.open(t);
        ASSERT_TRUE(t.isOpen());
        if (file.tags.isEmpty()) {
            EXPECT_EQ(t.index(), nullptr);
            EXPECT_FALSE(QFileInfo::exists(gwdb::CompoundIndex::pathFor(opened)));
        } else {
            ASSERT_NE(t.index(), nullptr);
            ASSERT_EQ(t.index()->tagCount(), file.tags.size());
            for (int i = 0; i < file.tags.size(); ++i) {
                // Tags count from 1 in the index but from 0 in the description.
                const gwdb::TagDef tag = t.index()->tag(i + 1);
                // Tag names may differ in case; key expressions and conditions must match to the
                // letter.
                EXPECT_EQ(tag.name.toUpper(), file.tags[i].name.toUpper()) << i;
                EXPECT_EQ(tag.keyExpr, file.tags[i].keyExpr) << i;
                EXPECT_EQ(tag.condition, file.tags[i].condition) << i;
                EXPECT_EQ(tag.descending, file.tags[i].descending) << i;
            }
            EXPECT_TRUE(QFileInfo::exists(gwdb::CompoundIndex::pathFor(opened)));
        }
        // Without tags there is no order to choose, and the cursor stays at 0.
        EXPECT_EQ(t.cursor().order(), file.tags.isEmpty() ? 0 : file.orderAfterOpen);

        const gwdb::Table &table = t.table();
        // An ASSERT, because the loop below uses the same position in both lists.
        ASSERT_EQ(table.fieldCount(), family.fields.size());
        for (int i = 0; i < family.fields.size(); ++i) {
            const gwdb::FieldDef &f = family.fields[i];
            EXPECT_EQ(table.field(i).name, f.name);
            EXPECT_EQ(table.field(i).type, f.type);
            // A logical is created one byte wide whatever width its description gives.
            EXPECT_EQ(table.field(i).width, f.type == 'L' ? 1 : f.width) << f.name.toStdString();
            EXPECT_EQ(table.field(i).decimals, f.decimals);
        }
        gwdb::Table ref;
        ref.open(reference, gwdb::OpenMode::Shared);
        EXPECT_TRUE(CompareStructures(table, ref));
        ref.close();
    }

    // Read back empty.
    const bool raw = file.hasMemo();
    // Tables with a memo field are read raw, which changes the form of the values: numbers and
    // logicals then come as text and are checked differently below.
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
                // textValue() has already cut the text to the field width, so nothing is lost in
                // storing it and the same call gives the expected value later.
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
        // No post() comes before this, so unlock() and close() must be enough to get the record
        // written; the reopened count and the second dbfread pass depend on it.
        table.unlock();
        t.close();
        DataTable again;
        access.open(again);
        // Counted in the order the opener sets, so where there are tags the new record must have
        // reached the index as well as the table.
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
            // Raw numbers are padded text, so they are trimmed and converted before comparing.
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
            // Checks the reference kept in the table and not the memo text: 20 characters that
            // must not all be zero.
            EXPECT_NE(v.toString(), QString(20, QLatin1Char('0'))) << f.name.toStdString();
            EXPECT_EQ(v.toString().size(), 20) << f.name.toStdString();
            break;
        }
    }
}

std::string tableName(const ::testing::TestParamInfo<const TableFile *> &info)
{
    QString name = info.param->fileName;
    // Test names may hold letters, digits and underscores but no dot, so the extension goes:
    // GWD.DBF becomes GWD.
    name.chop(4);
    return name.toStdString();
}

// The two iterators come from separate calls, so AllTableFiles() must hand out the same lasting
// list each time. Its pointers are also what accessFor() compares.
INSTANTIATE_TEST_SUITE_P(EveryTable, AllTables, ::testing::ValuesIn(AllTableFiles().begin(), AllTableFiles().end()),
                         tableName);

// Compares whole lists, so a table that is moved, missing or added fails, as does a changed "/SMT"
// ending.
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
        // Clearing asks for the opener alone; creator and converter may be missing here.
        EXPECT_TRUE(r.opener) << r.file.toStdString();
    }
    // Not the check's order: QNWITH.DBF is left out and KRDEXT.DBF comes before the two GWG
    // tables.
    const QStringList expectedClear = {"QNEVENT.DBF", "GWT.DBF/SMT", "GWTLST.DBF/SMT", "GWM.DBF/SMT",
                                       "GWN.DBF/SMT", "GWLST.DBF/SMT", "GWLST2.DBF/SMT", "GWLST3.DBF/SMT",
                                       "GWD.DBF/SMT", "GWDL.DBF", "GWR.DBF/SMT", "GWU.DBF/SMT",
                                       "KRDEXT.DBF/SMT", "GWG.DBF/SMT", "GWGLST.DBF/SMT",
                                       "CIDLOG.DBF/SMT", "CIDLOG1.DBF/SMT"};
    EXPECT_EQ(clear, expectedClear);
    QStringList backup = expectedClear;
    // The backup covers the cleared tables in the same order, with QNWITH.DBF added in second
    // place.
    backup.insert(1, QStringLiteral("QNWITH.DBF"));
    EXPECT_EQ(BackupTableFiles(), backup);

    // The hooks must be these very functions, compared by address.
    const MonthFolderHooks hooks = MonthHooks();
    EXPECT_EQ(hooks.ensureTemplate, &EnsureMonthTemplate);
    EXPECT_EQ(hooks.pack, &PackMonthTable);
    EXPECT_EQ(hooks.creator, &CreateAttendanceStructure);
    EXPECT_EQ(hooks.converter, &ConvertAttendanceTable);
}

} // namespace
