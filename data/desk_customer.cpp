#include "data/desk_customer.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/guarded_edit_texts.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/condition.h"
#include "engine/table.h"

#include <algorithm>
#include <iterator>

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

QString paddedCode(const QString &code)
{
    return PadLeftWith(code.trimmed(), 10, QLatin1Char(' '));
}

} // namespace

bool CustomerHasPhoneKey(DataTable &gwm, const QString &typed)
{
    const QByteArray digits = KeepDigits(typed).toLatin1();
    if (digits.size() <= 6)
        return false;
    Condition any;
    for (const char *field : {"CID12", "CID27", "CID27B", "CID34", "CID34B"})
        any |= Condition::compare(field, CompareOp::Equal, digits);
    return gwm.cursor().countMatching(any && Condition::notDeleted()) > 0;
}

QString AppendDeskCustomer(DataTable &gwm, const NewDeskCustomer &customer)
{
    QString code;
    AppendWithNextKey(gwm, QStringLiteral("GWM05"), 10, [&](gwdb::Table &t) {
        auto set = [&t](const char *field, const QString &value) {
            t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(value));
        };
        set("GWM07", customer.date);
        set("GWM04", customer.group.trimmed());
        set("GWM39", QString::number(customer.dmTarget));
        if (!customer.note.isEmpty())
            t.setMemo(t.fieldIndexOrThrow(u"GWM10"), cp949::encode(customer.note));
    }, &code);
    return code;
}

namespace {

// A customer field a desk writes back, with its phone key (CIDnn and
// CIDnnN) when it is a phone, and the caption that names it to the user.
struct DeskField {
    const char *field;
    const char *phoneKey;
    std::optional<QString> DeskCustomerUpdate::*value;
    const char *caption;
};

const DeskField kDeskFields[] = {
    {"GWM04", nullptr, &DeskCustomerUpdate::group, "고객분류"},
    {"GWM01", nullptr, &DeskCustomerUpdate::name, "고객성명"},
    {"GWM14", nullptr, &DeskCustomerUpdate::carNumber, "차량번호"},
    {"GWM12", "CID12", &DeskCustomerUpdate::mobile, "휴대폰"},
    {"GWM34", "CID34", &DeskCustomerUpdate::homePhone, "자택전화"},
    {"GWM27", "CID27", &DeskCustomerUpdate::officePhone, "회사전화"},
    {"GWM32", nullptr, &DeskCustomerUpdate::homeAddress1, "자택주소"},
    {"GWM33", nullptr, &DeskCustomerUpdate::homeAddress2, "자택주소"},
    {"GWM22", nullptr, &DeskCustomerUpdate::officeAddress1, "회사주소"},
    {"GWM23", nullptr, &DeskCustomerUpdate::officeAddress2, "회사주소"},
};

int fieldOf(const gwdb::Table &t, const char *name)
{
    return t.fieldIndexOrThrow(QString::fromLatin1(name));
}

// The desk's fields as the guarded edit's values, each named by its caption.
// The phone keys are not among them: they follow from the phone as stored.
QList<GuardedValue> deskValues(const gwdb::Table &t)
{
    QList<GuardedValue> values;
    for (const DeskField &f : kDeskFields)
        values.append(GuardedValue{{fieldOf(t, f.field)}, QString::fromUtf8(f.caption), {}});
    return values;
}

// The text a desk value is stored as (a phone formatted from its digits).
QString storedForm(const DeskField &f, const QString &value)
{
    return f.phoneKey ? FormatPhoneNumber(KeepDigits(value)) : value;
}

// The fields of typed that differ from what the entry first showed: the
// user's changes in this entry, and nothing else.
DeskCustomerUpdate changedFields(const DeskCustomerUpdate &shown, const DeskCustomerUpdate &typed)
{
    DeskCustomerUpdate changed;
    changed.visitDate = typed.visitDate;
    for (const DeskField &f : kDeskFields) {
        const std::optional<QString> &now = typed.*f.value;
        const std::optional<QString> &was = shown.*f.value;
        if (now && (!was || TrimRight(storedForm(f, *now)) != TrimRight(storedForm(f, *was))))
            changed.*f.value = now;
    }
    return changed;
}

// Writes back the desk's changed fields into the customer the note is of,
// whose record is the table's current one under its lock (see
// SaveDeskEntry). Returns the captions of the fields kept as another
// workstation stored them.
QStringList writeBack(gwdb::Table &t, const GuardedEdit &note, const DeskEntryStart &start,
                      const DeskCustomerUpdate &typed)
{
    RequireRecordEdit(t, note.recno());
    const DeskCustomerUpdate changed = changedFields(start.shown, typed);
    auto set = [&t](const char *f, const QString &v) { t.setText(fieldOf(t, f), cp949::encode(v)); };
    auto stored = [&t](const char *f) { return cp949::decode(t.text(fieldOf(t, f))); };
    // A new entry is the customer's last visit; an edited one moves the
    // last visit forward only (an old entry never takes back a later one).
    const bool visit = start.newEntry || stored("GWM70").trimmed() < typed.visitDate.trimmed();
    const bool any = std::any_of(std::begin(kDeskFields), std::end(kDeskFields),
                                 [&](const DeskField &f) { return (changed.*f.value).has_value(); });
    if (!any && !visit)
        return {};
    const GuardOutcome outcome = note.apply(t, [&] {
        for (const DeskField &f : kDeskFields)
            if (const std::optional<QString> &value = changed.*f.value)
                set(f.field, storedForm(f, *value));
    }, GuardPolicy::TheirsWin);
    if (outcome.written.isEmpty() && !visit) {
        t.cancel();   // every value stays as stored: nothing to write
        return GuardOutcome::captions(outcome.both);
    }
    // What follows from the values, from the record as it now stands.
    for (const DeskField &f : kDeskFields) {
        if (!f.phoneKey)
            continue;
        const int field = fieldOf(t, f.field);
        const bool written = std::any_of(outcome.written.cbegin(), outcome.written.cend(),
                                         [field](const GuardedValue &v) { return v.fields.contains(field); });
        if (!written)
            continue;
        const PhoneKey k = MakePhoneKey(stored(f.field));
        set(f.phoneKey, k.digits);
        set((QByteArray(f.phoneKey) + 'N').constData(), k.tail);
    }
    if (visit)
        set("GWM70", typed.visitDate);
    set("GWM65", PhoneSearchText(stored("GWM12"), stored("GWM34"), stored("GWM27"), stored("GWM34B"),
                                 stored("GWM27B"), stored("GWM28"), stored("GWM35")));
    set("GWM66", AddressSearchKey(LeftTrimmed(stored("GWM33")), LeftTrimmed(stored("GWM23")), stored("GWM32"),
                                  stored("GWM22")));
    return GuardOutcome::captions(outcome.both);
}

// Settles the code of a desk entry from the customer the note is of, whose
// record is the table's current one under its lock, and writes the entry
// with it (see SaveDeskEntry).
void settleAndWrite(gwdb::Table &t, const GuardedEdit &note, const QString &code,
                    const std::function<void(const QString &)> &writeEntry, DeskSave &result)
{
    RequireRecordEdit(t, note.recno());
    const gwdb::Field &key = t.field(fieldOf(t, "GWM05"));
    const QByteArray noted = note.image().mid(key.offset, key.width);
    const QByteArray now = t.paddedText(fieldOf(t, "GWM05"));
    result.notedCode = cp949::decode(noted);
    // A record of another length: the table was made anew with another
    // layout, and the customer cannot be told from it.
    if (t.isDeleted() || t.record().size() != note.image().size()) {
        result.customer = DeskCustomerFound::Gone;
        result.code = code;
    } else {
        result.customer = now == noted ? DeskCustomerFound::Same : DeskCustomerFound::Rekeyed;
        result.code = cp949::decode(now);
    }
    writeEntry(result.code);
}

} // namespace

