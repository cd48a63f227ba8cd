#include "customers/gwmain_keys2.h"

#include "core/cp949.h"
#include "core/text_routines.h"
#include "data/table_framework.h"

#include <QSet>

#include <algorithm>
#include <tuple>
#include <vector>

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

QList<ArchivedCall> CustomerCalls(DataTable &archive, const QStringList &keys)
{
    struct Found {
        QByteArray date, time;
        quint32 recno;
    };
    std::vector<Found> found;
    gwdb::Cursor &c = archive.cursor();
    c.setOrder(QByteArray("TEL"));
    QSet<QByteArray> seen;
    for (const QString &typed : keys) {
        const QByteArray key = cp949::encode(typed.trimmed());
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        // The tag's "=" is a prefix match: a longer number beginning with
        // the key is passed over.
        c.seek(key);
        while (!c.eof() && c.recno() && c.paddedText("TEL").startsWith(key)) {
            if (c.text("TEL") == key)
                found.push_back({c.paddedText("DATE"), c.paddedText("TIME"), c.recno()});
            if (!c.next())
                break;
        }
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::tie(a.date, a.time, a.recno) < std::tie(b.date, b.time, b.recno);
    });
    QList<ArchivedCall> calls;
    calls.reserve(qsizetype(found.size()));
    for (const Found &f : found)
        calls.append({cp949::decode(f.date), cp949::decode(f.time)});
    return calls;
}

} // namespace gw
