/*
 * Describes the event log, pick list, postal code, coin and schedule tables, and opens, creates
 * and converts them from those descriptions. The first three open through a fixed table file,
 * while coin and schedule tables open from a template in their own folder, under a name made from
 * the caller's id or number or given in full. Pick lists get a second pass after conversion that
 * takes numbering prefixes off the copied values. Families and files are static objects built on
 * first use, and each file points to its family.
 */
#include "data/tables_support.h"

#include "core/paths.h"
#include "core/server_folder.h"

namespace gw {

using namespace tabledef;

namespace {

TableFamily makeEventLog()
{
    TableFamily f;
    f.name = QStringLiteral("EventLog");
    f.maxFieldCount = 6;
    f.fields = {Text("QNEVENT01", 10), Text("QNEVENT02", 5), Text("QNEVENT03", 3),
                Text("QNEVENT04", 4),  Text("QNEVENT05", 10), Text("QNEVENT06", 10)};
    addCopies(f.converter, nullptr, {"QNEVENT01", "QNEVENT02", "QNEVENT03", "QNEVENT04",
                                     "QNEVENT05", "QNEVENT06"});
    return f;
}

struct PickColumn {
    const char *name;
    int width;
    bool tested;   // copied only when the old table has it as text
};

// One row drives the field, its copy and, if marked, its test, so a new column needs only a new
// row here. The row order is also the field order of the table.
const PickColumn kPickColumns[] = {
    {"GWU11", 20, true},   {"GWU80", 15, true},   {"GWM18", 19, true},   {"APTETC", 10, false},
    {"VRK03", 22, false},  {"VRK04", 22, false},  {"VRK08", 22, true},   {"VRK10", 36, false},
    {"VRK11", 22, false},  {"VRK13", 22, false},  {"VRK14", 36, false},  {"VRK16", 6, false},
    {"VRK17", 8, false},   {"VRK17E", 8, false},  {"VRK19", 10, false},  {"VRK21", 36, false},
    {"VRK32", 18, false},  {"VRK34", 18, false},  {"VRK82", 22, true},   {"DQF041", 12, true},
    {"DQF042", 12, true},  {"UZ016", 10, false},  {"UZ020", 10, false},  {"UZ032", 6, false},
    {"OXH23", 10, true},   {"OXW20", 10, true},   {"FNB041", 12, false}, {"FNB042", 12, false},
    {"FNB09", 20, false},  {"QNB0211", 12, false}, {"QNB0212", 4, false}, {"QNB022", 12, false},
    {"QNC14", 40, false},  {"QNC15", 40, false},  {"QNCOM02", 20, true}, {"QNCOM03", 20, true},
    {"QNCOM04", 20, true}, {"QNCOM05", 20, true}, {"QNCOM06", 20, true}, {"QNCOM07", 20, true},
    {"QNCOM08", 20, true}, {"QNCOM09", 20, true}, {"QNCOM10", 20, true}, {"QNCOM11", 20, true},
    {"QNCOM12", 20, true}, {"QNCOM13", 20, true}, {"QNLST03", 30, false}, {"QNM04", 10, false},
    {"QNM042", 10, false}, {"QNM04M", 10, false}, {"QNM26", 14, true},   {"QNM51", 8, false},
    {"QNM55", 12, false},  {"QNM09", 16, false},  {"QNM092", 16, true},  {"QNMS04", 20, false},
    {"RRJ03", 18, false},  {"RRJ11", 10, true},   {"RRJ12", 10, false},  {"RRJ15", 10, false},
};

// Second pass of a pick-list conversion: numbering prefixes removed.
void stripPickListPrefixes(DataTable &newTable)
{
    gwdb::Table &t = newTable.table();
    for (bool ok = t.first(); ok; ok = t.skip(1)) {
        // The lock covers all edits of one record and is released before moving to the next.
        t.lockRecord();
        try {
            for (int i = 0; i < t.fieldCount(); ++i) {
                const QByteArray value = t.paddedText(i);
                const QByteArray stripped = StripNumberingPrefix(value);
                // Only a removed prefix changes the length, so comparing sizes is enough, and
                // untouched fields are not written.
                if (stripped.size() != value.size())
                    t.setText(i, stripped);
            }
        } catch (...) {
            // Release the lock before passing the error on, otherwise a failed write would leave
            // the record locked.
            t.unlock();
            throw;
        }
        t.unlock();
    }
}

TableFamily makePickList()
{
    TableFamily f;
    f.name = QStringLiteral("PickList");
    f.maxFieldCount = 200;
    for (const PickColumn &col : kPickColumns) {
        f.fields.append(Text(col.name, col.width));
        // An untested column gets an empty test name and is copied without a condition. A tested
        // one names itself, and the matching test below requires type C in the old table.
        f.converter.copies.append({QLatin1String(col.name), col.tested ? QLatin1String(col.name) : QString()});
        if (col.tested)
            f.converter.tests.append({QLatin1String(col.name), 'C'});
    }
    // The hook works on the new table alone, so the rows must already be there.
    f.converter.afterLoop = stripPickListPrefixes;
    return f;
}

TableFamily makePostCode()
{
    TableFamily f;
    f.name = QStringLiteral("PostCode");
    f.maxFieldCount = 20;
    f.fields = {Text("ZIPCODE", 7), Text("SIDO", 4), Text("GUGUN", 13), Text("DONG", 51),
                Text("BUNJI", 26),  Text("DDD", 3),  Text("ETC", 70)};
    addCopies(f.converter, nullptr, {"ZIPCODE", "SIDO", "GUGUN", "DONG", "BUNJI", "DDD", "ETC"});
    return f;
}

TableFamily makeCoin()
{
    TableFamily f;
    f.name = QStringLiteral("Coin");
    f.maxFieldCount = 7;
    f.fields = {Text("QNB01", 2),    Text("QNB02", 12),   Text("QNB03", 26), Memo("QNB09"),
                Number("QNB11", 9), Number("QNB12", 9), Number("QNB13", 9)};
    ConverterDescription &c = f.converter;
    // QNB09 is copied only from an old table where it is a memo; the other fields have no such
    // condition.
    c.tests = {{QStringLiteral("QNB09"), 'M'}};
    addCopies(c, nullptr, {"QNB01", "QNB02", "QNB03"});
    addCopies(c, "QNB09", {"QNB09"});
    addCopies(c, nullptr, {"QNB11", "QNB12", "QNB13"});
    c.memoTest = QStringLiteral("QNB09");
    c.problemArea = QStringLiteral("금전관리");
    return f;
}

TableFamily makeSchedule()
{
    TableFamily f;
    f.name = QStringLiteral("Schedule");
    // Five fixed fields plus the 2 x 17 added in the loop make 39, so a change in the number of
    // slots has to be followed here.
    f.maxFieldCount = 39;
    f.fields = {Text("DATE", 10), Text("LUNAR", 10), Text("QNM99", 9), Text("STR1", 46), Memo("MEMO1")};
    ConverterDescription &c = f.converter;
    c.tests = {{QStringLiteral("STR1"), 'C'}, {QStringLiteral("MEMO1"), 'M'}};
    addCopies(c, nullptr, {"DATE", "LUNAR", "QNM99"});
    addCopies(c, "STR1", {"STR1"});
    addCopies(c, "MEMO1", {"MEMO1"});
    for (char kind : {'H', 'T'}) {
        for (int i = 1; i <= 17; ++i) {
            // Two digits with a leading zero give H01 to H17, then T01 to T17. The H fields are 5
            // wide and the T fields 40.
            const QString name = QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(i, 2, 10, QLatin1Char('0'));
            f.fields.append({name, 'C', kind == 'H' ? 5 : 40, 0});
            c.copies.append({name, QString()});
        }
    }
    c.memoTest = QStringLiteral("MEMO1");
    c.problemArea = QStringLiteral("일정관리");
    return f;
}

TableFile makeFile(const char *name, const char *folder, const TableFamily &family,
                   QList<gwdb::TagDef> tags, int order, bool callerNamesTable)
{
    TableFile f;
    f.fileName = QLatin1String(name);
    f.subFolder = folder ? QLatin1String(folder) : QString();
    // Only the address is kept, so the family must be one of the static objects, never a local.
    f.family = &family;
    f.tags = std::move(tags);
    f.orderAfterOpen = order;
    f.callerNamesTable = callerNamesTable;
    return f;
}

} // namespace

QByteArray StripNumberingPrefix(const QByteArray &value)
{
    // Two-character prefixes are tried first: 12.House becomes House. The size check keeps the
    // index in range for short or empty values.
    if (value.size() >= 3 && value[2] == '.') {
        const QByteArray two = value.left(2);
        if (two >= QByteArray("00") && two <= QByteArray("99"))
            return value.mid(3);
    }
    // One digit or capital letter before the dot also counts, so A.House becomes House, while
    // a.House is kept. Just one prefix is taken off: 1.2.Room becomes 2.Room, and a second run
    // would shorten it again.
    if (value.size() >= 2 && value[1] == '.') {
        const char c = value[0];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            return value.mid(2);
    }
    return value;
}

const TableFamily &EventLogFamily() { static const TableFamily f = makeEventLog(); return f; }
const TableFamily &PickListFamily() { static const TableFamily f = makePickList(); return f; }
const TableFamily &PostCodeFamily() { static const TableFamily f = makePostCode(); return f; }
const TableFamily &CoinFamily() { static const TableFamily f = makeCoin(); return f; }
const TableFamily &ScheduleFamily() { static const TableFamily f = makeSchedule(); return f; }

const TableFile &EventLogTableFile()
{
    // No tags, hence order 0; the files with tags here use 1.
    static const TableFile f = makeFile("QNEVENT.DBF", nullptr, EventLogFamily(), {}, 0, false);
    return f;
}

const TableFile &PickListTableFile()
{
    static const TableFile f = makeFile("QNWITH.DBF", nullptr, PickListFamily(), {}, 0, true);
    return f;
}

const TableFile &PostCodeTableFile()
{
    static const TableFile f = makeFile("POSTCODE.DBF", nullptr, PostCodeFamily(),
                                        {Tag("ZIPCODE"), Tag("ETC")}, 1, true);
    return f;
}

const TableFile &CoinTemplateFile()
{
    static const TableFile f = makeFile("QNCOIN.DBF", "COIN", CoinFamily(),
                                        {Tag("QNB01"), Tag("QNB02")}, 1, false);
    return f;
}

const TableFile &ScheduleTemplateFile()
{
    static const TableFile f = makeFile("QNTIME.DBF", "TIME", ScheduleFamily(), {Tag("DATE")}, 1, false);
    return f;
}

void OpenEventLog(DataTable &t) { OpenTableFile(t, EventLogTableFile()); }
bool CreateEventLogStructure(DataTable &, const QString &p) { return CreateFamilyStructure(EventLogFamily(), p); }
int ConvertEventLogTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, EventLogFamily()); }

