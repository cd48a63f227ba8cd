/*
 * Collects the listings that meet a condition, sorts them into display order and serves them to a
 * grid as a table model. CollectListingOverview takes its candidates from the tags or walks the
 * table, tests each record, and packs what the grid needs of all rows into parallel arrays sharing
 * one row index. ListingOverviewRows answers from those arrays where it can and calls its reader
 * for the rest, keeping each row it has read. Ticks and edits are held beside the collected data,
 * and nothing here writes to the table.
 */
#include "listings/gwu_overview_rows.h"

#include "core/cp949.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/expr.h"
#include "engine/table.h"
#include "engine/tag_sets.h"
#include "listings/gwu_main_all.h"
#include "listings/gwu_rules.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace gw {

namespace {

using Col = TFormGWUMainALL::Column;

// The fields a row shows, in the order ListingOverviewRows keeps them.
enum Place { FKey, FDate, FDesignation, FKind, FDeal, FMobile, FTag, FPhone, FTag2, FPhone2, FClient, FStatus,
             FMoveIn, FMoveOut, PlaceCount };
// The names must stand in the same order as Place, whose values index both the fields looked up
// for a search and the model's m_fields.
const char16_t *const kPlaceFields[PlaceCount] = {u"GWU01", u"GWU10", u"GWU11", u"GWU80", u"GWU81",
                                                  u"GWM12", u"GWU30", u"GWM34", u"GWU31", u"GWM34B",
                                                  u"GWU20", u"GWU90", u"GWU40", u"GWU41"};

// The result is indexed by Place. A missing field throws, so a search stops at once, while the
// model's constructor tolerates the gap.
QList<gwdb::Field> placeFields(const gwdb::Table &t)
{
    QList<gwdb::Field> fields;
    for (const char16_t *name : kPlaceFields)
        fields.append(t.field(t.fieldIndexOrThrow(QStringView(name))));
    return fields;
}

// Records close together in a tag's set are read in one go; a walk reads
// this many records at a time.
constexpr quint32 kRun = 32;
constexpr quint32 kBlock = 256;

// Text bytes without trailing blanks and NULs, as the engine reads a text
// field (no copy: valid while the bytes are).
QByteArray textView(const char *bytes, int width)
{
    const char *e = bytes + width;
    // An all-blank field gives an empty view, because the loop stops at the first byte. Leading
    // and inner blanks stay.
    while (e > bytes && (e[-1] == ' ' || e[-1] == '\0'))
        --e;
    return QByteArray::fromRawData(bytes, e - bytes);
}

QByteArray textView(const gwdb::Field &f, const char *image)
{
    return textView(image + f.offset, f.width);
}

// The distinct texts of one grouping or order column, each converted once.
class Distinct {
public:
    // Several instances may append to the same list, so an id is a position in that shared list,
    // not a count within one column.
    Distinct(QList<QString> &texts, bool trim) : m_texts(texts), m_trim(trim) {}
    // Ids go by raw bytes: with trimming on, " A" and "A" get two ids whose texts are equal. The
    // ranks in CollectListingOverview bring such pairs together again.
    int id(const QByteArray &raw)
    {
        const auto it = m_ids.constFind(raw);
        if (it != m_ids.cend())
            return *it;
        QString shown = cp949::decode(raw);
        if (m_trim)
            shown = shown.trimmed();
        const int id = int(m_texts.size());
        m_texts.append(shown);
        // The callers pass views into a read buffer that is reused, so a stored key must own its
        // bytes.
        m_ids.insert(QByteArray(raw.constData(), raw.size()), id);   // a copy of its own
        return id;
    }

private:
    QList<QString> &m_texts;
    bool m_trim;
    QHash<QByteArray, int> m_ids;
};

// order[n] is the old position of the element that moves to n: {a, b, c} with {2, 0, 1} gives {c,
// a, b}. Parallel arrays stay matched only if they all go through the same order.
template <class T>
std::vector<T> permuted(const std::vector<T> &v, const std::vector<int> &order)
{
    std::vector<T> out;
    out.reserve(order.size());
    for (int i : order)
        out.push_back(v[size_t(i)]);
    return out;
}

} // namespace

