/*
 * Lets a report walk a table cursor by passing each step to the cursor it refers to, which
 * therefore really moves. A position of 0 stands for the end.
 */
#include "printing/cursor_source.h"

#include "engine/cursor.h"

namespace printing {

void CursorSource::first()
{
    m_cursor.first();
}

void CursorSource::next()
{
    m_cursor.next();
}

bool CursorSource::eof() const
{
    return m_cursor.eof();
}

qint64 CursorSource::recordNumber() const
{
    return m_cursor.eof() ? 0 : qint64(m_cursor.recno());
}

void CursorSource::goTo(qint64 recordNumber)
{
    if (recordNumber <= 0) {
        // The cursor stood past its end when the position was taken.
        m_cursor.last();
        // One step beyond the last record restores the end state that recordNumber reported as 0.
        m_cursor.next();
        return;
    }
    m_cursor.go(quint32(recordNumber));
}

void CursorSource::beginReport()
{
    if (onBeginReport)
        onBeginReport();
}

void CursorSource::endReport()
{
    if (onEndReport)
        onEndReport();
}

} // namespace printing
