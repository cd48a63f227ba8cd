/*
 * Describes the fields, index tags and conversion rules of the consultation, reservation, listing
 * and waybill tables, then exposes them through small open, create and convert functions. A family
 * holds what files of the same structure share, and a table file adds a name and tags and points
 * back to its family. Opening works from the table file, while creating and converting work from
 * the family. During a conversion the copy lists carry fields over and the perRecord hooks rebuild
 * the caller-ID keys from the old phone text; the waybill batch carries no rows at all.
 */
#include "data/tables_service.h"

#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/tables_phone_keys.h"

namespace gw {

using namespace tabledef;

namespace {

// --- consultations ---------------------------------------------------------

TableFamily makeConsult()
{
    TableFamily f;
    f.name = QStringLiteral("Consult");
    f.maxFieldCount = 100;
    // GWT.DBF and GWTLST.DBF are both built from this list, so a field added or resized here
    // changes both files.
    f.fields = {Text("GWT05", 10), Text("GWT07", 10), Text("GWT50", 6),  Text("GWT51", 10),
                Text("GWT52", 10), Text("GWT53", 10), Text("GWT31", 7),  Text("GWT32", 40),
                Text("GWT33", 40), Text("GWT04", 10), Text("GWT01", 8),  Text("GWT12", 14),
                Text("GWT34", 14), Memo("GWT10"),     Memo("GWT11"),     Number("GWT40", 1),
                Text("GWT41", 8),  Text("GWT60", 10), Text("GWT61", 6),  Text("GWT62", 10),
                Memo("GWT63"),     Number("GWT70", 10), Number("GWT71", 10), Number("GWT72", 10),
                Memo("GWT88"),     Text("GWT98", 1),  Text("GWT99", 10), Text("CID12", 13),
                Text("CID34", 13), Text("CID12N", 4), Text("CID34N", 4)};
    ConverterDescription &c = f.converter;
    // Each test names an old field and the type it must have; a copy tied to a test is made only
    // when the old table passes it. This lets older files without these fields convert.
    c.tests = {{QStringLiteral("GWT04"), 'C'}, {QStringLiteral("GWT40"), 'N'},
               {QStringLiteral("GWT88"), 'M'}, {QStringLiteral("GWT53"), 'C'},
               {QStringLiteral("GWT70"), 'N'}, {QStringLiteral("GWT98"), 'C'}};
    addCopies(c, "GWT04", {"GWT04"});
    addCopies(c, nullptr, {"GWT01", "GWT05", "GWT07", "GWT10", "GWT11", "GWT12", "GWT31", "GWT32",
                           "GWT33", "GWT34"});
    // One test can stand for a group: GWT41 is copied only if GWT40 exists as a number.
    addCopies(c, "GWT40", {"GWT40", "GWT41"});
    addCopies(c, nullptr, {"GWT50", "GWT51", "GWT52"});
    addCopies(c, "GWT53", {"GWT53"});
    addCopies(c, "GWT98", {"GWT98"});
    addCopies(c, nullptr, {"GWT60", "GWT61", "GWT62", "GWT63"});
    addCopies(c, "GWT70", {"GWT70", "GWT71", "GWT72"});
    addCopies(c, "GWT88", {"GWT88"});
    // The CID fields are in no copy list because they are rebuilt here from the old phone text.
    // For example, 02-123-4567 gives CID12 021234567 and CID12N 4567.
    c.perRecord = [](ConvertRecord &r) {
        WriteLongPhoneKeys(r, QStringLiteral("CID12"), KeepDigits(r.oldString(QStringLiteral("GWT12"))));
        WriteLongPhoneKeys(r, QStringLiteral("CID34"), KeepDigits(r.oldString(QStringLiteral("GWT34"))));
    };
    c.memoTest = QStringLiteral("GWT88");
    c.problemArea = QStringLiteral("전화상담관리");
    return f;
}

TableFile makeConsultFile()
{
    TableFile f;
    f.fileName = QStringLiteral("GWT.DBF");
    f.family = &ConsultFamily();
    // The GWT07 tag sorts by GWT07 and then GWT50, which works because xBase text fields have a
    // fixed width. STR turns the number GWT40 into text so that it can be joined to GWT52. The
    // !Deleted() filter keeps records marked as deleted out of a tag, while TAG is keyed on that
    // mark.
    f.tags = {Tag("GWT07", "GWT07+GWT50", "!Deleted()"), Tag("GWT52", "GWT52+STR(GWT40)", "!Deleted()"),
              Tag("GWT01", "GWT01", "!Deleted()"), FilledTag("CID12"), FilledTag("CID34"),
              Tag("GWT32", "GWT32", "!Deleted()"), Tag("GWT51", "GWT51", "!Deleted()"),
              Tag("GWT53", "GWT53", "!Deleted()"), Tag("GWT62", "GWT62", "!Deleted()"),
              Tag("GWT40", "GWT40", "!Deleted()"), FilledTag("CID12N"), FilledTag("CID34N"),
              Tag("TAG", "Deleted()")};
    f.orderAfterOpen = 1;
    return f;
}

TableFile makeConsultArchiveFile()
{
    TableFile f;
    f.fileName = QStringLiteral("GWTLST.DBF");
    f.family = &ConsultFamily();
    // The same tag names do not mean the same keys as in GWT.DBF: GWT07 and GWT52 are given no
    // second part here, so a search key built for one file does not fit the other. Several tags
    // are also given no !Deleted() filter, and GWT05 and GWT98 are indexed only in the archive.
    f.tags = {Tag("GWT07"), Tag("GWT52", "GWT52", "!Deleted()"), Tag("GWT01"), FilledTag("CID12"),
              FilledTag("CID34"), Tag("GWT32", "GWT32", "!Deleted()"), Tag("GWT51"), Tag("GWT53"),
              Tag("GWT62"), Tag("GWT40"), Tag("GWT05"), Tag("GWT98"), FilledTag("CID12N"),
              FilledTag("CID34N"), Tag("TAG", "Deleted()")};
    f.orderAfterOpen = 1;
    return f;
}

// --- reservations ------------------------------------------------------------

TableFamily makeReservation()
{
    TableFamily f;
    f.name = QStringLiteral("Reservation");
    f.maxFieldCount = 50;
    f.fields = {Text("GWR01", 10), Text("GWR02", 5),  Text("GWR03", 10), Text("GWR04", 5),
                Memo("GWR10"),     Number("GWR11", 3), Text("GWR12", 10), Text("GWR13", 5),
                Text("GWR20", 10), Text("GWR21", 10), Logical("GWR30"),  Text("GWR99", 10),
                Text("GWM14", 14), Text("GWM12", 14), Text("GWM27", 14), Text("GWM34", 14),
                Text("CID12", 13), Text("CID27", 13), Text("CID34", 13), Text("CID12N", 4),
                Text("CID27N", 4), Text("CID34N", 4)};
    ConverterDescription &c = f.converter;
    // GWR12 also decides for GWR13, so both are skipped when the old table lacks GWR12 as text.
    c.tests = {{QStringLiteral("GWR12"), 'C'}, {QStringLiteral("GWM14"), 'C'}};
    addCopies(c, nullptr, {"GWR01", "GWR02", "GWR03", "GWR04", "GWR10", "GWR11", "GWR20", "GWR21",
                           "GWR30", "GWR99", "GWM12", "GWM27", "GWM34"});
    addCopies(c, "GWR12", {"GWR12", "GWR13"});
    addCopies(c, "GWM14", {"GWM14"});
    c.perRecord = [](ConvertRecord &r) {
        // Each suffix pairs a phone field with its keys, so 27 reads GWM27 and writes CID27 and
        // CID27N. The phone text itself is carried by the copy list above. GWM14 has no CID fields
        // and so is not in the loop.
        for (const char *n : {"12", "27", "34"}) {
            const QString number = QLatin1String(n);
            WriteLongPhoneKeys(r, QStringLiteral("CID") + number,
                               KeepDigits(r.oldString(QStringLiteral("GWM") + number)));
        }
    };
    return f;
}

TableFile makeReservationFile()
{
    TableFile f;
    f.fileName = QStringLiteral("GWR.DBF");
    f.family = &ReservationFamily();
    f.tags = {Tag("GWR01", "GWR01+GWR02"), Tag("GWR03", "GWR03+GWR04"), Tag("GWR20"),
              FilledTag("GWR21"), FilledTag("GWM14"), FilledTag("CID12"), FilledTag("CID34"),
              FilledTag("CID27"), FilledTag("CID12N"), FilledTag("CID34N"), FilledTag("CID27N"),
              Tag("TAG", "DELETED()")};
    f.orderAfterOpen = 1;
    return f;
}

// --- property listings -------------------------------------------------------

TableFamily makeListing()
{
    TableFamily f;
    f.name = QStringLiteral("Listing");
    f.maxFieldCount = 50;
    f.fields = {Text("GWU01", 10), Text("GWU10", 10), Text("GWU11", 20),  Memo("GWU12"),
                Memo("GWU13"),     Memo("GWU14"),     Text("GWU20", 20),  Text("GWU21", 10),
                Logical("GWU22"),  Text("GWU30", 10), Text("GWU31", 10),  Text("GWU40", 10),
                Text("GWU41", 10), Text("GWU80", 15), Text("GWU81", 10),  Text("GWU90", 1),
                Text("GWM05", 10), Text("GWM12", 14), Text("GWM34", 14),  Text("GWM34B", 14),
                Text("CID12", 13), Text("CID34", 13), Text("CID34B", 13), Text("CID12N", 4),
                Text("CID34N", 4), Text("CID34BN", 4)};
    ConverterDescription &c = f.converter;
    c.tests = {{QStringLiteral("GWU41"), 'C'}};
    // GWM12, GWM34 and GWM34B are absent from the copies because perRecord writes them in
    // reformatted form.
    addCopies(c, nullptr, {"GWU01", "GWU10", "GWU11", "GWU12", "GWU13", "GWU14", "GWU20", "GWU30",
                           "GWU31", "GWU40"});
    addCopies(c, "GWU41", {"GWU41"});
    addCopies(c, nullptr, {"GWU80", "GWU81", "GWU90", "GWM05"});
    c.perRecord = [](ConvertRecord &r) {
        for (const char *n : {"12", "34", "34B"}) {
            const QString number = QLatin1String(n);
            const QString digits = KeepDigits(r.oldString(QStringLiteral("GWM") + number));
            // A phone without digits writes neither its GWM field nor its keys.
            if (digits.isEmpty())
                continue;
            r.setString(QStringLiteral("GWM") + number, FormatPhoneNumber(digits));
            // Stricter than the reservation rule: the digits 1234 still give a phone field but no
            // keys, whereas WriteLongPhoneKeys would store 1234 as the last four. The suffix 34B
            // yields CID34B and CID34BN.
            WritePhoneKeys(r, QStringLiteral("CID") + number, digits);
        }
    };
    return f;
}

TableFile makeListingFile()
{
    TableFile f;
    f.fileName = QStringLiteral("GWU.DBF");
    f.family = &ListingFamily();
    f.tags = {Tag("GWU01"), Tag("GWU10"), FilledTag("GWU21"), Tag("GWU22"), Tag("GWU90", "GWU90+GWU10"),
              FilledTag("CID12"), FilledTag("CID34"), FilledTag("CID34B"), FilledTag("CID12N"),
              FilledTag("CID34N"), FilledTag("CID34BN"), Tag("TAG", "DELETED()")};
    f.orderAfterOpen = 1;
    return f;
}

// --- waybill batch -----------------------------------------------------------

TableFamily makeWaybill()
{
    TableFamily f;
    f.name = QStringLiteral("Waybill");
    f.maxFieldCount = 99;
    f.fields = {Text("KRD01", 5),   Text("KRD02", 10),  Text("KRD03", 1),   Text("KRD04", 4),
                Text("KRD05", 10),  Text("KRD10", 40),  Text("KRD11", 10),  Text("KRD12", 20),
                Text("KRD13", 15),  Text("KRD14", 15),  Text("KRD20", 80),  Text("KRD20C", 15),
                Text("KRD21", 60),  Text("KRD22", 30),  Text("KRD23", 30),  Memo("KRD24"),
                Number("KRD25", 10), Number("KRD26", 10), Number("KRD27", 10), Number("KRD28", 10),
                Text("KRD30", 40),  Text("KRD31", 15),  Text("KRD32", 10),  Text("KRD33", 25),
                Number("KRD34", 10), Number("KRD35", 10), Memo("KRD36"),    Text("KRD37", 10),
                Text("KRD40", 40),  Text("KRD41", 14),  Text("KRD42", 14),  Text("KRD43", 20),
                Text("KRD44", 30),  Memo("KRD45"),      Text("KRD50", 40),  Text("KRD51", 14),
                Text("KRD52", 14),  Text("KRD53", 7),   Text("KRD54", 60),  Text("KRD55", 60),
                Memo("KRD56"),      Number("KRD60", 10), Number("KRD61", 10, 1), Text("KRD70", 10),
                Text("KRD71", 10),  Text("KRD72", 10),  Text("KRD80", 2),   Memo("KRD81"),
                Text("KRD82", 4),   Text("KRD90", 1),   Text("NUM31", 15),  Text("CID41", 13),
                Text("CID42", 13),  Text("CID51", 13),  Text("CID52", 13),  Text("CID41N", 4),
                Text("CID42N", 4),  Text("CID51N", 4),  Text("CID52N", 4)};
    // With no rows carried there are no tests or copies to declare, so a new field only has to be
    // added to the list above.
    f.converter.carriesRows = false;
    return f;
}

TableFile makeWaybillFile()
{
    TableFile f;
    f.fileName = QStringLiteral("KRDEXT.DBF");
    f.family = &WaybillFamily();
    f.tags = {Tag("KRD11"), Tag("TAG", "DELETED()")};
    f.orderAfterOpen = 1;
    return f;
}

} // namespace

// Each object is built on the first call and lives until the program ends, which lets table files
// hold a pointer to their family and callers keep references. A file builder calls its family's
// accessor, so the family exists first; a family builder must not call back into a file accessor.
const TableFamily &ConsultFamily() { static const TableFamily f = makeConsult(); return f; }
const TableFamily &ReservationFamily() { static const TableFamily f = makeReservation(); return f; }
const TableFamily &ListingFamily() { static const TableFamily f = makeListing(); return f; }
const TableFamily &WaybillFamily() { static const TableFamily f = makeWaybill(); return f; }
const TableFile &ConsultTableFile() { static const TableFile f = makeConsultFile(); return f; }
const TableFile &ConsultArchiveTableFile() { static const TableFile f = makeConsultArchiveFile(); return f; }
const TableFile &ReservationTableFile() { static const TableFile f = makeReservationFile(); return f; }
const TableFile &ListingTableFile() { static const TableFile f = makeListingFile(); return f; }
const TableFile &WaybillTableFile() { static const TableFile f = makeWaybillFile(); return f; }

void OpenConsultTable(DataTable &table) { OpenTableFile(table, ConsultTableFile()); }
void OpenConsultArchiveTable(DataTable &table) { OpenTableFile(table, ConsultArchiveTableFile()); }
// The table argument is unused and is there so that the function fits the creator slot of a
// registration; the path alone says where to build.
bool CreateConsultStructure(DataTable &, const QString &path) { return CreateFamilyStructure(ConsultFamily(), path); }
// Serves both GWT.DBF and GWTLST.DBF, since the rules belong to the shared family. The new table
// comes first.
int ConvertConsultTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, ConsultFamily()); }

void OpenReservationTable(DataTable &table) { OpenTableFile(table, ReservationTableFile()); }
bool CreateReservationStructure(DataTable &, const QString &path) { return CreateFamilyStructure(ReservationFamily(), path); }
int ConvertReservationTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, ReservationFamily()); }

void OpenListingTable(DataTable &table) { OpenTableFile(table, ListingTableFile()); }
bool CreateListingStructure(DataTable &, const QString &path) { return CreateFamilyStructure(ListingFamily(), path); }
int ConvertListingTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, ListingFamily()); }

void OpenWaybillTable(DataTable &table) { OpenTableFile(table, WaybillTableFile()); }
bool CreateWaybillStructure(DataTable &, const QString &path) { return CreateFamilyStructure(WaybillFamily(), path); }
// Both tables are still passed on, but the family's carriesRows flag leaves the new one empty.
int ConvertWaybillTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, WaybillFamily()); }

} // namespace gw
