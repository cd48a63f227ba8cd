/*
 * Holds the accounts tables as data: field lists, index tags and the rules for carrying old
 * records over. A TableFamily describes a structure and a TableFile ties a file name and tags to
 * one family, so two files can share a structure. Both are built on first request and kept for the
 * rest of the program. The Open, Create and Convert functions at the end only pass these
 * descriptions to the shared routines, so a change of layout is made in the make functions, where
 * fields, tests and copies have to agree.
 */
#include "data/tables_accounts.h"

namespace gw {

using namespace tabledef;

namespace {

// Stores a pointer to the family, not a copy, so the family must outlive the result. The callers
// below pass the static objects returned by the Family functions. With callerNamesTable set, the
// name already in the caller's DataTable is kept.
TableFile makeFile(const char *name, const TableFamily &family, QList<gwdb::TagDef> tags,
                   bool callerNamesTable = false)
{
    TableFile f;
    f.fileName = QLatin1String(name);
    f.family = &family;
    f.tags = std::move(tags);
    // Selects the first tag, so the position of a tag in its list matters: putting another one
    // first changes the order in which the table opens.
    f.orderAfterOpen = 1;
    f.callerNamesTable = callerNamesTable;
    return f;
}

TableFamily makeReceivable()
{
    TableFamily f;
    f.name = QStringLiteral("Receivable");
    f.maxFieldCount = 30;
    f.fields = {Text("GWLST01", 11),  Text("GWLST02", 10),  Memo("GWLST03"),
                Number("GWLST04", 10), Number("GWLST05", 10), Number("GWLST06", 10),
                Number("GWLST07", 10), Number("GWLST08", 10), Number("GWLST09", 9),
                Number("GWLST10", 9),  Text("GWLST11", 10),  Number("GWLST12", 10),
                Memo("GWLST88"),       Text("GWLST99", 10)};
    ConverterDescription &c = f.converter;
    // A test pairs a field name with a type letter and tells whether an older table already has
    // that field. One field stands for the group added with it: GWLST09 also decides GWLST10, and
    // GWLST11 also decides GWLST12.
    c.tests = {{QStringLiteral("GWLST09"), 'N'}, {QStringLiteral("GWLST11"), 'C'}};
    // A null test name makes the copies unconditional. A new field that should survive a
    // conversion needs an entry in one of these lists as well as in f.fields.
    addCopies(c, nullptr, {"GWLST01", "GWLST02", "GWLST03", "GWLST04", "GWLST05", "GWLST06",
                           "GWLST07", "GWLST08"});
    addCopies(c, "GWLST09", {"GWLST09", "GWLST10"});
    addCopies(c, "GWLST11", {"GWLST11", "GWLST12"});
    addCopies(c, nullptr, {"GWLST88"});
    return f;
}

TableFamily makeCashBook()
{
    TableFamily f;
    f.name = QStringLiteral("CashBook");
    f.maxFieldCount = 50;
    f.fields = {Text("GWLST01", 10),  Text("GWLST02", 10),  Text("GWLST03", 1),
                Text("GWLST04", 1),   Text("GWLST05", 30),  Memo("GWLST06"),
                Text("GWLST07", 30),  Number("GWLST20", 9), Number("GWLST21", 9),
                Number("GWLST22", 10), Number("GWLST23", 9), Number("GWLST26", 10),
                Number("GWLST27", 10), Number("GWLST30", 10), Text("GWLST40", 2),
                Memo("GWLST88")};
    ConverterDescription &c = f.converter;
    // GWLST40 is the one field here that depends on a test; the other fifteen are copied
    // unconditionally.
    c.tests = {{QStringLiteral("GWLST40"), 'C'}};
    addCopies(c, nullptr, {"GWLST01", "GWLST02", "GWLST03", "GWLST04", "GWLST05", "GWLST06",
                           "GWLST07", "GWLST20", "GWLST21", "GWLST22", "GWLST23", "GWLST26",
                           "GWLST27", "GWLST30", "GWLST88"});
    addCopies(c, "GWLST40", {"GWLST40"});
    return f;
}

TableFamily makeDocument()
{
    TableFamily f;
    f.name = QStringLiteral("Document");
    f.maxFieldCount = 50;
    f.fields = {Text("GWD01", 10), Text("GWD02", 10), Text("GWD03", 24), Text("GWD04", 16),
                Text("GWD05", 32), Text("GWD06", 32), Text("GWD07", 12), Text("GWD08", 12),
                Text("GWD09", 16), Text("GWD10", 16), Text("GWD12", 12), Memo("GWD88")};
    ConverterDescription &c = f.converter;
    // The name GWD88 appears in the test, in its copy and in memoTest, so renaming the field means
    // changing these together with the field list.
    c.tests = {{QStringLiteral("GWD88"), 'M'}};
    addCopies(c, nullptr, {"GWD01", "GWD02", "GWD03", "GWD04", "GWD05", "GWD06", "GWD07", "GWD08",
                           "GWD09", "GWD10", "GWD12"});
    addCopies(c, "GWD88", {"GWD88"});
    c.memoTest = QStringLiteral("GWD88");
    c.problemArea = QStringLiteral("세금계산서");
    return f;
}

TableFamily makeDocumentLine()
{
    TableFamily f;
    f.name = QStringLiteral("DocumentLine");
    // The list below has exactly 12 fields, so the maximum is already reached.
    // CreateDescribedStructure refuses a description with more fields than its maximum, so a
    // thirteenth field needs this number raised too.
    f.maxFieldCount = 12;
    // Number takes a width and, optionally, decimals. The width of a DBF number includes the
    // decimal point, so LST15 with 8 and 1 holds values up to 999999.9.
    f.fields = {Text("LST01", 10),    Text("LST02", 10),    Text("LST10", 4),
                Text("LST11", 2),     Text("LST12", 2),     Text("LST13", 20),
                Text("LST14", 12),    Number("LST15", 8, 1), Number("LST16", 7, 1),
                Number("LST17", 11, 1), Number("LST18", 2), Number("LST19", 10)};
    ConverterDescription &c = f.converter;
    c.tests = {{QStringLiteral("LST10"), 'C'}};
    // Split into three calls so that the copies keep the order of the field list while LST10 alone
    // hangs on its test.
    addCopies(c, nullptr, {"LST01", "LST02"});
    addCopies(c, "LST10", {"LST10"});
    addCopies(c, nullptr, {"LST11", "LST12", "LST13", "LST14", "LST15", "LST16", "LST17", "LST18",
                           "LST19"});
    return f;
}

TableFamily makeQuote()
{
    TableFamily f;
    f.name = QStringLiteral("Quote");
    f.maxFieldCount = 50;
    f.fields = {Text("GWG01", 10),   Text("GWG02", 10),   Text("GWG03", 10),   Text("GWG04", 24),
                Text("GWG05", 16),   Number("GWG10", 12), Number("GWG11", 10), Number("GWG12", 10),
                Number("GWG13", 12), Memo("GWG77"),       Memo("GWG88")};
    ConverterDescription &c = f.converter;
    // Of the two memos, GWG77 depends on a test and GWG88 does not.
    c.tests = {{QStringLiteral("GWG77"), 'M'}};
    addCopies(c, nullptr, {"GWG01", "GWG02", "GWG03", "GWG04", "GWG05", "GWG10", "GWG11", "GWG12",
                           "GWG13"});
    addCopies(c, "GWG77", {"GWG77"});
    addCopies(c, nullptr, {"GWG88"});
    return f;
}

TableFamily makeQuoteLine()
{
    TableFamily f;
    f.name = QStringLiteral("QuoteLine");
    f.maxFieldCount = 50;
    f.fields = {Text("LST01", 10), Text("LST_X", 1), Text("LST_A", 28), Number("LST_B", 10),
                Memo("LST_C"),     Number("LST_D", 10), Number("LST_E", 12)};
    // No tests are set, so the seven fields are copied unconditionally.
    addCopies(f.converter, nullptr, {"LST01", "LST_X", "LST_A", "LST_B", "LST_C", "LST_D", "LST_E"});
    return f;
}

QList<gwdb::TagDef> cashBookTags()
{
    // Shared by the two cash book files, so their order numbers mean the same thing. The first key
    // joins two fields of 10 characters into one of 20; fixed widths make it sort by GWLST01 and
    // then by GWLST02.
    return {Tag("GWLST01", "GWLST01+GWLST02"), Tag("GWLST02"), Tag("GWLST03")};
}

} // namespace

// The function-local static is built on the first call, so other static objects may use it without
// depending on initialization order between source files. Its address stays valid, which the
// family pointers set in makeFile need.
const TableFamily &ReceivableFamily() { static const TableFamily f = makeReceivable(); return f; }
const TableFamily &CashBookFamily() { static const TableFamily f = makeCashBook(); return f; }
const TableFamily &DocumentFamily() { static const TableFamily f = makeDocument(); return f; }
const TableFamily &DocumentLineFamily() { static const TableFamily f = makeDocumentLine(); return f; }
const TableFamily &QuoteFamily() { static const TableFamily f = makeQuote(); return f; }
const TableFamily &QuoteLineFamily() { static const TableFamily f = makeQuoteLine(); return f; }

const TableFile &ReceivableTableFile()
{
    // The key is 11 + 10 = 21 characters, so records with the same GWLST01 are sorted by GWLST02.
    static const TableFile f = makeFile("GWLST.DBF", ReceivableFamily(),
                                        {Tag("GWLST01", "GWLST01+GWLST02")});
    return f;
}

const TableFile &CashBookTableFile()
{
    static const TableFile f = makeFile("GWLST2.DBF", CashBookFamily(), cashBookTags());
    return f;
}

const TableFile &FixedItemTableFile()
{
    // Same family and tags as GWLST2.DBF: an edit in makeCashBook or cashBookTags changes both
    // files.
    static const TableFile f = makeFile("GWLST3.DBF", CashBookFamily(), cashBookTags());
    return f;
}

const TableFile &DocumentTableFile()
{
    // The final true keeps the caller's table name, so a form has to set it before opening. The
    // second key sorts by GWD03 (24 characters) and then GWD02 (10).
    static const TableFile f = makeFile("GWD.DBF", DocumentFamily(),
                                        {Tag("GWD01"), Tag("GWD03", "GWD03+GWD02"), Tag("GWD04")}, true);
    return f;
}

const TableFile &DocumentLineTableFile()
{
    // The third key runs LST10, LST11 and LST12 together, 4 + 2 + 2 = 8 characters, and sorts by
    // them in that sequence.
    static const TableFile f = makeFile("GWDL.DBF", DocumentLineFamily(),
                                        {Tag("LST01", "LST01+LST02"), Tag("LST02"),
                                         Tag("LST10", "LST10+LST11+LST12")},
                                        true);
    return f;
}

const TableFile &QuoteTableFile()
{
    // The third argument is the tag's filter. Records marked as deleted are kept out of these
    // orders, so moving through one of them does not meet such records, whereas the natural order
    // does not use the filter.
    static const TableFile f = makeFile("GWG.DBF", QuoteFamily(),
                                        {Tag("GWG01", "GWG01", "!deleted()"),
                                         Tag("GWG02", "GWG02", "!deleted()"),
                                         Tag("GWG04", "GWG04", "!deleted()")});
    return f;
}

const TableFile &QuoteLineTableFile()
{
    // Order 1 brings the lines with the same LST01 together; LST01 alone is the key, so it sets no
    // sequence by another field within such a group.
    static const TableFile f = makeFile("GWGLST.DBF", QuoteLineFamily(),
                                        {Tag("LST01", "LST01", "!deleted()"),
                                         Tag("LST_X", "LST_X", "!deleted()")});
    return f;
}

void OpenReceivableTable(DataTable &t) { OpenTableFile(t, ReceivableTableFile()); }
void OpenCashBookTable(DataTable &t) { OpenTableFile(t, CashBookTableFile()); }
void OpenFixedItemTable(DataTable &t) { OpenTableFile(t, FixedItemTableFile()); }
// The DataTable parameter is unnamed because creation needs only the path; the caller's table is
// neither opened nor changed.
bool CreateReceivableStructure(DataTable &, const QString &p) { return CreateFamilyStructure(ReceivableFamily(), p); }
// The new table comes first and the old one second; both have the same type, so the compiler
// cannot catch a swap.
int ConvertReceivableTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, ReceivableFamily()); }
bool CreateCashBookStructure(DataTable &, const QString &p) { return CreateFamilyStructure(CashBookFamily(), p); }
int ConvertCashBookTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, CashBookFamily()); }

