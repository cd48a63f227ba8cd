#include "data/desk_customer.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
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

// The text a desk value is stored as (a phone formatted from its digits).
QString storedForm(const DeskField &f, const QString &value)
{
    return f.phoneKey ? FormatPhoneNumber(KeepDigits(value)) : value;
}

// Whether the field's bytes in `stored` (a record image) hold the value.
bool holds(const gwdb::Table &t, const QByteArray &stored, int field, const QString &value)
{
    const gwdb::Field &f = t.field(field);
    return TrimRight(cp949::decode(stored.mid(f.offset, f.width))) == TrimRight(CutToBytes(value, f.width));
}

// Sets the fields of the update that are set (phones with their keys), the
// visit date when given, and GWM65 / GWM66 from every phone and address the
// record then holds. Runs inside Table::editRecord.
void writeUpdate(gwdb::Table &t, const DeskCustomerUpdate &update, bool visit)
{
    auto idx = [&t](const char *f) { return t.fieldIndexOrThrow(QString::fromLatin1(f)); };
    auto set = [&](const char *f, const QString &v) { t.setText(idx(f), cp949::encode(v)); };
    auto stored = [&](const char *f) { return cp949::decode(t.text(idx(f))); };
    for (const DeskField &f : kDeskFields) {
        const std::optional<QString> &value = update.*f.value;
        if (!value)
            continue;
        set(f.field, storedForm(f, *value));
        if (f.phoneKey) {
            const PhoneKey k = MakePhoneKey(*value);
            set(f.phoneKey, k.digits);
            set((QByteArray(f.phoneKey) + 'N').constData(), k.tail);
        }
    }
    if (visit)
        set("GWM70", update.visitDate);
    set("GWM65", PhoneSearchText(stored("GWM12"), stored("GWM34"), stored("GWM27"), stored("GWM34B"),
                                 stored("GWM27B"), stored("GWM28"), stored("GWM35")));
    set("GWM66", AddressSearchKey(LeftTrimmed(stored("GWM33")), LeftTrimmed(stored("GWM23")), stored("GWM32"),
                                  stored("GWM22")));
}

} // namespace

RecordSnapshot NoteDeskCustomer(DataTable &gwm, const QString &code)
{
    if (code.trimmed().isEmpty())
        return {};
    const RecordSnapshot noted =
        TakeRecordSnapshot(gwm.table(), SeekKey(gwm, QStringLiteral("GWM05"), paddedCode(code), false));
    return noted.isSet() && !noted.image.startsWith('*') ? noted : RecordSnapshot{};
}

DeskWriteBack WriteBackDeskCustomer(DataTable &gwm, const QString &code, const DeskEntryStart &start,
                                    const DeskCustomerUpdate &typed)
{
    DeskWriteBack result;
    // What the user changed in this entry; nothing else is written.
    DeskCustomerUpdate changed;
    changed.visitDate = typed.visitDate;
    bool any = false;
    for (const DeskField &f : kDeskFields) {
        const std::optional<QString> &now = typed.*f.value;
        const std::optional<QString> &was = start.shown.*f.value;
        if (now && (!was || TrimRight(storedForm(f, *now)) != TrimRight(storedForm(f, *was)))) {
            changed.*f.value = now;
            any = true;
        }
    }
    // An edited entry moves the last visit forward only: an old one never
    // takes back a later visit.
    const auto later = [&](const gwdb::Table &t, const QByteArray &image) {
        const gwdb::Field &f = t.field(t.fieldIndexOrThrow(u"GWM70"));
        return cp949::decode(image.mid(f.offset, f.width)).trimmed() < typed.visitDate.trimmed();
    };
    const bool visitMaybe = start.newEntry || !start.customer.isSet() || later(gwm.table(), start.customer.image);
    if ((!any && !visitMaybe) || code.trimmed().isEmpty())
        return result;
    const quint32 recno =
        start.customer.isSet() ? start.customer.recno : SeekKey(gwm, QStringLiteral("GWM05"), paddedCode(code), false);
    if (!recno)
        return result;
    gwdb::Table &t = gwm.table();
    t.editRecord(recno, [&] {
        // The record as stored now, read again under the lock.
        if (t.isDeleted() || t.paddedText(t.fieldIndexOrThrow(u"GWM05")) != cp949::encode(paddedCode(code)))
            return;
        result.found = true;
        if (start.customer.isSet()) {
            for (const DeskField &f : kDeskFields) {
                std::optional<QString> &value = changed.*f.value;
                if (!value)
                    continue;
                const int field = t.fieldIndexOrThrow(QString::fromLatin1(f.field));
                const gwdb::Field &d = t.field(field);
                const bool theirs = t.record().mid(d.offset, d.width) != start.customer.image.mid(d.offset, d.width);
                if (!theirs)
                    continue;
                const QString caption = QString::fromUtf8(f.caption);
                if (!holds(t, t.record(), field, storedForm(f, *value)) && !result.keptTheirs.contains(caption))
                    result.keptTheirs << caption;
                value.reset();
            }
        }
        const bool visit = start.newEntry || later(t, t.record());
        if (visit || std::any_of(std::begin(kDeskFields), std::end(kDeskFields),
                                 [&](const DeskField &f) { return (changed.*f.value).has_value(); }))
            writeUpdate(t, changed, visit);
    });
    return result;
}

QString DeskWriteBackNotice(const DeskWriteBack &result)
{
    if (result.keptTheirs.isEmpty())
        return {};
    return QStringLiteral("다른 작업자가 고객자료의 ") + result.keptTheirs.join(QStringLiteral(", "))
           + QStringLiteral("을(를) 먼저 변경하였습니다.\r입력한 내용은 접수자료에만 저장되었고, "
                            "고객자료의 해당 항목은 변경하지 않았습니다.");
}

} // namespace gw
