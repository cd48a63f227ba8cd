#pragma once
// A document sheet that records what a print class puts on it, one line
// per call: texts with row, column, both offsets and the font; template
// lines; page breaks; the seal. The table is compared with golden files.

#include "documents/doc_sheet.h"
#include "core/cp949.h"

#include <QStringList>

namespace gw::test {

class RecordingSheet : public DocSheet {
public:
    explicit RecordingSheet(QString mode = QStringLiteral("PRT")) : m_mode(std::move(mode)) {}

    int currentRow() const override { return m_row; }
    void moveTo(int row) override { m_row = row; }
    void printAtOffset(int row, int col, const QString &text, double rowOffset, double colOffset,
                       double boxColumns = 0) override
    {
        Q_UNUSED(boxColumns);   // the paper tests hold the texts against their boxes
        m_row = row;
        calls << QStringLiteral("%1 %2 %3 %4 %5 |%6|")
                     .arg(row, 3)
                     .arg(col, 3)
                     .arg(rowOffset, 5, 'f', 2)
                     .arg(colOffset, 5, 'f', 2)
                     .arg(m_font.isEmpty() ? QStringLiteral("-") : m_font, text);
    }
    void printAt(int row, int col, const QByteArray &text) override
    {
        m_row = row;
        lines << cp949::decode(text);
        Q_UNUSED(col);
    }
    void newPage() override
    {
        m_row = 0;
        calls << QStringLiteral("NEWPAGE");
    }
    void printStamp(int row, int col, int rowDots, int colDots) override
    {
        calls << QStringLiteral("STAMP %1 %2 %3 %4").arg(row).arg(col).arg(rowDots).arg(colDots);
    }
    QString mode() const override { return m_mode; }
    void setFont(int pointSize, bool bold) override
    {
        m_font = pointSize > 0 ? QStringLiteral("%1%2").arg(pointSize).arg(bold ? QStringLiteral("B") : QString()) : QString();
    }

    // The recorded table (calls) or the text lines, one per line.
    QByteArray table() const { return (calls.join(QStringLiteral("\n")) + QStringLiteral("\n")).toUtf8(); }
    QByteArray text() const { return (lines.join(QStringLiteral("\n")) + QStringLiteral("\n")).toUtf8(); }

    QStringList calls;
    QStringList lines;

private:
    QString m_mode;
    QString m_font;
    int m_row = 0;
};

} // namespace gw::test
