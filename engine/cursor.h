#pragma once
// gwdb::Cursor: a position, an order, a filter and a scope over one open
// Table. Several cursors may share one Table (and its CompoundIndex); each
// keeps its own record number and its own copy of the current record image,
// and none of them moves the Table's own current record.
//
// Order 0 is the natural record order; order n (1-based) walks the n-th tag
// of the table's compound index. Records marked deleted are invisible to
// every move, seek and count while the engine setting hides them (go() to a
// record number still lands on it, as xBase does). The filter is an xBase
// condition (or a built Condition) every visible record must meet; the scope
// limits an index order to keys from a top to a bottom bound, a bound
// covering every key that begins with it.
//
// Filters through the tags: when the cursor has an index and its filter
// holds terms a tag answers (tag_sets.h), moves, counts and positions read
// only the records the tags name and test the whole filter on each, so they
// give exactly what the walk over every record gives. The set is taken
// again whenever the table's change counter moved (any write of any
// process), and never from an index that is not in step with its table.
//
// Freshness: every move re-reads the record count and the records from the
// file (and the index re-reads pages another process changed), so a cursor
// sees other workstations' changes on its next move. record() is the image
// as of the last move or refresh().
//
// Locks: a cursor only reads (the Table takes no lock for reads; the index
// holds its own lock shared for the length of one call). Edits go through
// the Table (lockRecord(cursor.recno()), set, post, unlock), then refresh().
//
// End conditions, as in xBase: next() past the last record sets eof() and
// leaves no current record (recno() 0); prev() from there lands on the last
// record. prev() before the first sets bof() and stays on the first record.

#include "engine/condition.h"
#include "engine/expr.h"
#include "engine/index.h"
#include "engine/tag_sets.h"

#include <QByteArray>
#include <memory>

namespace gwdb {

class Table;
class MemoFile;

// The field list of an open table as expressions see it.
ExprSchema schemaOf(const Table &table);

class Cursor {
public:
    explicit Cursor(Table &table, CompoundIndex *index = nullptr);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    Table &table() const { return *m_table; }
    CompoundIndex *index() const { return m_index; }
    const ExprSchema &schema() const { return m_schema; }

    // --- order ---------------------------------------------------------
    int order() const { return m_order; }
    QByteArray orderName() const;   // tag name, empty for natural order
    // Selects an order and keeps the current record; a scope belongs to the
    // order it was set in and is cleared by a change of order. Throws
    // EngineError (IndexError) for an order the index does not have.
    void setOrder(int order);
    void setOrder(const QByteArray &tagName);

    // --- filter --------------------------------------------------------
    // Throws EngineError("Invalid Query Expression") for a malformed text
    // or a condition naming a missing field. Does not move.
    void setFilter(const Condition &condition);
    void setFilter(QByteArrayView xbaseText);
    void clearFilter();
    bool hasFilter() const { return !m_filter.isNull(); }
    const Expr &filter() const { return m_filter; }

    // --- scope (index orders only; bytes in the tag's key form) ----------
    void setScope(const QByteArray &top, const QByteArray &bottom);
    void setScopeTop(const QByteArray &top);
    void setScopeBottom(const QByteArray &bottom);
    void clearScope();

    // --- moves (true when a record is current afterwards) ----------------
    bool first();
    bool last();
    bool next();
    bool prev();
    bool skip(qint64 count);   // skip(0) re-reads the current record
    // Goes to a record number whatever order, filter or scope say; false
    // (eof) outside 1..record count.
    bool go(quint32 recno);
    // Soft seek on the current tag: lands on the first key not before the
    // sought one (eof past the end); found() when the landing key begins
    // with it. Text keys as stored; a numeric tag takes the number's text.
    // Throws EngineError(IndexError) in natural order.
    bool seek(const QByteArray &key);
    bool seek(double number);
    bool found() const { return m_found; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    quint32 recno() const { return m_recno; }

    // --- current record ------------------------------------------------
    const QByteArray &record() const { return current(); }
    RecordImage image() const;
    bool refresh();   // re-reads the current record; false when it is gone
    // Until clearShownImage, landing on record recno (a move, go, refresh)
    // gives `image` in place of the stored record: a form shows an entry
    // merged from two workstations' edits through its usual display code.
    // Nothing is written; moves, filters and orders use the stored records.
    void showImage(quint32 recno, const QByteArray &image);
    void clearShownImage();
    bool isDeleted() const;
    int fieldIndex(QByteArrayView name) const;   // -1 when missing
    QByteArray text(QByteArrayView field) const;        // right-trimmed
    QByteArray paddedText(QByteArrayView field) const;  // as stored
    qint64 integer(QByteArrayView field) const;
    double number(QByteArrayView field) const;
    bool logical(QByteArrayView field) const;
    QByteArray memo(QByteArrayView field) const;

    // Record numbers of every visible record meeting the filter, in natural
    // order, from one pass over the records (or the records the tags name);
    // the cursor does not move.
    std::vector<quint32> matchingRecnos() const;
    // --- counting --------------------------------------------------------
    // Records visible in the current order, scope and filter.
    qint64 count() const;
    // Records (natural order, deleted invisible) meeting a condition; the
    // cursor's own order, filter and position are untouched.
    qint64 countMatching(const Condition &condition) const;
    qint64 countMatching(QByteArrayView xbaseText) const;
    // 1-based position of the current record among count() records; 0 when
    // there is none or it is outside them.
    qint64 position() const;
    // Moves to the record at a 1-based position among count() records.
    bool goPosition(qint64 position);

private:
    class Memo;
    bool visible(QByteArrayView image) const;
    bool passes(QByteArrayView image) const;
    bool land(quint32 recno, const QByteArray &image, const IndexEntry &entry);
    bool fail(bool atEnd);
    bool naturalFrom(quint32 start, int step);
    bool setFrom(const std::vector<quint32> &set, quint32 start, int step);
    const std::vector<quint32> *tagSet() const;
    bool inSet(const std::vector<quint32> *set, quint32 recno) const;
    qint64 setCount(const std::vector<quint32> &set, const Expr &extra, quint32 stopAt,
                    bool useOrderFilter) const;
    bool indexFrom(IndexEntry entry, int step);
    bool seekLand(const IndexEntry &entry);
    const QByteArray &current() const;
    IndexEntry currentEntry() const;
    qint64 scanCount(const Expr &filter, quint32 stopAt, bool useOrderFilter) const;
    qint64 countMatching(const Expr &condition) const;
    void requireIndexOrder() const;
    int fieldOrThrow(QByteArrayView name) const;
    const Memo &memoReader() const;

    Table *m_table;
    CompoundIndex *m_index;
    ExprSchema m_schema;
    int m_order = 0;
    Expr m_filter;
    TagPlan m_plan;   // the filter's terms the tags answer
    struct TagSetCache {
        std::vector<quint32> recnos;
        quint32 changeCounter = 0;
        bool known = false;
        bool usable = false;
    };
    mutable TagSetCache m_set;
    IndexScope m_scope;
    quint32 m_recno = 0;
    // The current record's image; after a seek without a filter it is read
    // when a field is first asked (m_pending), so a seek that only needs
    // the record number reads the index alone.
    mutable QByteArray m_record;
    mutable bool m_pending = false;
    quint32 m_shownRecno = 0;
    QByteArray m_shownImage;
    IndexEntry m_entry;
    bool m_eof = true;
    bool m_bof = true;
    bool m_found = false;
    mutable std::unique_ptr<Memo> m_memo;
};

} // namespace gwdb