// Collects into `found` in the order the records are read, ranks the distinct texts, sorts row
// numbers instead of rows, and at last copies everything into `out` by that order.
ListingOverviewRecords CollectListingOverview(DataTable &table, const gwdb::Condition &condition)
{
    gwdb::Table &t = table.table();
    const int len = t.recordLength();
    const QList<gwdb::Field> fields = placeFields(t);
    const gwdb::Field &keyField = fields[FKey];
    const gwdb::Field &dateField = fields[FDate];
    const gwdb::Field &statusField = fields[FStatus];

    const gwdb::ExprSchema schema = gwdb::schemaOf(t);
    // Without a condition the test stays null, and `take` then accepts every record that is not
    // deleted.
    const gwdb::Expr test = condition.isEmpty() ? gwdb::Expr() : gwdb::Expr::compile(condition, schema);
    // A cursor's memo reader reads a memo by the pointer in the image handed
    // to it, whichever record that is.
    gwdb::Cursor memoCursor(t);
    const gwdb::MemoReader *memo = t.hasMemo() ? memoCursor.image().memo : nullptr;

    ListingOverviewRecords found;
    found.keyWidth = keyField.width;
    found.dateWidth = dateField.width;
    found.statusWidth = statusField.width;
    Distinct kinds(found.texts, true), designations(found.texts, true), deals(found.texts, false);
    // Each accepted record adds one entry to every per-row array, which keeps them equally long.
    // The bytes go into `kept` as key, date, status, the layout keyAt and the collected... methods
    // rely on.
    auto take = [&](quint32 recno, const char *image) {
        if (image[0] == '*')
            return;   // deleted: never listed (the tag walk never met them either)
        if (!test.isNull() && !test.test({QByteArrayView(image, len), memo}))
            return;
        found.recnos.push_back(recno);
        found.kept.append(image + keyField.offset, keyField.width);
        found.kept.append(image + dateField.offset, dateField.width);
        found.kept.append(image + statusField.offset, statusField.width);
        found.kind.push_back(kinds.id(textView(fields[FKind], image)));
        found.designation.push_back(designations.id(textView(fields[FDesignation], image)));
        found.deal.push_back(deals.id(textView(fields[FDeal], image)));
    };
    std::vector<quint32> set;
    const gwdb::TagPlan plan = test.isNull() || !table.index()
                                   ? gwdb::TagPlan()
                                   : gwdb::TagPlan::make(test.syntax().get(), *table.index(), schema);
    QByteArray block;
    // The tags only supply candidates; `take` still tests the full condition on each. Without a
    // condition, an index or a usable plan, or when collect declines, the whole table is scanned
    // instead.
    if (!plan.isNull() && plan.collect(*table.index(), t.refreshRecordCount(), set)) {
        for (size_t i = 0; i < set.size();) {
            size_t j = i + 1;
            // The distance is measured from the run's first record, which caps a read at kRun
            // records. For 10, 15, 41, 42 the first run is 10 to 41 (41 - 10 = 31), and 42 starts
            // the next.
            while (j < set.size() && set[j] - set[i] < kRun)
                ++j;
            const quint32 first = set[i];
            const quint32 got = t.readRecords(first, set[j - 1] - first + 1, block);
            // Fewer records than asked may arrive. Those past `got` have no bytes in the block and
            // are left out. The unwanted records between two members of the set are read but
            // skipped.
            for (size_t k = i; k < j && set[k] - first < got; ++k)
                take(set[k], block.constData() + qsizetype(set[k] - first) * len);
            i = j;
        }
    } else {
        gwdb::RecordScanner scan(t, 1, kBlock);
        while (scan.next())
            take(scan.recno(), scan.record());
    }

    // The order: kind, designation and deal as the grid shows them, compared
    // in CP949 byte order; then the key as tag GWU01 orders it (its bytes as
    // stored, then the record number: the rows were taken in that order).
    std::vector<int> rank(size_t(found.texts.size()));
    {
        // Encoding each distinct text once lets the row sort below compare integers instead of
        // strings.
        QList<QByteArray> bytes;
        bytes.reserve(found.texts.size());
        for (const QString &s : std::as_const(found.texts))
            bytes.append(cp949::encode(s));
        std::vector<int> ids(rank.size());
        std::iota(ids.begin(), ids.end(), 0);
        std::sort(ids.begin(), ids.end(), [&](int a, int b) { return bytes[a] < bytes[b]; });
        // Equal bytes share a rank: sorted texts A, A, B get 0, 0, 1. Without this, two ids for
        // the same shown text would split one group in the order.
        for (size_t i = 0, r = 0; i < ids.size(); ++i) {
            if (i > 0 && bytes[ids[i]] != bytes[ids[i - 1]])
                ++r;
            rank[size_t(ids[i])] = int(r);
        }
    }
    const int stride = found.stride();
    const char *keys = found.kept.constData();
    std::vector<int> order(found.recnos.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort has to be stable: rows with equal keys must stay in the order they were taken, or
    // the order by record number is lost.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (rank[found.kind[a]] != rank[found.kind[b]])
            return rank[found.kind[a]] < rank[found.kind[b]];
        if (rank[found.designation[a]] != rank[found.designation[b]])
            return rank[found.designation[a]] < rank[found.designation[b]];
        if (rank[found.deal[a]] != rank[found.deal[b]])
            return rank[found.deal[a]] < rank[found.deal[b]];
        // The key leads each row's stretch of `kept`, so comparing keyWidth bytes leaves the date
        // and status out of the order.
        return std::memcmp(keys + qsizetype(a) * stride, keys + qsizetype(b) * stride, size_t(found.keyWidth)) < 0;
    });

    ListingOverviewRecords out;
    out.keyWidth = found.keyWidth;
    out.dateWidth = found.dateWidth;
    out.statusWidth = found.statusWidth;
    // Ids are positions in this list, so the list moves over unchanged and only the per-row arrays
    // are reordered.
    out.texts = std::move(found.texts);
    out.recnos = permuted(found.recnos, order);
    out.kind = permuted(found.kind, order);
    out.designation = permuted(found.designation, order);
    out.deal = permuted(found.deal, order);
    out.kept.reserve(found.kept.size());
    // `keys` still points into found.kept, which must stay untouched until this copy is done.
    for (int i : order)
        out.kept.append(keys + qsizetype(i) * stride, stride);
    return out;
}

