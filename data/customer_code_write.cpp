/*
 * Remembers a customer record by number and image, then later runs a caller's write under that
 * record's lock with the code read afresh. NoteCustomerCode() makes the note and
 * WriteUnderCustomerCode() compares it with the stored record. The result it returns tells
 * CustomerCodeNotice() whether the user needs a message.
 */
#include "data/customer_code_write.h"

#include "core/cp949.h"
#include "data/guarded_edit_texts.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/table.h"

namespace gw {

namespace {

// Cuts the code out of a raw record image with its padding, so two images can be compared byte for
// byte.
QByteArray codeOf(const gwdb::Table &t, const QByteArray &image)
{
    const gwdb::Field &f = t.field(t.fieldIndexOrThrow(QStringLiteral("GWM05")));
    return image.mid(f.offset, f.width);
}

} // namespace

GuardedEdit NoteCustomerCode(DataTable &gwm, const QString &code)
{
    GuardedEdit note;
    if (code.trimmed().isEmpty())
        return note;
    // The key is right-aligned to ten characters: 123 is sought as seven blanks and 123.
    const quint32 recno =
        SeekKey(gwm, QStringLiteral("GWM05"), code.trimmed().rightJustified(10, QLatin1Char(' ')), false);
    if (recno)
        note.begin(gwm.table(), recno, gwm.table().fieldIndexOrThrow(QStringLiteral("GWM05")),
                   {GuardedValue({gwm.table().fieldIndexOrThrow(QStringLiteral("GWM05"))})});
    return note;
}

CustomerCodeWrite WriteUnderCustomerCode(DataTable &gwm, const GuardedEdit &note, const QString &code,
                                         const std::function<void(const QString &code)> &write)
{
    CustomerCodeWrite result;
    result.code = code;
    result.notedCode = code;
    if (!note.isSet()) {
        write(code);
        return result;
    }
    gwdb::Table &t = gwm.table();
    result.notedCode = cp949::decode(codeOf(t, note.image()));
    // Preset, so each early way out below reports Gone without running write.
    result.found = CustomerAtWrite::Gone;
    // The table may have become shorter since the note, leaving no such record to lock.
    if (note.recno() > t.refreshRecordCount())
        return result;
    t.editRecord(note.recno(), [&] {
        const QByteArray stored = t.record();
        // A record of another length: the table was made anew, and the
        // customer cannot be told from it.
        if (t.isDeleted() || stored.size() != note.image().size()) {
            t.cancel();
            return;
        }
        const QByteArray now = codeOf(t, stored);
        result.found = now == codeOf(t, note.image()) ? CustomerAtWrite::Same : CustomerAtWrite::Rekeyed;
        result.code = cp949::decode(now);
        write(result.code);
        // When write left the customer's own record untouched, the edit is dropped instead of
        // posted.
        if (t.record() == stored)
            t.cancel();
    });
    return result;
}

QString CustomerCodeNotice(const CustomerCodeWrite &write)
{
    if (write.found != CustomerAtWrite::Rekeyed)
        return {};
    return guardtext::DeskCustomerRekeyed(write.notedCode, write.code);
}

} // namespace gw
