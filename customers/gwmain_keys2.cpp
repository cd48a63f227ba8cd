#include "customers/gwmain_keys2.h"

#include "core/cp949.h"
#include "core/text_routines.h"
#include "data/query_routines.h"

namespace gw {

PhoneKey MakePhoneKey2(const QString &typed)
{
    PhoneKey key;
    const QString digits = KeepDigits(typed);
    if (digits.size() > 6)
        key.digits = digits;
    if (digits.size() >= 4)
        key.tail = digits.right(4);
    return key;
}

QString AddressSearchKey2(const QString &m33, const QString &m23, const QString &m32, const QString &m22)
{
    QString all = m33 + m23 + m32 + m22;
    all.remove(QLatin1Char(' '));
    return all;
}

int QueryCustomerCalls(SqlQuery &query, const QStringList &keys)
{
    // A blank key binds NULL, which equals nothing: a customer without a
    // number never lists the withheld calls.
    QVariantList params;
    for (int i = 0; i < 3; ++i) {
        const QString key = keys.value(i).trimmed();
        params << (key.isEmpty() ? QVariant() : QVariant(cp949::encode(key)));
    }
    return RunQuery(query,
                    QStringLiteral("select [DATE],[TIME] from CIDLOG1 where TEL in (?, ?, ?) "
                                   "order by [DATE], [TIME], rowid"),
                    params);
}

} // namespace gw
