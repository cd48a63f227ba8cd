/*
 * Ties the writes of a ledger window to the customer whose code it keeps. open() notes the
 * customer, write() hands that note to the locked write and adopts a changed code, and close()
 * drops the note and the table. A blank code leaves both unset.
 */
#include "ledger/gwl_book_customer.h"

#include "core/gw_error.h"
#include "core/prompts.h"
#include "data/guarded_edit_texts.h"
#include "data/tables_customer.h"

namespace gw {

void BookCustomer::open(const QString &code)
{
    m_code = code;
    if (code.trimmed().isEmpty())
        return;
    OpenCustomerTable(m_gwm);
    m_note = NoteCustomerCode(m_gwm, code);
}

void BookCustomer::close()
{
    m_note.clear();
    m_gwm.close();
}

QString BookCustomer::write(const std::function<void(const QString &code)> &write)
{
    const CustomerCodeWrite done = WriteUnderCustomerCode(m_gwm, m_note, m_code, write);
    if (done.found == CustomerAtWrite::Gone)
        throw UserError(guardtext::CustomerGoneNotSaved());
    if (done.found == CustomerAtWrite::Rekeyed) {
        // Told once: the next write begins from the customer as it is now.
        m_code = done.code;
        // Without a fresh note the next write would find the same change and report it again.
        m_note = NoteCustomerCode(m_gwm, m_code);
    }
    return CustomerCodeNotice(done);
}

void BookCustomer::writeFollowing(const std::function<void(const QString &code)> &follow,
                                  const std::function<void()> &run)
{
    // follow() runs inside the locked write and before run(), so what run() stores already carries
    // the current code.
    const QString notice = write([&](const QString &code) {
        follow(code);
        run();
    });
    if (!notice.isEmpty())
        ShowInfoMessage(notice);
}

} // namespace gw
