#include "foundation/form_dbf_to_xls_walk.h"

#include "engine/cursor.h"
#include "engine/engine_settings.h"
#include "engine/table.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace gw {

namespace {
// About 256 KB of records per read.
constexpr qsizetype kBlockBytes = 256 * 1024;
} // namespace

ExportWalk::ExportWalk(gwdb::Cursor &cursor, const QList<int> &memoFields)
    : m_cursor(cursor),
      m_table(cursor.table()),
      m_blocks(cursor.order() == 0 && !cursor.hasFilter()),
      m_hideDeleted(gwdb::EngineSettings::deletedInvisible()),
      m_length(cursor.table().recordLength()),
      m_aheadFiles(std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4))
{
    if (m_table.hasMemo()) {
        m_memoPath = m_table.memoPath();
        for (int field : memoFields)
            if (field >= 0 && field < m_table.fieldCount() && !m_memoFields.contains(field)) {
                m_memoFields << field;
                m_memoDescriptions << m_table.field(field);
            }
    }
}

ExportWalk::~ExportWalk()
{
    waitForAhead();
}

// Waits until no helper reads any more (errors are dropped).
void ExportWalk::waitForAhead()
{
    for (std::future<void> &part : m_aheadMemos)
        if (part.valid())
            part.wait();
    m_aheadMemos.clear();
}

void ExportWalk::first()
{
    waitForAhead();
    m_end = false;
    m_nextRecord = 1;
    m_cursorStarted = false;
    readBlock(m_current);
    prepareMemos(m_current);
    readMemos(m_current, 0, m_current.count, m_aheadFiles[0]);
    m_at = 0;
    startAhead();
    settle();
}

void ExportWalk::next()
{
    if (m_end)
        return;
    ++m_at;
    settle();
}

bool ExportWalk::hidden(const Block &block, quint32 at) const
{
    return m_hideDeleted && block.records.at(qsizetype(at) * m_length) == '*';
}

// Reads the next records of the walk into block (on the caller's thread).
void ExportWalk::readBlock(Block &block)
{
    const quint32 perBlock = quint32(std::max<qsizetype>(16, kBlockBytes / m_length));
    block.memos.clear();
    if (m_blocks) {
        block.count = m_table.readRecords(m_nextRecord, perBlock, block.records);
        m_nextRecord += block.count;
        return;
    }
    block.records.resize(0);
    block.count = 0;
    if (!m_cursorStarted) {
        m_cursor.first();
        m_cursorStarted = true;
    }
    for (; block.count < perBlock && !m_cursor.eof(); m_cursor.next()) {
        const QByteArray &image = m_cursor.record();
        // A record gone under the cursor gives an empty row, as before.
        if (image.size() == m_length)
            block.records.append(image);
        else
            block.records.append(QByteArray(m_length, '\0'));
        ++block.count;
    }
}

void ExportWalk::prepareMemos(Block &block) const
{
    block.memos.assign(size_t(block.count) * size_t(m_memoDescriptions.size()), QByteArray());
}

// Reads the memo texts of records from..to-1 of block into its prepared
// place. Runs on a helper thread for m_ahead (on the caller's for the first
// block) and touches only that part of the block, the memo descriptions and
// its own file handle.
void ExportWalk::readMemos(Block &block, quint32 from, quint32 to, gwdb::MemoFile &file) const
{
    const qsizetype fields = m_memoDescriptions.size();
    for (quint32 i = from; i < to; ++i) {
        if (hidden(block, i))
            continue;
        const char *image = block.records.constData() + qsizetype(i) * m_length;
        for (qsizetype k = 0; k < fields; ++k) {
            const gwdb::MemoRef ref = gwdb::fieldcodec::memoRef(m_memoDescriptions[k], image);
            if (ref.isEmpty())
                continue;
            if (!file.isOpen())
                file.open(m_memoPath, false);
            block.memos[size_t(i) * size_t(fields) + size_t(k)] = file.read(ref);
        }
    }
}

// Reads the block after the current one and starts reading its memos, in
// as many parts as there are handles: a memo read costs more than writing
// its cell, so one helper alone would hold the writer up.
void ExportWalk::startAhead()
{
    readBlock(m_ahead);
    if (m_ahead.count == 0 || m_memoFields.isEmpty())
        return;
    prepareMemos(m_ahead);
    const quint32 parts = quint32(m_aheadFiles.size());
    for (quint32 p = 0; p < parts; ++p) {
        const quint32 from = m_ahead.count * p / parts;
        const quint32 to = m_ahead.count * (p + 1) / parts;
        gwdb::MemoFile &file = m_aheadFiles[p];
        m_aheadMemos.push_back(std::async(std::launch::async, [this, from, to, &file] {
            readMemos(m_ahead, from, to, file);
        }));
    }
}

// Stays on the current place when its record is visible, else goes on to
// the next visible one, taking the block read ahead as needed.
void ExportWalk::settle()
{
    for (;;) {
        for (; m_at < m_current.count; ++m_at)
            if (!hidden(m_current, m_at))
                return;
        // A damaged memo file throws here, once every part has ended.
        std::exception_ptr failed;
        for (std::future<void> &part : m_aheadMemos) {
            try {
                part.get();
            } catch (...) {
                if (!failed)
                    failed = std::current_exception();
            }
        }
        m_aheadMemos.clear();
        if (failed)
            std::rethrow_exception(failed);
        if (m_ahead.count == 0) {
            m_end = true;
            return;
        }
        std::swap(m_current, m_ahead);
        m_at = 0;
        startAhead();
    }
}

QByteArrayView ExportWalk::image() const
{
    if (m_end)
        return {};
    return QByteArrayView(m_current.records.constData() + qsizetype(m_at) * m_length, m_length);
}

QByteArray ExportWalk::memo(int field) const
{
    const QByteArrayView record = image();
    if (record.isEmpty() || m_memoPath.isEmpty())
        return {};
    const qsizetype k = m_memoFields.indexOf(field);
    if (k >= 0 && !m_current.memos.empty())
        return m_current.memos[size_t(m_at) * size_t(m_memoFields.size()) + size_t(k)];
    const gwdb::MemoRef ref = gwdb::fieldcodec::memoRef(m_table.field(field), record.data());
    if (ref.isEmpty())
        return {};
    if (!m_memo.isOpen())
        m_memo.open(m_memoPath, false);
    return m_memo.read(ref);
}

} // namespace gw
