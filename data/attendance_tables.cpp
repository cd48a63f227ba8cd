/*
 * Describes the monthly attendance tables once and lets the other functions open, create, convert
 * and pack them from that description. makeFamily() lists the fields and the conversion rules, and
 * makeTemplate() adds the file name, folder and index tag. Opening a month goes through the
 * template file, while switching and packing work on a month file that is already there.
 */
#include "data/attendance_tables.h"

#include "core/paths.h"
#include "core/server_folder.h"

#include <QFileInfo>

#include <memory>

namespace gw {

using namespace tabledef;

namespace {

TableFamily makeFamily()
{
    TableFamily f;
    f.name = QStringLiteral("Attendance");
    f.maxFieldCount = 250;
    f.fields = {Text("GWMON01", 10), Text("GWMON02", 10), Number("GWMON03", 10), Number("GWMON04", 10)};
    ConverterDescription &c = f.converter;
    c.tests = {{QStringLiteral("GWMON01"), 'C'}};
    c.requiredTest = QStringLiteral("GWMON01");
    for (const char *n : {"GWMON01", "GWMON02", "GWMON03", "GWMON04"})
        c.copies.append({QLatin1String(n), QString()});
    QStringList marks, times, notes;
    // Each day has a mark, two times and a note: day 7 gives D07, D07S, D07E and D07A. The notes
    // are gathered here but their fields are appended in a loop of their own, so they stand after
    // all the other days' fields. With the four leading fields that makes 4 + 93 + 31 = 128,
    // within the limit of 250.
    for (int day = 1; day <= 31; ++day) {
        const QString d = QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0'));
        f.fields.append({d, 'C', 2, 0});
        f.fields.append({d + QLatin1Char('S'), 'C', 5, 0});
        f.fields.append({d + QLatin1Char('E'), 'C', 5, 0});
        marks << d;
        times << d + QLatin1Char('S') << d + QLatin1Char('E');
        notes << d + QLatin1Char('A');
    }
    for (int day = 1; day <= 31; ++day)
        f.fields.append({QStringLiteral("D%1A").arg(day, 2, 10, QLatin1Char('0')), 'C', 55, 0});
    for (const QStringList *group : {&marks, &times, &notes}) {
        for (const QString &n : *group)
            c.copies.append({n, QString()});
    }
    return f;
}

TableFile makeTemplate()
{
    TableFile f;
    f.fileName = QStringLiteral("GWMON.DBF");
    f.subFolder = QStringLiteral("MONTH");
    f.family = &AttendanceFamily();
    f.tags = {Tag("GWMON02")};
    // Order 1 is the single tag above, GWMON02.
    f.orderAfterOpen = 1;
    return f;
}

} // namespace

const TableFamily &AttendanceFamily()
{
    // Built on first use, so makeTemplate() can take its address whatever the order of static
    // initialisation.
    static const TableFamily f = makeFamily();
    return f;
}

const TableFile &AttendanceTemplateFile()
{
    static const TableFile f = makeTemplate();
    return f;
}

QString MonthFolder()
{
    return FindPath(GetServerFolder(), QStringLiteral("MONTH"));
}

void OpenAttendanceMonthTable(DataTable &table, const QString &yyyymm)
{
    OpenFromTemplate(table, AttendanceTemplateFile(), MonthFolder(),
                     QStringLiteral("M") + yyyymm + QStringLiteral(".DBF"));
}

void SwitchToMonthTable(DataTable &table, const QString &fileName)
{
    const QString folder = MonthFolder();
    bool exists = false;
    const QString path = ExistingPath(folder, fileName, &exists);
    // Tested before the close below, so a missing file leaves the table as it came in, open or
    // closed.
    if (!exists)
        return;
    table.close();
    // With its index, as every opener: writes through it keep M<YYYYMM>.NSX
    // current.
    TableDescription d = AttendanceTemplateFile().description();
    d.fileName = QFileInfo(path).fileName();
    // The folder passed on is already MONTH, so the template's subfolder must not be applied
    // again.
    d.subFolder.clear();
    OpenDescribedTable(table, d, folder);
}

bool CreateAttendanceStructure(DataTable &, const QString &path)
{
    return CreateFamilyStructure(AttendanceFamily(), path);
}

int ConvertAttendanceTable(DataTable &newTable, DataTable &oldTable)
{
    return ConvertFamilyTable(newTable, oldTable, AttendanceFamily());
}

bool EnsureMonthTemplate(DataTable &)
{
    const QString folder = EnsureFolder(GetServerFolder(), QStringLiteral("MONTH"));
    if (!folder.isEmpty())
        CreateFamilyStructureIfMissing(AttendanceFamily(), folder + AttendanceTemplateFile().fileName);
    return true;
}

bool PackMonthTable(DataTable &table, const QString &fileName)
{
    SwitchToMonthTable(table, fileName);
    // A closed table whose month file is missing is still closed here; having nothing to pack
    // counts as success.
    if (!table.isOpen())
        return true;
    const QString path = table.table().path();
    table.close();
    table.open(gwdb::OpenMode::Exclusive);
    // The index the switch made or checked stays current through the pack.
    std::unique_ptr<gwdb::CompoundIndex> index;
    const QString nsx = gwdb::CompoundIndex::pathFor(path);
    // Only a current index is attached; with a missing or outdated one the pack runs on the table
    // alone.
    if (QFileInfo::exists(nsx)
        && gwdb::CompoundIndex::inspect(nsx, table.table()).state == gwdb::IndexState::Current)
        index = gwdb::CompoundIndex::open(table.table(), nsx);
    table.table().pack();
    // The index was opened on this table, so it is released before the table closes.
    index.reset();
    table.close();
    return true;
}

} // namespace gw
