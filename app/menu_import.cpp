/*
 * Sets up the sheet import for customers and derives the search fields of each imported row.
 * ShowCustomerImport hands the form its target table, key field and column map, plus
 * FillImportedPhoneKeys as the callback that completes a row.
 */
#include "app/menu_import.h"

#include "app/form_main.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/user_rights.h"
#include "data/customer_keys.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "engine/table.h"
#include "foundation/form_xls_to_dbf.h"

namespace gw {

namespace {

// One sheet column. Its place in kColumns is its place in the sheet, so reordering the rows
// changes which cell goes to which field.
struct ImportColumn {
    const char *caption;
    const char *field;
    const char *format;
};

// Sheet columns A to K.
const ImportColumn kColumns[] = {
    {"성명", "GWM01", ""},     {"핸드폰", "GWM12", "@T"}, {"전화번호", "GWM27", "@T"},
    {"우편주소", "GWM22", ""}, {"상세주소", "GWM23", ""}, {"상호", "GWM24", ""},
    {"팩스", "GWM28", "@T"},   {"이메일", "GWM18", ""},   {"비고", "GWM32", ""},
    {"구분일자", "GWM07", "@D"}, {"주민번호", "GWM08", "@J"},
};

} // namespace

// Reads all source fields and computes every key before the first write. A missing field throws
// through fieldIndexOrThrow.
void FillImportedPhoneKeys(gwdb::Table &t)
{
    auto text = [&t](const char *field) {
        return cp949::decode(t.text(t.fieldIndexOrThrow(QString::fromLatin1(field))));
    };
    const QString m12 = text("GWM12"), m34 = text("GWM34"), m27 = text("GWM27"), m34b = text("GWM34B"),
                  m27b = text("GWM27B"), m28 = text("GWM28"), m35 = text("GWM35");
    const QString gwm65 = PhoneSearchText(m12, m34, m27, m34b, m27b, m28, m35);
    const QString gwm66 = AddressSearchKey(LeftTrimmed(text("GWM33")), LeftTrimmed(text("GWM23")),
                                           text("GWM32"), text("GWM22"));
    const std::pair<const char *, PhoneKey> keys[] = {
        {"CID12", MakePhoneKey(m12)}, {"CID27", MakePhoneKey(m27)}, {"CID28", MakePhoneKey(m28)}};
    auto set = [&t](const QByteArray &field, const QString &value) {
        t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(value));
    };
    // Each key fills two fields: CID12 takes the digits and CID12N the tail, so every name listed
    // needs a partner ending in N.
    for (const auto &[field, key] : keys) {
        set(field, key.digits);
        set(QByteArray(field) + 'N', key.tail);
    }
    set("GWM65", gwm65);
    set("GWM66", gwm66);
}

// Wraps the same fill in an edit of the current record, for a row that is already stored.
void SetImportedPhoneKeys(DataTable &table)
{
    gwdb::Table &t = table.table();
    t.editRecord(t.recno(), [&] { FillImportedPhoneKeys(t); });
}

void ShowCustomerImport(TFormMain &main)
{
    if (!CheckUserRight(QStringLiteral("SYS"), true))
        return;
    DataTable &customers = main.callerRoad().customers();
    // Opens the main window's own table object if needed; it is not closed again here.
    if (!customers.isOpen())
        OpenCustomerTable(customers);
    TFormXLStoDBF form(&main);
    form.TargetTable = &customers;
    form.KeyFieldName = QStringLiteral("GWM05");
    for (const ImportColumn &c : kColumns) {
        form.ColumnCaptions << QString::fromUtf8(c.caption);
        form.ColumnFields << QString::fromLatin1(c.field);
        form.ColumnFormats << QString::fromLatin1(c.format);
    }
    // The phone keys and search texts go with each row's append.
    form.FillMore = FillImportedPhoneKeys;
    prompts().execDialog(&form);
}

} // namespace gw