// --- the model -----------------------------------------------------------------

ListingOverviewRows::ListingOverviewRows(QObject *parent) : QAbstractTableModel(parent) {}

// The tick bits are sized from m_records, since the parameter has already been moved from. That
// depends on m_records being declared before m_checked.
ListingOverviewRows::ListingOverviewRows(ListingOverviewRecords records, const QList<gwdb::Field> &fields,
                                         Reader reader, QObject *parent)
    : QAbstractTableModel(parent),
      m_records(std::move(records)),
      m_reader(std::move(reader)),
      m_checked(int(m_records.recnos.size()))
{
    for (const char16_t *name : kPlaceFields) {
        const auto it = std::find_if(fields.cbegin(), fields.cend(), [name](const gwdb::Field &f) {
            return f.name.compare(QStringView(name), Qt::CaseInsensitive) == 0;
        });
        // A field the table lacks still takes up its place as a default Field, so that Place keeps
        // indexing m_fields correctly.
        m_fields.append(it != fields.cend() ? *it : gwdb::Field());
        // The furthest end of the shown fields: with ends at 20, 95 and 60 an image needs 95
        // bytes. The starting value of 1 makes an empty image fail the length check in cells().
        m_imageLength = std::max(m_imageLength, qsizetype(m_fields.last().offset + m_fields.last().width));
    }
}

int ListingOverviewRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.recnos.size());
}

int ListingOverviewRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TFormGWUMainALL::ColumnCount;
}

// The row must be one of the collected ones. With widths of, say, 14, 10 and 1 the stride is 25,
// and row 2 starts at byte 50.
const char *ListingOverviewRows::keyAt(int row) const
{
    return m_records.kept.constData() + qsizetype(row) * m_records.stride();
}

QString ListingOverviewRows::collectedKey(int row) const
{
    return cp949::decode(textView(keyAt(row), m_records.keyWidth));
}

QString ListingOverviewRows::collectedDate(int row) const
{
    return cp949::decode(textView(keyAt(row) + m_records.keyWidth, m_records.dateWidth));
}

QString ListingOverviewRows::collectedStatus(int row) const
{
    return cp949::decode(textView(keyAt(row) + m_records.keyWidth + m_records.dateWidth, m_records.statusWidth));
}

