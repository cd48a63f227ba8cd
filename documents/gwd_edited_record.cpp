// The record an edit of the documents windows changes (F3), which their
// saves check under the record lock against other workstations' changes.

#include "documents/gwd_list.h"
#include "documents/gwd_main.h"

#include "engine/cursor.h"

namespace gw {

RecordForm::EditedRecord TFormDocMain::editedRecord()
{
    if (!m_opened)
        return {};
    gwdb::Cursor &c = m_gwd.cursor();
    return {&c, c.eof() ? 0 : c.recno(), "GWD01"};
}

RecordForm::EditedRecord TFormGWDocList::editedRecord()
{
    if (!m_opened || m_model->rowCount() == 0)
        return {};
    gwdb::Cursor &c = m_main.cursor();
    return {&c, c.eof() ? 0 : c.recno()};
}

// A line's supply amount and VAT follow from its price, quantity and rate:
// never compared with another workstation's, worked out again by the save.
QStringList TFormGWDocList::derivedFields() const
{
    return {QStringLiteral("LST17"), QStringLiteral("LST19")};
}

} // namespace gw
