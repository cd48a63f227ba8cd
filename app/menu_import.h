#pragma once
// The main window's customer import ("8. 외부파일 등록"): the sheet import
// form on the main window's customer table with the customer column map.

namespace gwdb {
class Table;
}

namespace gw {

class DataTable;
class TFormMain;

// Right "SYS", then the import form, shown modally.
void ShowCustomerImport(TFormMain &main);

// Run on each imported customer once it is posted: the caller-ID key pairs
// of the three imported phones (mobile GWM12, office GWM27, fax GWM28) and
// the phone and address search texts GWM65 / GWM66, as the customer form
// writes them on save, so an imported caller is known from the first call.
void SetImportedPhoneKeys(DataTable &table);
// The same fields set on the table's current record image without writing
// it: run inside the import's append, so each row is written once.
void FillImportedPhoneKeys(gwdb::Table &t);

} // namespace gw
