/*
 * Describes the customer structure, used for both GWM.DBF and GWN.DBF, and rebuilds older records
 * for it. Fields that carry over unchanged are listed as copies, some of them depending on a test
 * of the old table. Those that must be joined, cut, reformatted or derived are left out of that
 * list and written by convertCustomerRecord, which reads old values and sets new ones. Tags are
 * numbered by position, so their sequence is part of the contract with stored order numbers.
 */
#include "data/tables_customer.h"

#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/tables_phone_keys.h"

namespace gw {

using namespace tabledef;

namespace {

QList<gwdb::FieldDef> customerFields()
{
    return {
        Text("GWM01", 10), Text("GWM02", 22), Text("GWM03", 4), Text("GWM04", 10),
        Text("GWM05", 10), Text("GWM06", 2), Text("GWM07", 10), Text("GWM08", 14),
        Text("GWM09", 14), Memo("GWM10"), Text("GWM12", 14), Text("GWM14", 14),
        Memo("GWM15"), Text("GWM17", 7), Text("GWM18", 34), Text("GWM19", 20),
        Text("GWM20", 20), Text("GWM21", 7), Text("GWM22", 40), Text("GWM23", 40),
        Text("GWM24", 30), Text("GWM25", 14), Text("GWM26", 14), Text("GWM27", 14),
        Text("GWM27B", 14), Text("GWM28", 14), Text("GWM31", 7), Text("GWM32", 40),
        Text("GWM33", 40), Text("GWM34", 14), Text("GWM34B", 14), Text("GWM35", 14),
        Text("GWM39", 1), Memo("GWM41"), Memo("GWM43"), Text("GWM50", 10),
        Logical("GWM50X"), Text("GWM50LUN", 10), Text("GWM51", 10), Logical("GWM51X"),
        Text("GWM51LUN", 10), Text("GWM52", 10), Logical("GWM52X"), Text("GWM52LUN", 10),
        Number("GWM55", 10), Number("GWM56", 10), Number("GWM57", 10), Number("GWM58", 10),
        Number("GWM59", 10),
        // The digits of the phone fields run together (installations' files: C70).
        Text("GWM65", 70),
        Text("GWM66", 100), Text("GWM70", 10), Text("GWM71", 10),
        Logical("GWM75"), Logical("GWM76"),
        // Declared 10 wide; stored in one byte like every logical field.
        Logical("GWM80", 10),
        Text("GWM81", 12), Text("GWM82", 16), Text("GWM83", 12), Text("GWM84", 12),
        Text("GWM85", 16), Text("GWM86", 16), Memo("GWM88"), Text("GWM99", 10),
        Text("CID12", 13), Text("CID27", 13), Text("CID27B", 13), Text("CID34", 13),
        Text("CID34B", 13), Text("CID35", 13), Text("CID28", 13),
        Text("CID12N", 4), Text("CID27N", 4), Text("CID27BN", 4), Text("CID34N", 4),
        Text("CID34BN", 4), Text("CID35N", 4), Text("CID28N", 4),
    };
}

// Memo joins of older layouts: the old memo, a blank and the old text field
// that followed it.
void joinFreeText(ConvertRecord &r, const char *field, const char *extra)
{
    // An old memo "abc" with a following text "def" becomes "abc def". When the old table has no
    // such text field, the memo is written alone. The four memos joined this way are not in the
    // copy list, so this is where they are carried over.
    QByteArray value = r.oldTrimmed(QLatin1String(field));
    if (r.test(QLatin1String(extra)))
        value += ' ' + r.oldTrimmed(QLatin1String(extra));
    r.setText(QLatin1String(field), value);
}

// The anniversary key "-MM.DD" (lunar) or "+MM.DD" (solar); none when the
// month and day are not after "00.00".
void anniversaryKey(ConvertRecord &r, const char *date, const char *lunar, const char *key)
{
    // Takes five bytes from offset 5, the month and day of a ten-byte date. A value ending in
    // "05.12" gives "-05.12" with the lunar flag set and "+05.12" without it. A blank date
    // compares below "00.00", because a space sorts before a digit, and no key is set.
    const QByteArray monthDay = r.oldPadded(QLatin1String(date)).mid(5, 5);
    if (monthDay > QByteArray("00.00"))
        r.setText(QLatin1String(key), (r.oldLogical(QLatin1String(lunar)) ? "-" : "+") + monthDay);
}

void convertCustomerRecord(ConvertRecord &r)
{
    // Birth dates of older layouts keep their first six characters.
    const QByteArray birth = r.oldPadded(QStringLiteral("GWM08"));
    // safeCut picks the cutting point so that a multi-byte character is not split.
    r.setText(QStringLiteral("GWM08"), birth.left(gwdb::fieldcodec::safeCut(birth, 6)));

    joinFreeText(r, "GWM10", "GWM11");
    joinFreeText(r, "GWM15", "GWM16");
    joinFreeText(r, "GWM41", "GWM42");
    joinFreeText(r, "GWM43", "GWM44");

    // Phones in display form, and their keys when the tail is not empty.
    static const char *const phones[] = {"12", "27", "28", "34", "35"};
    // Each suffix names a pair of fields: "12" reads and rewrites GWM12 and fills the keys under
    // CID12. The keys are made from the bare digits, not from the formatted number, so they do not
    // depend on how the number is displayed.
    for (const char *n : phones) {
        const QString number = QLatin1String(n);
        const QString digits = KeepDigits(r.oldString(QStringLiteral("GWM") + number));
        r.setString(QStringLiteral("GWM") + number, FormatPhoneNumber(digits));
        WritePhoneKeys(r, QStringLiteral("CID") + number, digits);
    }

    // The lunar flags came with GWM75 and are copied under the same test. Without them the sign of
    // the key could not be chosen.
    if (r.test(QStringLiteral("GWM75"))) {
        anniversaryKey(r, "GWM50", "GWM50X", "GWM50LUN");
        anniversaryKey(r, "GWM51", "GWM51X", "GWM51LUN");
        anniversaryKey(r, "GWM52", "GWM52X", "GWM52LUN");
    }

    // GWM34B stands for both second numbers: an old table that has it is taken to have GWM27B as
    // well.
    if (r.test(QStringLiteral("GWM34B"))) {
        for (const char *n : {"34B", "27B"}) {
            const QString number = QLatin1String(n);
            const QString digits = KeepDigits(r.oldString(QStringLiteral("GWM") + number));
            r.setString(QStringLiteral("GWM") + number, FormatPhoneNumber(digits));
            WritePhoneKeys(r, QStringLiteral("CID") + number, digits);
        }
    }

    // Address search key: home 2, office 2, home 1, office 1 without blanks.
    QByteArray address = r.oldPadded(QStringLiteral("GWM33")) + r.oldPadded(QStringLiteral("GWM23"))
                         + r.oldPadded(QStringLiteral("GWM32")) + r.oldPadded(QStringLiteral("GWM22"));
    // With the widths above, up to 4 x 40 = 160 bytes are joined for a field of 100, so the
    // sequence decides which parts come first. Blanks are removed after joining, which also drops
    // the padding between the parts.
    address.replace(" ", "");
    r.setText(QStringLiteral("GWM66"), address);
}

TableFamily makeFamily()
{
    TableFamily f;
    f.name = QStringLiteral("Customer");
    f.maxFieldCount = 200;
    f.fields = customerFields();
    ConverterDescription &c = f.converter;
    // GWM11, GWM16, GWM42 and GWM44 are not in the new field list: they are tested because
    // joinFreeText appends them to memos. A test that r.test asks for by name belongs in this
    // list.
    c.tests = {{"GWM11", 'C'}, {"GWM14", 'C'}, {"GWM16", 'C'}, {"GWM18", 'C'}, {"GWM19", 'C'},
               {"GWM20", 'C'}, {"GWM42", 'C'}, {"GWM44", 'C'}, {"GWM50", 'C'}, {"GWM55", 'N'},
               {"GWM70", 'C'}, {"GWM71", 'C'}, {"GWM75", 'L'}, {"GWM80", 'L'}, {"GWM88", 'M'},
               {"GWM34B", 'C'}};
    // An empty second value marks a copy without a test. Both helpers append to c.copies.
    auto always = [&](std::initializer_list<const char *> names) {
        for (const char *n : names)
            c.copies.append({QLatin1String(n), QString()});
    };
    auto when = [&](const char *test, std::initializer_list<const char *> names) {
        for (const char *n : names)
            c.copies.append({QLatin1String(n), QLatin1String(test)});
    };
    always({"GWM01", "GWM02", "GWM03", "GWM04", "GWM05", "GWM06", "GWM07", "GWM09"});
    when("GWM14", {"GWM14"});
    always({"GWM17"});
    when("GWM18", {"GWM18"});
    when("GWM19", {"GWM19"});
    when("GWM20", {"GWM20"});
    always({"GWM21", "GWM22", "GWM23", "GWM24", "GWM25", "GWM26", "GWM31", "GWM32", "GWM33",
            "GWM39"});
    // One test serves a whole group: GWM50 answers for GWM51 and GWM52, and GWM55 for the numbers
    // up to GWM59.
    when("GWM50", {"GWM50", "GWM51", "GWM52"});
    when("GWM55", {"GWM55", "GWM56", "GWM57", "GWM58", "GWM59"});
    when("GWM70", {"GWM70"});
    when("GWM71", {"GWM71"});
    when("GWM75", {"GWM50X", "GWM51X", "GWM52X", "GWM75", "GWM76"});
    when("GWM80", {"GWM80", "GWM81", "GWM82", "GWM83", "GWM84", "GWM85", "GWM86"});
    when("GWM88", {"GWM88"});
    // Fills what the copies leave out, such as the birth date, the phones and the address key.
    c.perRecord = convertCustomerRecord;
    c.memoTest = QStringLiteral("GWM88");
    c.problemArea = QStringLiteral("고객관리");
    return f;
}

QList<gwdb::TagDef> makeTags()
{
    // Position is the order number: this loop gives 1 to 14, the next two 15 to 17 and 18 to 20,
    // the filled tags 21 to 37, and TAG is 38. Inserting or removing a tag in between would shift
    // the later numbers, so new ones go at the end.
    QList<gwdb::TagDef> t;
    for (const char *n : {"GWM01", "GWM04", "GWM05", "GWM06", "GWM07", "GWM08", "GWM09", "GWM17",
                          "GWM19", "GWM20", "GWM21", "GWM24", "GWM26", "GWM31"})
        t.append(Tag(n));
    for (const char *n : {"GWM55", "GWM56", "GWM57"})
        t.append(Tag(n, n, nullptr, true));
    for (const char *n : {"GWM70", "GWM99", "GWM80"})
        t.append(Tag(n));
    for (const char *n : {"GWM50LUN", "GWM51LUN", "GWM52LUN", "CID12", "CID34", "CID27", "CID34B",
                          "CID27B", "CID35", "CID28", "CID12N", "CID34N", "CID27N", "CID34BN",
                          "CID27BN", "CID35N", "CID28N"})
        t.append(FilledTag(n));
    // The key is the deletion mark itself, so this order groups deleted and live records apart.
    t.append(Tag("TAG", "DELETED()"));
    // Receivables order of the lists: appended so that stored order numbers
    // keep their meaning (order 39).
    t.append(Tag("GWM58", "GWM58", nullptr, true));
    return t;
}

TableFile makeFile(const char *name)
{
    TableFile f;
    f.fileName = QLatin1String(name);
    // Points at the static family, which lives as long as the program, so the pointer stays valid.
    f.family = &CustomerFamily();
    f.tags = CustomerTags();
    f.orderAfterOpen = 1;
    return f;
}

} // namespace

const TableFamily &CustomerFamily()
{
    static const TableFamily f = makeFamily();
    return f;
}

const QList<gwdb::TagDef> &CustomerTags()
{
    static const QList<gwdb::TagDef> t = makeTags();
    return t;
}

const TableFile &CustomerTableFile()
{
    static const TableFile f = makeFile("GWM.DBF");
    return f;
}

const TableFile &StaffTableFile()
{
    // Only the file name differs from the customer table; a field or tag added for one appears in
    // the other.
    static const TableFile f = makeFile("GWN.DBF");
    return f;
}

void OpenCustomerTable(DataTable &table)
{
    OpenTableFile(table, CustomerTableFile());
}

void OpenStaffTable(DataTable &table)
{
    OpenTableFile(table, StaffTableFile());
}

bool CreateCustomerStructure(DataTable &, const QString &path)
{
    return CreateFamilyStructure(CustomerFamily(), path);
}

int ConvertCustomerTable(DataTable &newTable, DataTable &oldTable)
{
    // Serves GWN.DBF as well as GWM.DBF, since both files point at this family.
    return ConvertFamilyTable(newTable, oldTable, CustomerFamily());
}

} // namespace gw
