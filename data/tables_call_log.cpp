/*
 * Describes one call log structure and uses it for two files, the log and its archive, which
 * therefore share fields, tags and opening order. The description is built on first use and handed
 * to the shared open, create and convert routines, so an edit to it reaches both files.
 */
#include "data/tables_call_log.h"

namespace gw {

using namespace tabledef;

namespace {

TableFamily makeFamily()
{
    TableFamily f;
    f.name = QStringLiteral("CallLog");
    f.maxFieldCount = 50;
    f.fields = {Text("DATE", 10),    Text("TIME", 8),   Text("EXT", 5),     Text("COM", 5),
                Text("TEL", 14),     Text("DURATION", 8), Logical("NULL"),  Text("STAT", 8),
                Text("OPNAME", 10),  Text("DBNAME", 8), Text("CODE", 10),   Memo("MEMO"),
                Memo("MEMO88"),      Memo("NAME"),      Text("CODE2", 10),  Memo("MEMO2")};
    ConverterDescription &c = f.converter;
    c.tests = {{QStringLiteral("EXT"), 'C'}, {QStringLiteral("NAME"), 'M'}};
    // DURATION hangs on the test for EXT: an older table without EXT is taken to lack both.
    c.copies = {{QStringLiteral("EXT"), QStringLiteral("EXT")},
                {QStringLiteral("DURATION"), QStringLiteral("EXT")}};
    for (const char *n : {"DATE", "TIME", "COM", "TEL", "NULL", "STAT", "OPNAME", "DBNAME", "CODE",
                          "MEMO"})
        c.copies.append({QLatin1String(n), QString()});
    // NAME likewise stands for CODE2 and MEMO2.
    for (const char *n : {"NAME", "CODE2", "MEMO2"})
        c.copies.append({QLatin1String(n), QStringLiteral("NAME")});
    return f;
}

TableFile makeFile(const char *name)
{
    TableFile f;
    f.fileName = QLatin1String(name);
    f.family = &CallLogFamily();
    // The filters leave records with a blank EXT or CODE out of those two orders, so a walk
    // through one of them does not show the whole log.
    f.tags = {Tag("DATE"), Tag("EXT", "EXT", "!EMPTY(EXT)"), Tag("TEL"),
              Tag("CODE", "CODE", "!EMPTY(CODE)")};
    // Opens in natural order although tags exist; a form selects a tag when it needs one.
    f.orderAfterOpen = 0;
    return f;
}

} // namespace

const TableFamily &CallLogFamily()
{
    static const TableFamily f = makeFamily();
    return f;
}

const TableFile &CallLogTableFile()
{
    static const TableFile f = makeFile("CIDLOG.DBF");
    return f;
}

const TableFile &CallArchiveTableFile()
{
    static const TableFile f = makeFile("CIDLOG1.DBF");
    return f;
}

void OpenCallLogTable(DataTable &table)
{
    OpenTableFile(table, CallLogTableFile());
}

void OpenCallArchiveTable(DataTable &table)
{
    OpenTableFile(table, CallArchiveTableFile());
}

bool CreateCallLogStructure(DataTable &, const QString &path)
{
    return CreateFamilyStructure(CallLogFamily(), path);
}

int ConvertCallLogTable(DataTable &newTable, DataTable &oldTable)
{
    return ConvertFamilyTable(newTable, oldTable, CallLogFamily());
}

} // namespace gw
