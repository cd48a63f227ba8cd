#include "foundation/form_dbf_to_xls_walk.h"

#include "engine/cursor.h"
#include "engine/engine_settings.h"
#include "engine/table.h"

#include <algorithm>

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
      m_length(cursor.table().recordLength())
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
    if (m_aheadMemos.valid())
        m_aheadMemos.wait();
}

void ExportWalk::first()
{
    if (!m_blocks) {
        m_cursor.first();
        m_end = m_cursor.eof();
        return;
    }
    if (m_aheadMemos.valid())
        m_aheadMemos.wait();
    m_end = false;
    readBlock(1, m_current);
    readMemos(m_current);
    m_at = 0;
    startAhead();
    settle();
}

void ExportWalk::next()
{
    if (m_end)
        return;
    if (!m_blocks) {
        m_cursor.next();
        m_end = m_cursor.eof();
        return;
    }
    ++m_at;
    settle();
}

bool ExportWalk::hidden(const Block &block, quint32 at) const
{
    return m_hideDeleted && block.records.at(qsizetype(at) * m_length) == '*';
}

void ExportWalk::readBlock(quint32 from, Block &block)
{
    const quint32 perBlock = quint32(std::max<qsizetype>(16, kBlockBytes / m_length));
    block.first = from;
    block.count = m_table.readRecords(from, perBlock, block.records);
    block.memos.clear();
}

// Runs on the helper thread for m_ahead (and on the caller's for the first
// block): only the block, the memo descriptions and m_aheadFile.
void ExportWalk::readMemos(Block &block)
{
    const qsizetype fields = m_memoDescriptions.size();
    if (fields == 0)
        return;
    block.memos.assign(size_t(block.count) * size_t(fields), QByteArray());
    for (quint32 i = 0; i < block.count; ++i) {
        if (hidden(block, i))
            continue;
        const char *image = block.records.constData() + qsizetype(i) * m_length;
        for (qsizetype k = 0; k < fields; ++k) {
            const gwdb::MemoRef ref = gwdb::fieldcodec::memoRef(m_memoDescriptions[k], image);
            if (ref.isEmpty())
                continue;
            if (!m_aheadFile.isOpen())
                m_aheadFile.open(m_memoPath, false);
            block.memos[size_t(i) * size_t(fields) + size_t(k)] = m_aheadFile.read(ref);
        }
    }
}

// Reads the block after the current one and starts reading its memos.
void ExportWalk::startAhead()
{
    readBlock(m_current.first + m_current.count, m_ahead);
    if (m_ahead.count > 0 && !m_memoFields.isEmpty())
        m_aheadMemos = std::async(std::launch::async, [this] { readMemos(m_ahead); });
}

// Stays on the current place when its record is visible, else goes on to
// the next visible one, taking the block read ahead as needed.
void ExportWalk::settle()
{
    for (;;) {
        for (; m_at < m_current.count; ++m_at)
            if (!hidden(m_current, m_at))
                return;
        if (m_aheadMemos.valid())
            m_aheadMemos.get();   // a damaged memo file throws here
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
    if (!m_blocks)
        return m_cursor.record();
    return QByteArrayView(m_current.records.constData() + qsizetype(m_at) * m_length, m_length);
}

QByteArray ExportWalk::memo(int field) const
{
    const QByteArrayView record = image();
    if (record.isEmpty() || m_memoPath.isEmpty())
        return {};
    if (m_blocks) {
        const qsizetype k = m_memoFields.indexOf(field);
        if (k >= 0 && !m_current.memos.empty())
            return m_current.memos[size_t(m_at) * size_t(m_memoFields.size()) + size_t(k)];
    }
    const gwdb::MemoRef ref = gwdb::fieldcodec::memoRef(m_table.field(field), record.data());
    if (ref.isEmpty())
        return {};
    if (!m_memo.isOpen())
        m_memo.open(m_memoPath, false);
    return m_memo.read(ref);
}

} // namespace gw
