#pragma once
// The records the "XLS 파일 저장" dialog writes: those its table's cursor
// visits in the cursor's order and filter, one record image at a time, with
// their memo texts.
//
// A walk in record order without a filter reads the file in blocks of
// records (the records the cursor would visit: all but those marked deleted
// while the engine hides them), so it does not pay a file read per record,
// and reads the memo texts of the next block on a helper thread while the
// caller writes the current one. Every other walk moves the cursor itself.
// Neither moves the table's own current record; the block walk leaves the
// cursor where it was.
//
// The helper thread touches only its own memo file handle, copies of the
// memo fields' descriptions and the block it was given.

#include "engine/field.h"
#include "engine/memo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <future>
#include <vector>

namespace gwdb {
class Cursor;
class Table;
} // namespace gwdb

namespace gw {

class ExportWalk {
public:
    // memoFields: the memo fields (0-based) whose texts the caller reads.
    ExportWalk(gwdb::Cursor &cursor, const QList<int> &memoFields);
    ~ExportWalk();
    ExportWalk(const ExportWalk &) = delete;
    ExportWalk &operator=(const ExportWalk &) = delete;

    // Goes to the first record.
    void first();
    bool atEnd() const { return m_end; }
    void next();

    // The current record's image (delete mark first); empty at the end.
    QByteArrayView image() const;
    // The CP949 text of memo field `field` (0-based) of the current record.
    QByteArray memo(int field) const;

private:
    struct Block {
        QByteArray records;
        quint32 first = 1;   // record number of the first record
        quint32 count = 0;
        std::vector<QByteArray> memos;   // per record, per field of m_memoFields
    };
    void readBlock(quint32 from, Block &block);
    void readMemos(Block &block);
    void startAhead();
    void settle();
    bool hidden(const Block &block, quint32 at) const;

    gwdb::Cursor &m_cursor;
    gwdb::Table &m_table;
    const bool m_blocks;
    const bool m_hideDeleted;
    const qsizetype m_length;
    QList<int> m_memoFields;
    QList<gwdb::Field> m_memoDescriptions;
    QString m_memoPath;
    bool m_end = true;
    Block m_current;
    quint32 m_at = 0;   // the current record's place in m_current
    Block m_ahead;
    gwdb::MemoFile m_aheadFile;     // the block memo reads' own handle
    mutable gwdb::MemoFile m_memo;  // memo reads of the caller's thread
    std::future<void> m_aheadMemos; // reading m_ahead's memos
};

} // namespace gw
