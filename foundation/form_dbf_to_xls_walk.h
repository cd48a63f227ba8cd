#pragma once
// The records the "XLS 파일 저장" dialog writes: those its table's cursor
// visits in the cursor's order and filter, one record image at a time, with
// their memo texts.
//
// The walk takes the records a block at a time. In record order without a
// filter it reads them from the file in blocks (the records the cursor
// would visit: all but those marked deleted while the engine hides them),
// so it pays no file read per record, and leaves the cursor where it was;
// in every other order or with a filter it moves the cursor over them,
// running a block ahead of the record the caller is on (the cursor ends
// past the last record). Either way the memo texts of the next block are
// read on helper threads while the caller writes the current one. The
// table's own current record never moves.
//
// Each helper touches only its own memo file handle, copies of the memo
// fields' descriptions and its part of the block it was given.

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
        QByteArray records;  // count record images one after another
        quint32 count = 0;
        std::vector<QByteArray> memos;   // per record, per field of m_memoFields
    };
    void readBlock(Block &block);
    void prepareMemos(Block &block) const;
    void readMemos(Block &block, quint32 from, quint32 to, gwdb::MemoFile &file) const;
    void waitForAhead();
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
    quint32 m_nextRecord = 1;       // block reads: the next record number
    bool m_cursorStarted = false;   // cursor walks: first() done
    Block m_current;
    quint32 m_at = 0;   // the current record's place in m_current
    Block m_ahead;
    std::vector<gwdb::MemoFile> m_aheadFiles;   // one handle per part of a block's memo reads
    mutable gwdb::MemoFile m_memo;              // memo reads of the caller's thread
    std::vector<std::future<void>> m_aheadMemos; // the parts reading m_ahead's memos
};

} // namespace gw