void OpenDocumentTable(DataTable &t) { OpenTableFile(t, DocumentTableFile()); }
void OpenDocumentLineTable(DataTable &t) { OpenTableFile(t, DocumentLineTableFile()); }
bool CreateDocumentStructure(DataTable &, const QString &p) { return CreateFamilyStructure(DocumentFamily(), p); }
int ConvertDocumentTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, DocumentFamily()); }
bool CreateDocumentLineStructure(DataTable &, const QString &p) { return CreateFamilyStructure(DocumentLineFamily(), p); }
int ConvertDocumentLineTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, DocumentLineFamily()); }

void OpenQuoteTable(DataTable &t) { OpenTableFile(t, QuoteTableFile()); }
void OpenQuoteLineTable(DataTable &t) { OpenTableFile(t, QuoteLineTableFile()); }
bool CreateQuoteStructure(DataTable &, const QString &p) { return CreateFamilyStructure(QuoteFamily(), p); }
// Converts the quotation file alone; its lines are a separate family and need their own call to
// ConvertQuoteLineTable.
int ConvertQuoteTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, QuoteFamily()); }
bool CreateQuoteLineStructure(DataTable &, const QString &p) { return CreateFamilyStructure(QuoteLineFamily(), p); }
int ConvertQuoteLineTable(DataTable &n, DataTable &o) { return ConvertFamilyTable(n, o, QuoteLineFamily()); }

} // namespace gw
