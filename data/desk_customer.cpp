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
        values.append(GuardedValue({fieldOf(t, f.field)}, QString::fromUtf8(f.caption)));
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

// The write-back of a desk's changed fields into its customer, as the
// guarded edit's set and derive steps (both under the customer's lock).
class WriteBack {
public:
    WriteBack(gwdb::Table &t, const DeskEntryStart &start, const DeskCustomerUpdate &typed)
        : m_t(t), m_start(start), m_typed(typed), m_changed(changedFields(start.shown, typed))
    {
    }

    void set()
    {
        // A new entry is the customer's last visit; an edited one moves the
        // last visit forward only (an old entry never takes back a later one).
        m_visit = m_start.newEntry || stored("GWM70").trimmed() < m_typed.visitDate.trimmed();
        for (const DeskField &f : kDeskFields)
            if (const std::optional<QString> &value = m_changed.*f.value)
                put(f.field, storedForm(f, *value));
    }

    // What follows from the values, from the record as it now stands; a
    // record nothing was written into stays as stored.
    void derive(const GuardOutcome &outcome)
    {
        const bool anyWritten = std::any_of(outcome.written.cbegin(), outcome.written.cend(),
                                            [](const GuardedValue &v) { return !v.derived; });
        if (!anyWritten && !m_visit)
            return;
        for (const DeskField &f : kDeskFields) {
            if (!f.phoneKey)
                continue;
            const int field = fieldOf(m_t, f.field);
            const bool written = std::any_of(outcome.written.cbegin(), outcome.written.cend(),
                                             [field](const GuardedValue &v) { return v.fields.contains(field); });
            if (!written)
                continue;
            const PhoneKey k = MakePhoneKey(stored(f.field));
            put(f.phoneKey, k.digits);
            put((QByteArray(f.phoneKey) + 'N').constData(), k.tail);
        }
        if (m_visit)
            put("GWM70", m_typed.visitDate);
        put("GWM65", PhoneSearchText(stored("GWM12"), stored("GWM34"), stored("GWM27"), stored("GWM34B"),
                                     stored("GWM27B"), stored("GWM28"), stored("GWM35")));
        put("GWM66", AddressSearchKey(LeftTrimmed(stored("GWM33")), LeftTrimmed(stored("GWM23")), stored("GWM32"),
                                      stored("GWM22")));
    }

private:
    void put(const char *f, const QString &v) { m_t.setText(fieldOf(m_t, f), cp949::encode(v)); }
    QString stored(const char *f) const { return cp949::decode(m_t.text(fieldOf(m_t, f))); }

    gwdb::Table &m_t;
    const DeskEntryStart &m_start;
    const DeskCustomerUpdate &m_typed;
    const DeskCustomerUpdate m_changed;
    bool m_visit = false;
};

// Settles the code of a desk entry from the customer the note is of, whose
// record is the table's current one under its lock, and writes the entry
// with it (see SaveDeskEntry).
void settleAndWrite(gwdb::Table &t, const GuardedEdit &note, const QString &code,
                    const std::function<void(const QString &)> &writeEntry, DeskSave &result)
{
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
    // Under the customer's lock: the code settled, the entry written, then
    // the customer's changed fields written back (another workstation's
    // values kept and named).
    std::optional<WriteBack> back;
    if (typed)
        back.emplace(t, start, *typed);
    GuardedEdit::Options options;
    options.policy = GuardPolicy::TheirsWin;
    options.first = [&] { settleAndWrite(t, note, code, writeEntry, result); };
    options.derive = [&](const GuardOutcome &outcome) {
        if (back && result.found())
            back->derive(outcome);
    };
    const GuardResult written = note.write(t, [&] {
        if (back && result.found())
            back->set();
    }, options);
    if (back && result.found() && written.wrote)
        result.keptTheirs = GuardOutcome::captions(written.outcome.both);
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