void OpenPickListTable(DataTable &t) { OpenTableFile(t, PickListTableFile()); }
bool CreatePickListStructure(DataTable &, const QString &p) { return CreateFamilyStructure(PickListFamily(), p); }
// The prefix pass runs inside this call through the family's afterLoop hook, so each conversion
// takes off one level of numbering.
int ConvertPickListTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, PickListFamily()); }

void OpenPostCodeTable(DataTable &t) { OpenTableFile(t, PostCodeTableFile()); }
bool CreatePostCodeStructure(DataTable &, const QString &p) { return CreateFamilyStructure(PostCodeFamily(), p); }
int ConvertPostCodeTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, PostCodeFamily()); }

void OpenCoinTable(DataTable &table, const QString &id)
{
    const TableFile &tmpl = CoinTemplateFile();
    // An id of 07 names DB07.DBF in the COIN folder; the id goes in as given, without padding.
    OpenFromTemplate(table, tmpl, FindPath(GetServerFolder(), tmpl.subFolder),
                     QStringLiteral("DB") + id + QStringLiteral(".DBF"));
}
bool CreateCoinStructure(DataTable &, const QString &p) { return CreateFamilyStructure(CoinFamily(), p); }
int ConvertCoinTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, CoinFamily()); }

void OpenScheduleTable(DataTable &table, int number)
{
    // The number is not padded, so 5 gives QN5.DBF.
    OpenScheduleTableFile(table, QStringLiteral("QN") + QString::number(number) + QStringLiteral(".DBF"));
}

void OpenScheduleTableFile(DataTable &table, const QString &fileName)
{
    const TableFile &tmpl = ScheduleTemplateFile();
    // The folder comes from the template description, while the name is the caller's and must
    // already include the extension.
    OpenFromTemplate(table, tmpl, FindPath(GetServerFolder(), tmpl.subFolder), fileName);
}
bool CreateScheduleStructure(DataTable &, const QString &p) { return CreateFamilyStructure(ScheduleFamily(), p); }
int ConvertScheduleTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, ScheduleFamily()); }

} // namespace gw
