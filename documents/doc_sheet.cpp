/*
 * Puts document text on a page by passing each call to the print engine that PrtOnSheet holds by
 * reference, so the engine must outlive the sheet. Text given as a QString is encoded to CP949 on
 * the way, while printAt hands its bytes on unchanged. printAmount sits in the base class and
 * reaches whichever sheet is in use through the virtual printAtOffset.
 */
#include "documents/doc_sheet.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "printing/prt_on.h"

namespace gw {

void DocSheet::printAmount(int row, int first, int last, qint64 amount, double rowOffset, double colOffset)
{
    // Both end columns count: first 10 and last 19 give a box of 10.
    const int box = last - first + 1;
    const QString text = FormatAmount(QStringLiteral("9"), amount).trimmed();
    printAtOffset(row, first, PadLeftWith(text, box, QLatin1Char(' ')), rowOffset, colOffset, box);
}

int PrtOnSheet::currentRow() const
{
    return m_prt.CurrentRow;
}

void PrtOnSheet::moveTo(int row)
{
    m_prt.CurrentRow = row;
}

void PrtOnSheet::printAtOffset(int row, int col, const QString &text, double rowOffset, double colOffset,
                               double boxColumns)
{
    // A changed font goes to the engine for this text only; it draws it in
    // the same cells as the run's own font.
    const double points = m_prt.FontPoints;
    const bool bold = m_prt.FontBold;
    // With m_pointSize at 0 the bold flag given to setFont is ignored too.
    if (m_pointSize > 0) {
        m_prt.FontPoints = m_pointSize;
        m_prt.FontBold = m_bold;
    }
    m_prt.PrintAtOffset(row, col, cp949::encode(text), rowOffset, colOffset, boxColumns);
    m_prt.FontPoints = points;
    m_prt.FontBold = bold;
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