GuardedEdit NoteDeskCustomer(const gwdb::Table &gwm, quint32 recno, const QByteArray &image)
{
    GuardedEdit note;
    note.begin(gwm, recno, image, -1, deskValues(gwm));
    return note;
}

GuardedEdit NoteDeskCustomer(DataTable &gwm, const QString &code)
{
    GuardedEdit note;
    if (code.trimmed().isEmpty())
        return note;
    const quint32 recno = SeekKey(gwm, QStringLiteral("GWM05"), paddedCode(code), false);
    if (recno)
        note.begin(gwm.table(), recno, -1, deskValues(gwm.table()));
    return note;
}

DeskSave SaveDeskEntry(DataTable &gwm, const QString &code, const DeskEntryStart &start,
                       const std::function<void(const QString &code)> &writeEntry,
                       const DeskCustomerUpdate *typed)
{
    DeskSave result;
    result.code = code;
    result.notedCode = code;
    gwdb::Table &t = gwm.table();
    GuardedEdit note = start.customer;
    bool noted = note.isSet();
    if (noted && note.recno() > t.refreshRecordCount()) {
        // The table was made anew since: the customer by its noted code.
        const gwdb::Field &key = t.field(fieldOf(t, "GWM05"));
        note = NoteDeskCustomer(gwm, cp949::decode(note.image().mid(key.offset, key.width)));
    } else if (!noted) {
        note = NoteDeskCustomer(gwm, code);
    }
    if (!note.isSet()) {
        if (noted)
            result.customer = DeskCustomerFound::Gone;
        writeEntry(code);
        return result;
    }
    t.editRecord(note.recno(), [&] {
        settleAndWrite(t, note, code, writeEntry, result);
        if (typed && result.found())
            result.keptTheirs = writeBack(t, note, start, *typed);
    });
    return result;
}

QString DeskSaveNotice(const DeskSave &save)
{
    QStringList parts;
    if (save.customer == DeskCustomerFound::Rekeyed)
        parts << guardtext::DeskCustomerRekeyed(save.notedCode, save.code);
    else if (save.customer == DeskCustomerFound::Gone)
        parts << guardtext::DeskCustomerGone();
    if (!save.keptTheirs.isEmpty())
        parts << guardtext::DeskKeptTheirs(save.keptTheirs);
    return parts.join(QStringLiteral("\r\r"));
}

} // namespace gw
