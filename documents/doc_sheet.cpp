#include "documents/doc_sheet.h"

#include "core/cp949.h"
#include "printing/prt_on.h"

#include <QFontMetricsF>
#include <QPainter>

namespace gw {

int PrtOnSheet::currentRow() const
{
    return m_prt.CurrentRow;
}

void PrtOnSheet::moveTo(int row)
{
    m_prt.CurrentRow = row;
}

void PrtOnSheet::printAtOffset(int row, int col, const QString &text, double rowOffset, double colOffset)
{
    const QByteArray bytes = cp949::encode(text);
    QPainter *painter = m_prt.painter();
    if (m_pointSize <= 0 || m_prt.Mode != QLatin1String("PRT") || !painter || row > m_prt.LastLine) {
        m_prt.PrintAtOffset(row, col, bytes, rowOffset, colOffset);
        return;
    }
    // The engine draws in the run's font; a changed font is drawn here, one
    // character per column cell as the engine does, at the same place.
    m_prt.CurrentRow = row;
    const int dy = (m_prt.MaxLine > 0 ? int(m_prt.PixelsY * rowOffset / m_prt.MaxLine) : 0) + m_prt.TopFine;
    const int dx = (m_prt.MaxChar > 0 ? int(m_prt.PixelsX * colOffset / m_prt.MaxChar) : 0) + m_prt.LeftFine;
    const QFont saved = painter->font();
    QFont font = saved;
    font.setPointSizeF(m_pointSize);
    font.setBold(m_bold);
    painter->setFont(font);
    const double ascent = QFontMetricsF(font, painter->device()).ascent();
    const double cell = m_prt.columnWidth();
    const double x = m_prt.ColToDots(col) + dx;
    const double y = m_prt.RowToDots(row) + dy + ascent;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const int len = (cp949::isLeadByte(c) && i + 1 < bytes.size()) ? 2 : 1;
        if (c != ' ')
            painter->drawText(QPointF(x + i * cell, y), cp949::decode(bytes.constData() + i, len));
        i += len;
    }
    painter->setFont(saved);
}

void PrtOnSheet::printAt(int row, int col, const QByteArray &text)
{
    m_prt.PrintAt(row, col, text);
}

void PrtOnSheet::newPage()
{
    m_prt.NewPage();
}

void PrtOnSheet::printStamp(int row, int col, int rowDots, int colDots)
{
    m_prt.PrintStamp(row, col, rowDots, colDots);
}

QString PrtOnSheet::mode() const
{
    return m_prt.Mode;
}

void PrtOnSheet::setFont(int pointSize, bool bold)
{
    m_pointSize = pointSize;
    m_bold = bold;
}

} // namespace gw
