/*
 * Turns form texts into key texts without keeping any state, so each result depends on the
 * arguments alone. A phone goes through MakePhoneKey() first, and PhoneKey::stored() then formats
 * the digits left there.
 */
#include "data/customer_keys.h"

#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/table_framework.h"

namespace gw {

QString PhoneKey::stored() const
{
    return digits.isEmpty() ? QString() : FormatPhoneNumber(digits);
}

PhoneKey MakePhoneKey(const QString &typed)
{
    PhoneKey key;
    key.digits = KeepDigits(typed);
    // Gets both members, so the digits and their tail are settled together.
    MakePhoneTailKey(key.digits, key.tail);
    return key;
}

QString PhoneSearchText(const QString &m12, const QString &m34, const QString &m27,
                        const QString &m34b, const QString &m27b, const QString &m28,
                        const QString &m35)
{
    QString all;
    for (const QString *t : {&m12, &m34, &m27, &m34b, &m27b, &m28, &m35})
        all += KeepDigits(*t);
    // Seven numbers of 13 digits just fit; beyond that the end is cut, home fax first.
    return all.left(91);
}

QString AddressSearchKey(const QString &m33, const QString &m23, const QString &m32,
                         const QString &m22)
{
    return SqueezeChar((m33 + m23 + m32 + m22).trimmed(), QLatin1Char(' '));
}

QString LunarKey(const QString &date, bool lunar, const QString &previous)
{
    // 2024.03.15 gives 03.15, stored as -03.15 when lunar. An empty date or 2024.00.00 is not
    // above 00.00 and keeps the previous key.
    const QString monthDay = date.mid(5, 5);
    if (monthDay > QLatin1String("00.00"))
        return (lunar ? QStringLiteral("-") : QStringLiteral("+")) + monthDay;
    return previous;
}

int DmTarget(bool office, bool home)
{
    return (office ? 1 : 0) + (home ? 2 : 0);
}

QString DmZip(int target, const QString &officeZip, const QString &homeZip)
{
    return target == 1 ? officeZip : homeZip;
}

QString JoinEmail(const QString &id, const QString &site)
{
    QString joined = id + QLatin1Char('@') + site;
    joined.remove(QLatin1Char(' '));
    // Only two blank parts give an empty result; an id without a site keeps its trailing @.
    return joined == QLatin1String("@") ? QString() : joined;
}

void SplitEmail(const QString &text, QString &name, QString &site)
{
    const QString t = text.trimmed();
    // Further @ signs stay in the site: a@b@c splits into a and b@c.
    const qsizetype at = t.indexOf(QLatin1Char('@'));
    if (at < 0) {
        name = t;
        site.clear();
    } else {
        name = t.left(at);
        site = t.mid(at + 1);
    }
}

} // namespace gw

namespace gw {
QString LeftTrimmed(const QString &text)
{
    qsizetype i = 0;
    // Stops at the end of the text, so one made only of white space gives an empty result.
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}
} // namespace gw
