/*
 * Moves a position over a table's records, in record order or along an index tag, and reads fields
 * and counts from there. A move picks candidates from one of three sources (a block scan, a record
 * set collected from the tags, or a walk over index entries), tests each stored image with
 * passes(), and ends in land() or fail(), which set the record number, image, entry and end flags
 * together. The candidate set is cached against the table's change counter and shared by moves,
 * counts and positions. Field getters go through current(), which may first carry out a read that
 * a seek put off.
 */
#include "engine/cursor.h"

#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/field.h"
#include "engine/memo.h"
#include "engine/table.h"

#include <algorithm>

namespace gwdb {

namespace {

// Records read per block while scanning in natural order.
constexpr quint32 kBlock = 256;
// Records of a tag set read in one go when they lie this close together.
constexpr quint32 kRun = 32;

// Reads the records of set[from..to) in order, records close together in
// one read, and calls visit(recno, image) until it returns true; true when
// it did.
template <class Visit>
bool visitRecords(const Table &table, const std::vector<quint32> &set, size_t from, size_t to,
                  Visit &&visit)
{
    // The set must be ascending. A run is measured from its first member: for 5, 20, 36, 37 the
    // first read covers 5 to 36, because 36 - 5 = 31 is below kRun, and 37 starts a new read.
    // Records in the gaps are read too but not visited.
    const int len = table.recordLength();
    QByteArray block;
    for (size_t i = from; i < to;) {
        size_t j = i + 1;
        while (j < to && set[j] - set[i] < kRun)
            ++j;
        const quint32 first = set[i];
        const quint32 got = table.readRecords(first, set[j - 1] - first + 1, block);
        for (size_t k = i; k < j; ++k) {
            const quint32 at = set[k] - first;
            if (at >= got)
                return false;   // past the end of a table that shrank
            // The view points into block, which the next read overwrites, so a visitor that keeps
            // an image has to copy it.
            if (visit(set[k], QByteArrayView(block.constData() + qsizetype(at) * len, len)))
                return true;
        }
        i = j;
    }
    return false;
}

[[noreturn]] void noSuchOrder()
{
    throw EngineError(ErrorKind::IndexError, QStringLiteral("지정한 인덱스 순서가 없습니다."));
}

} // namespace

ExprSchema schemaOf(const Table &table)
{
    // Fields are appended in table order, so an index found in the schema is also valid for
    // Table::field(); the field getters rely on this.
    ExprSchema schema;
    const QList<Field> &fields = table.fields();
    schema.fields.reserve(fields.size());
    for (const Field &f : fields)
        schema.fields.append({f.latin1Name, f.type, f.width, f.decimals, f.offset});
    return schema;
}

// Reads memo texts for filters through a read-only handle of its own.
class Cursor::Memo : public MemoReader {
public:
    explicit Memo(const Table &table) : m_table(table) {}
    QByteArray readMemo(int fieldIndex, QByteArrayView bytes) const override
    {
        // An index out of range, a slice of the wrong width or an empty reference gives empty
        // text, not an error.
        if (!m_table.hasMemo() || fieldIndex < 0 || fieldIndex >= m_table.fieldCount())
            return {};
        const Field &f = m_table.field(fieldIndex);
        if (bytes.size() != f.width)
            return {};
        // memoRef takes a pointer to the start of a record image, while bytes begins at the field.
        // Stepping back by the field's offset makes the two agree.
        const MemoRef ref = fieldcodec::memoRef(f, bytes.data() - f.offset);
        if (ref.isEmpty())
            return {};
        // The memo file is opened at the first reference that is not empty and stays open for
        // later reads, so filters that touch no memo text never open it.
        if (!m_file.isOpen())
            m_file.open(m_table.memoPath(), false);
        return m_file.read(ref);
    }

private:
    const Table &m_table;
    mutable MemoFile m_file;
};

// Table and index are held as plain pointers and not owned, so both must outlive the cursor. The
// schema is copied once, here.
Cursor::Cursor(Table &table, CompoundIndex *index)
    : m_table(&table), m_index(index), m_schema(schemaOf(table))
{
}

// Defined here because destroying the unique_ptr needs the complete Memo type, which the header
// only declares.
Cursor::~Cursor() = default;

const Cursor::Memo &Cursor::memoReader() const
{
    if (!m_memo)
        m_memo = std::make_unique<Memo>(*m_table);
    return *m_memo;
}

// --- order, filter, scope ---------------------------------------------------

QByteArray Cursor::orderName() const
{
    return m_order > 0 && m_index ? m_index->tag(m_order).name : QByteArray();
}

void Cursor::setOrder(int order)
{
    // Checked before anything changes, so a refused order leaves the cursor as it was. This also
    // keeps the rule that m_order > 0 implies an index, which later code relies on when it uses
    // m_index without a test.
    if (order < 0 || (order > 0 && (!m_index || order > m_index->tagCount())))
        noSuchOrder();
    // Choosing the order already in use keeps its scope and entry. On a real change both go, since
    // their keys belong to the old tag.
    if (order != m_order) {
        m_order = order;
        m_entry = {};
        m_scope = {};
    }
}

void Cursor::setOrder(const QByteArray &tagName)
{
    // A blank name selects natural order; an unknown one throws.
    if (tagName.trimmed().isEmpty()) {
        setOrder(0);
        return;
    }
    const int order = m_index ? m_index->orderOf(tagName.trimmed()) : 0;
    if (order <= 0)
        noSuchOrder();
    setOrder(order);
}

void Cursor::setFilter(const Condition &condition)
{
    // Compiling comes first: if it throws, the old filter, plan and set all stay in force. The
    // plan is built from the new filter's syntax, and the cached set is dropped because it
    // answered the old one.
    m_filter = Expr::compile(condition, m_schema);
    m_plan = m_index ? TagPlan::make(m_filter.syntax().get(), *m_index, m_schema) : TagPlan();
    m_set = {};
}

void Cursor::setFilter(QByteArrayView xbaseText)
{
    m_filter = Expr::compile(xbaseText, m_schema);
    m_plan = m_index ? TagPlan::make(m_filter.syntax().get(), *m_index, m_schema) : TagPlan();
    m_set = {};
}

void Cursor::clearFilter()
{
    m_filter = Expr();
    m_plan = {};
    m_set = {};
}

// The records the tags name for the filter, taken again after any write;
// null when the records must be walked.
const std::vector<quint32> *Cursor::tagSet() const
{
    if (m_plan.isNull() || !m_index)
        return nullptr;
    // The counter is read before collecting. A write that lands during the collection then leaves
    // the stored value behind, and the next call collects again.
    const quint32 counter = m_table->changeCounter();
    if (!m_set.known || m_set.changeCounter != counter) {
        m_set.usable = m_plan.collect(*m_index, m_table->refreshRecordCount(), m_set.recnos);
        m_set.changeCounter = counter;
        m_set.known = true;
    }
    // An unusable result is cached as well, so callers walk the records without a new attempt
    // until the counter moves. The pointer refers to the cache and its contents change at the next
    // collection.
    return m_set.usable ? &m_set.recnos : nullptr;
}

bool Cursor::inSet(const std::vector<quint32> *set, quint32 recno) const
{
    // A null set means no restriction, so each record is a candidate. The binary search needs the
    // set in ascending order.
    return !set || std::binary_search(set->begin(), set->end(), recno);
}

void Cursor::setScope(const QByteArray &top, const QByteArray &bottom)
{
    setScopeTop(top);
    setScopeBottom(bottom);
}

void Cursor::setScopeTop(const QByteArray &top)
{
    // The flag, not the bytes, says whether a bound exists, so an empty key still counts as a
    // bound. The other bound and the current record stay as they are; the new limit acts on the
    // next move or count.
    m_scope.top = top;
    m_scope.hasTop = true;
}

void Cursor::setScopeBottom(const QByteArray &bottom)
{
    m_scope.bottom = bottom;
    m_scope.hasBottom = true;
}

void Cursor::clearScope()
{
    m_scope = {};
}

// --- record tests -------------------------------------------------------------

bool Cursor::visible(QByteArrayView image) const
{
    // The first byte of a record image is its deletion mark, '*' when deleted. An empty image
    // counts as visible.
    return !(EngineSettings::deletedInvisible() && !image.isEmpty() && image[0] == '*');
}

bool Cursor::passes(QByteArrayView image) const
{
    // The deletion test needs one byte, so it runs before the filter, which may have to read memo
    // text.
    if (!visible(image))
        return false;
    if (m_filter.isNull())
        return true;
    return m_filter.test({image, m_table->hasMemo() ? &memoReader() : nullptr});
}

RecordImage Cursor::image() const
{
    return {current(), m_table->hasMemo() ? &memoReader() : nullptr};
}

bool Cursor::land(quint32 recno, const QByteArray &image, const IndexEntry &entry)
{
    m_recno = recno;
    // Callers have already tested the stored image; the shown one replaces it only here, so it has
    // no say in whether the record passes.
    m_record = recno == m_shownRecno ? m_shownImage : image;
    m_pending = false;
    // Natural moves and go() pass an empty entry, which makes currentEntry() work out the key if
    // an index step follows.
    m_entry = entry;
    m_eof = false;
    m_bof = false;
    return true;
}

bool Cursor::fail(bool atEnd)
{
    // Record number 0 stands for no current record. Only one end flag is set here; first() and
    // last() add the other when nothing passes. The false result lets callers return this call
    // directly.
    m_recno = 0;
    m_record.clear();
    m_pending = false;
    m_entry = {};
    m_eof = atEnd;
    m_bof = !atEnd;
    return false;
}

// --- natural order --------------------------------------------------------------

bool Cursor::setFrom(const std::vector<quint32> &set, quint32 start, int step)
{
    if (step > 0) {
        // Both directions include start itself. With set 3, 8, 12 and start 9, a forward move
        // begins at 12, and a backward one at 8, the last member not above 9.
        const size_t from = size_t(std::lower_bound(set.begin(), set.end(), start) - set.begin());
        quint32 hit = 0;
        QByteArray image;
        const bool found = visitRecords(*m_table, set, from, set.size(), [&](quint32 r, QByteArrayView rec) {
            if (!passes(rec))
                return false;
            hit = r;
            // Copied because the view dies with the block inside visitRecords.
            image = rec.toByteArray();
            return true;
        });
        return found ? land(hit, image, {}) : fail(true);
    }
    QByteArray image;
    for (size_t i = size_t(std::upper_bound(set.begin(), set.end(), start) - set.begin()); i-- > 0;) {
        if (m_table->readRecord(set[i], image) && passes(image))
            return land(set[i], image, {});
    }
    return fail(false);
}

bool Cursor::naturalFrom(quint32 start, int step)
{
    if (const std::vector<quint32> *set = tagSet())
        return setFrom(*set, start, step);
    // Reads a few records first and larger blocks while records keep
    // failing the filter, so a plain move reads little and a filtered scan
    // reads in blocks.
    const quint32 count = m_table->refreshRecordCount();
    const int len = m_table->recordLength();
    QByteArray block;
    // The block grows fourfold up to kBlock: from record 1 the reads cover 1-4, 5-20, 21-84,
    // 85-340, and then 256 records at a time.
    quint32 chunk = 4;
    if (step > 0) {
        for (quint32 r = std::max<quint32>(start, 1); r <= count;) {
            // The request is cut at the record count. Fewer records than asked are accepted and
            // the scan goes on after them; none at all ends it.
            const quint32 got = m_table->readRecords(r, std::min(chunk, count - r + 1), block);
            if (got == 0)
                break;
            for (quint32 i = 0; i < got; ++i) {
                const QByteArrayView image(block.constData() + qsizetype(i) * len, len);
                if (passes(image))
                    return land(r + i, image.toByteArray(), {});
            }
            r += got;
            chunk = std::min(chunk * 4, kBlock);
        }
        return fail(true);
    }
    quint32 r = std::min(start, count);
    while (r >= 1) {
        // The comparison guards the unsigned subtraction. From r = 10 with chunk 4 this reads 7 to
        // 10; then r = 6 is below chunk 16, so the block starts at 1 and r becomes 0, which ends
        // the loop.
        const quint32 from = r >= chunk ? r - chunk + 1 : 1;
        const quint32 got = m_table->readRecords(from, r - from + 1, block);
        // Blocks are read forward but tested from the back, so the nearest earlier record that
        // passes wins.
        for (quint32 i = got; i-- > 0;) {
            const QByteArrayView image(block.constData() + qsizetype(i) * len, len);
            if (passes(image))
                return land(from + i, image.toByteArray(), {});
        }
        r = from - 1;
        chunk = std::min(chunk * 4, kBlock);
    }
    return fail(false);
}

std::vector<quint32> Cursor::matchingRecnos() const
{
    std::vector<quint32> out;
    if (const std::vector<quint32> *set = tagSet()) {
        visitRecords(*m_table, *set, 0, set->size(), [&](quint32 r, QByteArrayView rec) {
            if (passes(rec))
                out.push_back(r);
            // Returning false keeps the visit going, as every match is wanted and not just the
            // first.
            return false;
        });
        return out;
    }
    const quint32 count = m_table->refreshRecordCount();
    const int len = m_table->recordLength();
    QByteArray block;
    for (quint32 r = 1; r <= count;) {
        const quint32 got = m_table->readRecords(r, std::min(kBlock, count - r + 1), block);
        if (got == 0)
            break;
        for (quint32 i = 0; i < got; ++i)
            if (passes(QByteArrayView(block.constData() + qsizetype(i) * len, len)))
                out.push_back(r + i);
        r += got;
    }
    return out;
}

// --- index orders ------------------------------------------------------------------

IndexEntry Cursor::currentEntry() const
{
    // A stored entry serves only while it belongs to the current record. After go(), refresh() or
    // a change of order there is none, and the key is computed from the record image.
    if (m_entry.isValid() && m_entry.recno == m_recno)
        return m_entry;
    return {m_index->keyOf(m_order, current()), m_recno};
}

const QByteArray &Cursor::current() const
{
    // Carries out the read that seekLand() put off, once. If it fails the image is left empty,
    // which the field getters treat as no record.
    if (m_pending) {
        m_pending = false;
        if (m_recno == m_shownRecno)
            m_record = m_shownImage;
        else if (!m_table->readRecord(m_recno, m_record))
            m_record.clear();
    }
    return m_record;
}

void Cursor::showImage(quint32 recno, const QByteArray &image)
{
    m_shownRecno = recno;
    m_shownImage = image;
    // A cursor already on the record shows the image at once; otherwise land(), refresh() or
    // current() picks it up on arrival. Number 0 is excluded because it means no record.
    if (recno != 0 && recno == m_recno) {
        m_record = image;
        m_pending = false;
    }
}

void Cursor::clearShownImage()
{
    // Worked out before the number is reset, and the reset must precede refresh(), which would
    // otherwise put the shown image back.
    const bool shown = m_shownRecno != 0 && m_shownRecno == m_recno;
    m_shownRecno = 0;
    m_shownImage.clear();
    if (shown)
        refresh();
}

bool Cursor::seekLand(const IndexEntry &entry)
{
    // Without a filter every entry of a tag is a record to land on (deleted
    // records carry no entries): its image is read when a field is asked.
    if (m_filter.isNull() && EngineSettings::deletedInvisible() && !tagSet()) {
        m_recno = entry.recno;
        m_record.clear();
        m_pending = true;
        // The entry is kept although the record is unread, because seek() compares its key right
        // after this call.
        m_entry = entry;
        m_eof = m_bof = false;
        return true;
    }
    return indexFrom(entry, 1);
}

// Checks `entry` and then its neighbours in direction `step` until a
// record passes.
bool Cursor::indexFrom(IndexEntry entry, int step)
{
    QByteArray image;
    // The set serves only as a membership test here; the walk itself keeps key order. Testing it
    // first saves reading records the filter cannot accept.
    const std::vector<quint32> *set = tagSet();
    while (entry.isValid()) {
        if (inSet(set, entry.recno) && m_table->readRecord(entry.recno, image) && passes(image))
            return land(entry.recno, image, entry);
        entry = step > 0 ? m_index->next(m_order, entry, m_scope)
                         : m_index->prev(m_order, entry, m_scope);
    }
    return fail(step > 0);
}

void Cursor::requireIndexOrder() const
{
    if (m_order <= 0 || !m_index)
        throw EngineError(ErrorKind::IndexError,
                          QStringLiteral("인덱스 순서가 선택되지 않아 검색할 수 없습니다."));
}

// --- moves --------------------------------------------------------------------------

bool Cursor::first()
{
    m_found = false;
    const bool ok = m_order == 0 ? naturalFrom(1, 1)
                                 : indexFrom(m_index->first(m_order, m_scope), 1);
    // fail() has set eof alone, so bof is added.
    if (!ok)
        m_bof = true;   // empty: both ends
    return ok;
}

bool Cursor::last()
{
    m_found = false;
    const bool ok = m_order == 0 ? naturalFrom(m_table->refreshRecordCount(), -1)
                                 : indexFrom(m_index->last(m_order, m_scope), -1);
    if (!ok)
        m_eof = m_bof = true;
    return ok;
}

bool Cursor::next()
{
    m_found = false;
    // A new cursor starts with both end flags set, so next() returns false until another move
    // lands, while prev() goes to the last record. The branch below handles bof without eof, as
    // goPosition(0) leaves it.
    if (m_eof && m_recno == 0)
        return false;
    if (m_recno == 0)
        return first();
    if (m_order == 0)
        return naturalFrom(m_recno + 1, 1);
    const IndexEntry from = currentEntry();
    return indexFrom(m_index->next(m_order, from, m_scope), 1);
}

bool Cursor::prev()
{
    m_found = false;
    if (m_recno == 0)
        return m_eof ? last() : false;
    bool ok;
    if (m_order == 0) {
        // On record 1 there is nothing before it, so the scan is skipped and the bof handling
        // below takes over.
        ok = m_recno > 1 && naturalFrom(m_recno - 1, -1);
    } else {
        const IndexEntry from = currentEntry();
        ok = indexFrom(m_index->prev(m_order, from, m_scope), -1);
    }
    if (!ok) {
        // Before the first: stay on the first record with bof set.
        first();
        m_bof = true;
    }
    return ok;
}

bool Cursor::skip(qint64 count)
{
    if (count == 0)
        return refresh();
    bool ok = m_recno != 0;
    // The sign of count lets only one of the two loops run, and the first failed step stops it.
    // skip(-3) from record 2 of an unfiltered natural order lands on 1, fails on the next step,
    // and stays on 1 with bof set.
    for (qint64 i = 0; i < count; ++i)
        if (!(ok = next()))
            break;
    for (qint64 i = 0; i > count; --i)
        if (!(ok = prev()))
            break;
    return ok;
}

bool Cursor::go(quint32 recno)
{
    m_found = false;
    // The refreshed count lets go() reach records appended by others since the last move.
    m_table->refreshRecordCount();
    QByteArray image;
    if (recno == 0 || !m_table->readRecord(recno, image))
        return fail(true);
    return land(recno, image, {});
}

bool Cursor::seek(const QByteArray &key)
{
    requireIndexOrder();
    // The two overloads hand over to each other only when the key type is the other one's, so the
    // calls cannot loop.
    if (m_index->keyType(m_order) == KeyType::Number)
        return seek(key.trimmed().toDouble());
    m_found = false;
    const SeekResult r = m_index->seek(m_order, key, m_scope);
    if (!r.entry.isValid() || !seekLand(r.entry)) {
        fail(true);
        m_found = false;
        return false;
    }
    // Compared with m_entry, not r.entry, since seekLand() may have moved on past records that
    // fail the filter. A prefix is enough: sought "AB" is found on key "ABLE".
    m_found = m_entry.key.startsWith(key);
    // With soft seek the cursor stays on the following record and the result is still false;
    // without it a miss ends at eof.
    if (!m_found && !EngineSettings::softSeek())
        fail(true);
    return m_found;
}

bool Cursor::seek(double number)
{
    requireIndexOrder();
    // On a tag that is not numeric the number is sought as text without decimals, so 12.0 becomes
    // "12".
    if (m_index->keyType(m_order) != KeyType::Number)
        return seek(QByteArray::number(number, 'f', 0));
    const QByteArray key = CompoundIndex::encodeNumberKey(number);
    m_found = false;
    const SeekResult r = m_index->seek(m_order, key, m_scope);
    if (!r.entry.isValid() || !seekLand(r.entry)) {
        fail(true);
        return false;
    }
    // Encoded numbers must match in full; a shared prefix of bytes means nothing for them.
    m_found = m_entry.key == key;
    if (!m_found && !EngineSettings::softSeek())
        fail(true);
    return m_found;
}

bool Cursor::refresh()
{
    if (m_recno == 0)
        return false;
    QByteArray image;
    if (!m_table->readRecord(m_recno, image))
        return fail(true);
    m_record = m_recno == m_shownRecno ? m_shownImage : image;
    m_pending = false;
    // The record may have been changed under the cursor, so its old key can no longer be trusted
    // to mark its place in the tag.
    if (m_entry.isValid() && m_order > 0)
        m_entry = {};   // recomputed from the new image when needed
    return true;
}

// --- field reads ------------------------------------------------------------------

int Cursor::fieldIndex(QByteArrayView name) const
{
    return m_schema.indexOf(name);
}

// The getters call this before looking at the record, so an unknown field name throws even when no
// record is current.
int Cursor::fieldOrThrow(QByteArrayView name) const
{
    const int i = m_schema.indexOf(name);
    if (i < 0)
        throw EngineError(ErrorKind::FieldNotFound,
                          QStringLiteral("필드를 찾을 수 없습니다: %1").arg(QString::fromLatin1(name)));
    return i;
}

bool Cursor::isDeleted() const
{
    return !current().isEmpty() && current()[0] == '*';
}

QByteArray Cursor::text(QByteArrayView field) const
{
    const int i = fieldOrThrow(field);
    if (current().isEmpty())
        return {};
    return fieldcodec::text(m_table->field(i), current().constData());
}

QByteArray Cursor::paddedText(QByteArrayView field) const
{
    const int i = fieldOrThrow(field);
    const Field &f = m_table->field(i);
    // Without a record the result still has the field's full width, so callers can rely on its
    // length.
    if (current().isEmpty())
        return QByteArray(f.width, ' ');
    return fieldcodec::raw(f, current().constData()).toByteArray();
}

qint64 Cursor::integer(QByteArrayView field) const
{
    const int i = fieldOrThrow(field);
    return current().isEmpty() ? 0 : fieldcodec::integer(m_table->field(i), current().constData());
}

double Cursor::number(QByteArrayView field) const
{
    const int i = fieldOrThrow(field);
    return current().isEmpty() ? 0 : fieldcodec::number(m_table->field(i), current().constData());
}

bool Cursor::logical(QByteArrayView field) const
{
    const int i = fieldOrThrow(field);
    return !current().isEmpty() && fieldcodec::logical(m_table->field(i), current().constData());
}

QByteArray Cursor::memo(QByteArrayView field) const
{
    const int i = fieldOrThrow(field);
    if (current().isEmpty())
        return {};
    const Field &f = m_table->field(i);
    // Uses the same reader as the filters, so both share one open memo file.
    return memoReader().readMemo(i, fieldcodec::raw(f, current().constData()));
}

// --- counting ---------------------------------------------------------------------

// Natural-order scan: counts the visible records meeting `filter` (and the
// cursor's own filter when useOrderFilter); with stopAt != 0 stops after
// that record and returns its 1-based position, or 0 when it does not count.
qint64 Cursor::scanCount(const Expr &filter, quint32 stopAt, bool useOrderFilter) const
{
    const quint32 count = m_table->refreshRecordCount();
    const int len = m_table->recordLength();
    const MemoReader *memo = m_table->hasMemo() ? &memoReader() : nullptr;
    QByteArray block;
    qint64 n = 0;
    for (quint32 r = 1; r <= count;) {
        const quint32 got = m_table->readRecords(r, std::min(kBlock, count - r + 1), block);
        if (got == 0)
            break;
        for (quint32 i = 0; i < got; ++i) {
            const QByteArrayView image(block.constData() + qsizetype(i) * len, len);
            bool ok = !(EngineSettings::deletedInvisible() && image[0] == '*');
            if (ok && useOrderFilter && !m_filter.isNull())
                ok = m_filter.test({image, memo});
            if (ok && !filter.isNull())
                ok = filter.test({image, memo});
            if (ok)
                ++n;
            // Checked after counting, so the result includes the record itself. With deleted
            // records hidden and 2 and 4 deleted, stopAt 5 returns 3, while stopAt 4 returns 0.
            if (stopAt != 0 && r + i == stopAt)
                return ok ? n : 0;
        }
        r += got;
    }
    return stopAt != 0 ? 0 : n;
}

// scanCount over the records of a tag set only.
qint64 Cursor::setCount(const std::vector<quint32> &set, const Expr &extra, quint32 stopAt,
                        bool useOrderFilter) const
{
    const MemoReader *memo = m_table->hasMemo() ? &memoReader() : nullptr;
    qint64 n = 0;
    // -1 means no stop was asked for, and n is returned at the end. With a stop the result starts
    // at 0, which stands if that record is not in the set.
    qint64 result = stopAt != 0 ? 0 : -1;
    // Cutting the set just after stopAt keeps the last read from running on into later records.
    const size_t to = stopAt != 0
                          ? size_t(std::upper_bound(set.begin(), set.end(), stopAt) - set.begin())
                          : set.size();
    visitRecords(*m_table, set, 0, to, [&](quint32 r, QByteArrayView image) {
        bool ok = visible(image);
        if (ok && useOrderFilter && !m_filter.isNull())
            ok = m_filter.test({image, memo});
        if (ok && !extra.isNull())
            ok = extra.test({image, memo});
        if (ok)
            ++n;
        if (stopAt != 0 && r == stopAt) {
            result = ok ? n : 0;
            return true;
        }
        return false;
    });
    return result >= 0 ? result : n;
}

qint64 Cursor::count() const
{
    // Without a scope, an order whose tag holds every visible record does
    // not change how many records pass.
    const bool wholeOrder = m_order == 0
                            || (!m_scope.hasTop && !m_scope.hasBottom
                                && m_index->shape(m_order).condition != TagShape::Condition::NotEmptyField
                                && m_index->shape(m_order).condition != TagShape::Condition::Other);
    if (wholeOrder) {
        if (const std::vector<quint32> *set = tagSet())
            return setCount(*set, Expr(), 0, true);
    }
    if (m_order == 0)
        return scanCount(Expr(), 0, true);
    // With no filter the index counts its own entries within the scope and no record is read.
    if (m_filter.isNull())
        return m_index->count(m_order, m_scope);
    // What remains is a filtered order with a scope, a partial tag or no usable set, so each entry
    // is walked and tested.
    const std::vector<quint32> *set = tagSet();
    qint64 n = 0;
    QByteArray image;
    for (IndexEntry e = m_index->first(m_order, m_scope); e.isValid();
         e = m_index->next(m_order, e, m_scope)) {
        if (inSet(set, e.recno) && m_table->readRecord(e.recno, image) && passes(image))
            ++n;
    }
    return n;
}

qint64 Cursor::countMatching(const Condition &condition) const
{
    return countMatching(Expr::compile(condition, m_schema));
}

qint64 Cursor::countMatching(QByteArrayView xbaseText) const
{
    return countMatching(Expr::compile(xbaseText, m_schema));
}

qint64 Cursor::countMatching(const Expr &condition) const
{
    if (m_index) {
        // The plan and set are local, so the cached ones for the cursor's own filter survive. The
        // full condition is still tested on each record, since the tags may answer only some of
        // its terms.
        const TagPlan plan = TagPlan::make(condition.syntax().get(), *m_index, m_schema);
        std::vector<quint32> set;
        if (plan.collect(*m_index, m_table->refreshRecordCount(), set))
            return setCount(set, condition, 0, false);
    }
    return scanCount(condition, 0, false);
}

qint64 Cursor::position() const
{
    if (m_recno == 0)
        return 0;
    // Uses the same sources as count(), but stops at the current record, so positions and counts
    // agree on which records are included.
    if (m_order == 0) {
        if (const std::vector<quint32> *set = tagSet())
            return setCount(*set, Expr(), m_recno, true);
        return scanCount(Expr(), m_recno, true);
    }
    if (m_filter.isNull())
        return m_index->position(m_order, currentEntry(), m_scope);
    const std::vector<quint32> *set = tagSet();
    qint64 n = 0;
    QByteArray image;
    for (IndexEntry e = m_index->first(m_order, m_scope); e.isValid();
         e = m_index->next(m_order, e, m_scope)) {
        if (inSet(set, e.recno) && m_table->readRecord(e.recno, image) && passes(image)) {
            ++n;
            // Only a record that passed is compared, so a current record outside the filter or
            // scope runs to the end of the walk and gives 0.
            if (e.recno == m_recno)
                return n;
        }
    }
    return 0;
}

bool Cursor::goPosition(qint64 position)
{
    m_found = false;
    if (position < 1)
        return fail(false);
    // An unfiltered order can ask the index for the entry directly. Otherwise the records are
    // stepped through, so the cost grows with the position.
    if (m_order > 0 && m_filter.isNull()) {
        const IndexEntry e = m_index->entryAt(m_order, position, m_scope);
        QByteArray image;
        if (e.isValid() && m_table->readRecord(e.recno, image))
            return land(e.recno, image, e);
        return fail(true);
    }
    if (!first())
        return false;
    // first() already stands on position 1, so position 3 takes two steps. Running out of records
    // leaves the cursor at eof.
    for (qint64 i = 1; i < position; ++i)
        if (!next())
            return false;
    return true;
}

} // namespace gwdb
