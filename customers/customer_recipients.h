#pragma once
// The records of a customer cursor as SMS recipients (name GWM01, phone
// GWM12, birth date GWM08). In bulk use the cursor's filter and order are
// the caller's; a single source is the current record alone.

#include "core/cp949.h"
#include "engine/cursor.h"
#include "foundation/sms_dialog_service.h"

namespace gw {

class CustomerRecipients : public SmsRecipientSource {
public:
    explicit CustomerRecipients(gwdb::Cursor &cursor, bool single = false) : m_cursor(cursor), m_single(single) {}
    int matchingCount() const override { return m_single ? 1 : int(m_cursor.count()); }
    int recordCount() const override { return int(m_cursor.table().recordCount()); }
    void forEachRow(const std::function<void(const SmsRecipientRow &)> &visit) override
    {
        if (m_single) {
            visit(currentRow());
            return;
        }
        const quint32 at = m_cursor.recno();
        for (bool ok = m_cursor.first(); ok; ok = m_cursor.next())
            visit(currentRow());
        if (at)
            m_cursor.go(at);
    }
    SmsRecipientRow currentRow() const override
    {
        return {cp949::decode(m_cursor.paddedText("GWM01")), cp949::decode(m_cursor.paddedText("GWM12")),
                cp949::decode(m_cursor.paddedText("GWM08"))};
    }

private:
    gwdb::Cursor &m_cursor;
    bool m_single;
};

} // namespace gw