// The row's cells, read and converted on the first ask; null while the
// listing cannot be read (table closed), so that a later ask tries again.
const QStringList *ListingOverviewRows::cells(int row) const
{
    // The pointer returned leads into m_cells and may not outlive the next insert, so a caller
    // copies what it needs straight away.
    const auto cached = m_cells.constFind(row);
    if (cached != m_cells.cend())
        return &*cached;
    ListingOverviewRecord now;
    try {
        // The key goes along with the record number so that the reader can tell whether that
        // record still holds the collected listing.
        if (!m_reader
            || !m_reader(m_records.recnos[size_t(row)], QByteArray(keyAt(row), m_records.keyWidth), now))
            return nullptr;
    } catch (...) {
        // Qt does not support exceptions passing through its own code, so a failed read is
        // reported like a closed table and nothing is cached.
        return nullptr;
    }
    QStringList c(Col::ColumnCount);
    // Kind, designation and deal are left blank in both branches, because data() answers them from
    // the search.
    if (now.image.size() >= m_imageLength) {
        const char *image = now.image.constData();
        auto t = [&](int place) { return cp949::decode(gwdb::fieldcodec::text(m_fields[place], image)); };
        c[Col::ColKey] = t(FKey);
        c[Col::ColDate] = t(FDate);
        c[Col::ColUnit] = cp949::decode(now.unit).trimmed();
        c[Col::ColPrice] = cp949::decode(now.price).trimmed();
        c[Col::ColMobile] = ShownMobile(t(FMobile));
        c[Col::ColPhone] = TaggedPhone(t(FTag), t(FPhone));
        c[Col::ColPhone2] = TaggedPhone(t(FTag2), t(FPhone2));
        c[Col::ColClient] = t(FClient).trimmed();
        c[Col::ColStatus] = t(FStatus);
        c[Col::ColMoveIn] = t(FMoveIn);
        c[Col::ColMoveOut] = t(FMoveOut);
    } else {
        // Gone since the search: what the search collected.
        c[Col::ColKey] = collectedKey(row);
        c[Col::ColDate] = collectedDate(row);
        c[Col::ColStatus] = collectedStatus(row);
    }
    // A listing found gone is cached as well, so a row is not read again after one answer, and
    // later changes to the record do not appear here.
    return &*m_cells.insert(row, c);
}

// The sources are asked in a fixed order: the tick, an edit made after the search, the collected
// values, and last the row read from the table.
QVariant ListingOverviewRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int row = index.row();
    const int column = index.column();
    if (column == Col::ColCheck)
        return m_checked.testBit(row);
    // Row and column are folded into one number: if ColumnCount were 15, row 2 column 3 would be
    // 33. The 64-bit product cannot overflow for int rows.
    const auto edited = m_edits.constFind(qint64(row) * Col::ColumnCount + column);
    if (edited != m_edits.cend())
        return *edited;
    // What the grid asks of every row (grouping, order, counts, the key of
    // a bulk change) comes from the search.
    switch (column) {
    case Col::ColKind: return m_records.texts.at(m_records.kind[size_t(row)]);
    case Col::ColDesignation: return m_records.texts.at(m_records.designation[size_t(row)]);
    case Col::ColDeal: return m_records.texts.at(m_records.deal[size_t(row)]);
    case Col::ColKey: return collectedKey(row);
    case Col::ColDate:
        // Until the row has been read, the collected date answers without touching the table;
        // afterwards the date from the read row does.
        if (!m_cells.contains(row))
            return collectedDate(row);
        break;
    default: break;
    }
    // Asking for a single cell here reads the entire row. If that fails the cell is empty for now,
    // and the next ask tries again.
    const QStringList *c = cells(row);
    return c ? c->at(column) : QString();
}

// An edit is kept as text and hides the value below it from then on; only the tick has storage of
// its own.
bool ListingOverviewRows::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    if (index.column() == Col::ColCheck)
        m_checked.setBit(index.row(), value.toBool());
    else
        m_edits.insert(qint64(index.row()) * Col::ColumnCount + index.column(), value.toString());
    emit dataChanged(index, index);
    return true;
}

void ListingOverviewRows::setStatus(const std::vector<int> &rows, const QString &status)
{
    if (rows.empty())
        return;
    for (int row : rows) {
        m_edits.insert(qint64(row) * Col::ColumnCount + Col::ColStatus, status);
        m_checked.clearBit(row);
    }
    // Only the tick and the status changed: the grid keeps its groups.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    // Two signals, because one range from the tick to the status would also report the columns
    // between them as changed.
    emit dataChanged(index(*first, Col::ColCheck), index(*last, Col::ColCheck));
    emit dataChanged(index(*first, Col::ColStatus), index(*last, Col::ColStatus));
}

Qt::ItemFlags ListingOverviewRows::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the tick is offered for editing in the view. Code can still change other cells through
    // setData, which does not look at the flags.
    if (index.column() == Col::ColCheck)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ListingOverviewRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Captions are looked up by section number, so their order has to follow Column. A section
    // past the end gets an empty caption.
    static const QStringList captions = {
        QStringLiteral("선택"),     QStringLiteral("GWU01"),    QStringLiteral("등록일자"),
        QStringLiteral("부동산표시"), QStringLiteral("물건구분"), QStringLiteral("구분"),
        QStringLiteral("동/호수\r\n면적/평형"), QStringLiteral("금액"), QStringLiteral("핸드폰"),
        QStringLiteral("전화번호"), QStringLiteral("전화번호2"), QStringLiteral("거래처"),
        QStringLiteral("계약상태"), QStringLiteral("입주일자"), QStringLiteral("퇴거일자")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions.value(section);
    return {};
}

} // namespace gw
