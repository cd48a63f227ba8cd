#include "callerid/caller_key_lookup.h"

#include "data/table_framework.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"

#include <limits>
#include <span>

namespace gw {

namespace {

constexpr qsizetype kPhoneKeyWidth = 13;

// The seven phone keys of the general and property editions; the delivery
// edition keys only the mobile and the two home phones.
const char *const kKeyFields[] = {"CID12", "CID27", "CID27B", "CID34", "CID34B", "CID35", "CID28"};
constexpr int kEditionTwoKeys[] = {0, 3, 4};
constexpr int kAllKeys[] = {0, 1, 2, 3, 4, 5, 6};

std::span<const int> editionKeys(int edition)
{
    if (edition == 2)
        return kEditionTwoKeys;
    return kAllKeys;
}

// A value ending in a blank compares the whole padded key; a number as wide
// as the key is already compared whole. Empty when number cannot be a key.
QByteArray wholeKeyValue(const QByteArray &number)
{
    if (number.isEmpty() || number.size() > kPhoneKeyWidth)
        return {};
    return number.size() < kPhoneKeyWidth ? number + ' ' : number;
}

} // namespace

gwdb::Condition CallerKeyCondition(int edition, const QByteArray &number)
{
    const QByteArray value = wholeKeyValue(number);
    gwdb::Condition c;
    if (value.isEmpty())
        return c;
    for (int k : editionKeys(edition))
        c |= gwdb::Condition::compare(kKeyFields[k], gwdb::CompareOp::Equal, value);
    return c;
}

CallerKeyLookup::CallerKeyLookup() = default;
CallerKeyLookup::~CallerKeyLookup() = default;

void CallerKeyLookup::bind(DataTable &customers)
{
    release();
    m_table = &customers;
    m_cursor = std::make_unique<gwdb::Cursor>(customers.table(), customers.index());
    const gwdb::CompoundIndex *index = customers.index();
    for (int k = 0; k < 7; ++k) {
        m_fields[k] = customers.table().fieldIndex(QString::fromLatin1(kKeyFields[k]));
        m_orders[k] = 0;
        if (!index || m_fields[k] < 0)
            continue;
        // Only a tag whose key is the phone key itself and that leaves out
        // no record holding a number answers for the key.
        const int order = index->orderOf(kKeyFields[k]);
        if (order <= 0 || index->keyType(order) != gwdb::KeyType::Text)
            continue;
        const gwdb::TagShape &shape = index->shape(order);
        if (shape.field == m_fields[k] && shape.wholeKey
            && shape.condition != gwdb::TagShape::Condition::Other)
            m_orders[k] = order;
    }
}

void CallerKeyLookup::release()
{
    m_cursor.reset();
    m_table = nullptr;
}

bool CallerKeyLookup::findThroughTags(int edition, const QByteArray &key, quint32 &recno) const
{
    const gwdb::CompoundIndex *index = m_table->index();
    if (!index || !gwdb::EngineSettings::deletedInvisible())
        return false;
    for (int k : editionKeys(edition))
        if (m_orders[k] == 0)
            return false;
    quint32 first = std::numeric_limits<quint32>::max();
    std::vector<quint32> found;
    bool inStep = false;
    try {
        inStep = index->readInStep([&](const gwdb::TagReader &reader) {
            first = std::numeric_limits<quint32>::max();
            for (int k : editionKeys(edition)) {
                // Every entry whose key begins with the whole-key value.
                const gwdb::KeyRange range{m_orders[k], {gwdb::KeyEdge::BeforeKey, key},
                                           {gwdb::KeyEdge::AfterPrefix, key}};
                found.clear();
                reader.records(range, found);
                for (quint32 r : found)
                    first = std::min(first, r);
            }
        });
    } catch (const gwdb::EngineError &e) {
        // A damaged index: the filter walks the records instead.
        if (e.kind() != gwdb::ErrorKind::IndexError)
            throw;
        return false;
    }
    if (!inStep)
        return false;
    recno = first == std::numeric_limits<quint32>::max() ? 0 : first;
    return true;
}

bool CallerKeyLookup::holdsKey(int edition, const QByteArray &key) const
{
    const QByteArray &image = m_cursor->record();
    const gwdb::Table &t = m_table->table();
    if (image.size() < t.recordLength() || m_cursor->isDeleted())
        return false;
    for (int k : editionKeys(edition)) {
        const gwdb::Field &f = t.field(m_fields[k]);
        if (QByteArrayView(image).sliced(f.offset, f.width).startsWith(key))
            return true;
    }
    return false;
}

gwdb::Cursor *CallerKeyLookup::find(int edition, const QByteArray &number)
{
    const QByteArray key = wholeKeyValue(number);
    if (key.isEmpty() || !m_cursor)
        return nullptr;
    quint32 recno = 0;
    if (findThroughTags(edition, key, recno)) {
        if (recno == 0)
            return nullptr;
        // The record as the tags named it, unless another workstation
        // changed it in between: then the filter decides.
        if (m_cursor->go(recno) && holdsKey(edition, key))
            return m_cursor.get();
    }
    m_cursor->setOrder(0);
    m_cursor->setFilter(CallerKeyCondition(edition, number));
    const bool found = m_cursor->first();
    m_cursor->clearFilter();
    return found ? m_cursor.get() : nullptr;
}

} // namespace gw
