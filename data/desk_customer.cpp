#include "data/desk_customer.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/condition.h"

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

bool UpdateDeskCustomer(DataTable &gwm, const QString &code, const DeskCustomerUpdate &update)
{
    const quint32 recno = SeekKey(gwm, QStringLiteral("GWM05"), paddedCode(code), false);
    if (!recno)
        return false;
    gwdb::Table &t = gwm.table();
    auto idx = [&t](const char *f) { return t.fieldIndexOrThrow(QString::fromLatin1(f)); };
    auto set = [&](const char *f, const QString &v) { t.setText(idx(f), cp949::encode(v)); };
    auto stored = [&](const char *f) { return cp949::decode(t.text(idx(f))); };
    auto text = [&](const char *f, const std::optional<QString> &v) {
        if (v)
            set(f, *v);
    };
    auto phone = [&](const char *f, const char *key, const std::optional<QString> &typed) {
        if (!typed)
            return;
        const PhoneKey k = MakePhoneKey(*typed);
        set(f, FormatPhoneNumber(KeepDigits(*typed)));
        set(key, k.digits);
        set((QByteArray(key) + 'N').constData(), k.tail);
    };
    t.editRecord(recno, [&] {
        text("GWM04", update.group);
        text("GWM01", update.name);
        text("GWM14", update.carNumber);
        phone("GWM12", "CID12", update.mobile);
        phone("GWM34", "CID34", update.homePhone);
        phone("GWM27", "CID27", update.officePhone);
        text("GWM32", update.homeAddress1);
        text("GWM33", update.homeAddress2);
        text("GWM22", update.officeAddress1);
        text("GWM23", update.officeAddress2);
        set("GWM70", update.visitDate);
        set("GWM65", PhoneSearchText(stored("GWM12"), stored("GWM34"), stored("GWM27"), stored("GWM34B"),
                                     stored("GWM27B"), stored("GWM28"), stored("GWM35")));
        set("GWM66", AddressSearchKey(LeftTrimmed(stored("GWM33")), LeftTrimmed(stored("GWM23")),
                                      stored("GWM32"), stored("GWM22")));
    });
    return true;
}

} // namespace gw
