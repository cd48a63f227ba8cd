#include "customers/gwmain_keys2.h"

#include "core/cp949.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/field.h"
#include "engine/index.h"
#include "engine/table.h"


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

namespace {

struct FoundCall {
    QByteArray date, time;
    quint32 recno;
};

// The calls of one number by a walk of the TEL tag with the archive's
// cursor (when the index cannot answer in one read).
void walkCalls(DataTable &archive, const QByteArray &key, std::vector<FoundCall> &found)
{
    gwdb::Cursor &c = archive.cursor();
    c.setOrder(QByteArray("TEL"));
    // The tag's "=" is a prefix match: a longer number beginning with the
    // key is passed over.
    c.seek(key);
    while (!c.eof() && c.recno() && c.paddedText("TEL").startsWith(key)) {
        if (c.text("TEL") == key)
            found.push_back({c.paddedText("DATE"), c.paddedText("TIME"), c.recno()});
        if (!c.next())
            break;
    }
}

} // namespace

QList<ArchivedCall> CustomerCalls(DataTable &archive, const QStringList &keys)
{
    QList<QByteArray> numbers;
    for (const QString &typed : keys) {
        const QByteArray key = cp949::encode(typed.trimmed());
        if (!key.isEmpty() && !numbers.contains(key))
            numbers << key;
    }
    std::vector<FoundCall> found;
    gwdb::Table &table = archive.table();
    gwdb::CompoundIndex *index = archive.index();
    const int telField = table.fieldIndexOrThrow(u"TEL");
    const gwdb::Field &tel = table.field(telField);
    // The entries whose key is the whole number (the key padded to the
    // field's width), all numbers in one read of the index; only those
    // records are read. A number wider than the field has no entry.
    std::vector<quint32> recnos;
    bool byTag = false;
    if (index && gwdb::EngineSettings::deletedInvisible()) {
        const int order = index->orderOf(QByteArray("TEL"));
        try {
            byTag = order > 0 && index->readInStep([&](const gwdb::TagReader &reader) {
                recnos.clear();
                for (const QByteArray &key : std::as_const(numbers)) {
                    if (key.size() > tel.width)
                        continue;
                    const QByteArray padded = key.leftJustified(tel.width, ' ');
                    reader.records({order, {gwdb::KeyEdge::BeforeKey, padded}, {gwdb::KeyEdge::AfterPrefix, padded}},
                                   recnos);
                }
            });
        } catch (const gwdb::EngineError &e) {
            if (e.kind() != gwdb::ErrorKind::IndexError)
                throw;
            byTag = false;
        }
    }
    if (byTag) {
        const gwdb::Field &date = table.field(table.fieldIndexOrThrow(u"DATE"));
        const gwdb::Field &time = table.field(table.fieldIndexOrThrow(u"TIME"));
        QByteArray image;
        for (quint32 recno : recnos) {
            // The record as it is now: one written meanwhile must still hold
            // the number.
            if (!table.readRecord(recno, image) || image.startsWith('*'))
                continue;
            if (!numbers.contains(gwdb::fieldcodec::text(tel, image.constData())))
                continue;
            found.push_back({gwdb::fieldcodec::raw(date, image.constData()).toByteArray(),
                             gwdb::fieldcodec::raw(time, image.constData()).toByteArray(), recno});
        }
    } else {
        for (const QByteArray &key : std::as_const(numbers))
            walkCalls(archive, key, found);
    }
    std::sort(found.begin(), found.end(), [](const FoundCall &a, const FoundCall &b) {
        return std::tie(a.date, a.time, a.recno) < std::tie(b.date, b.time, b.recno);
    });
    QList<ArchivedCall> calls;
    calls.reserve(qsizetype(found.size()));
    for (const FoundCall &f : found)
        calls.append({cp949::decode(f.date), cp949::decode(f.time)});
    return calls;
}

} // namespace gw
