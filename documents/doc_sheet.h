#pragma once
// DocSheet: what the document print classes put on a page - text at a row
// and column with fractional offsets, kept to its box on the form; template
// lines; page breaks; the seal; a font change for the registration-number
// boxes. PrtOnSheet puts them through the print engine of a run; tests put
// them into a recording sheet.

#include <QByteArray>
#include <QString>

namespace printing {
class TxPrtOn;
}

namespace gw {

class DocSheet {
public:
    virtual ~DocSheet() = default;
    virtual int currentRow() const = 0;
    // A move without text: only the current row changes.
    virtual void moveTo(int row) = 0;
    // boxColumns above 0: the text stays inside that many columns from
    // where it starts (its box on the form), made narrower when longer.
    virtual void printAtOffset(int row, int col, const QString &text, double rowOffset, double colOffset,
                               double boxColumns = 0) = 0;
    // An amount with thousands separators, right-aligned in its box on the
    // form (columns first to last); a longer one is made narrower to fit,
    // so it never runs into the next box.
    void printAmount(int row, int first, int last, qint64 amount, double rowOffset, double colOffset);
    virtual void printAt(int row, int col, const QByteArray &text) = 0;
    virtual void newPage() = 0;
    // The seal at the row and column, moved by the dots given (row first).
    virtual void printStamp(int row, int col, int rowDots, int colDots) = 0;
    // "PRT", "SCR" or "TXT".
    virtual QString mode() const = 0;
    // Font of the following texts: size in points and bold; 0 restores the
    // run's own font.
    virtual void setFont(int pointSize, bool bold) = 0;
};

class PrtOnSheet : public DocSheet {
public:
    explicit PrtOnSheet(printing::TxPrtOn &prt) : m_prt(prt) {}
    int currentRow() const override;
    void moveTo(int row) override;
    void printAtOffset(int row, int col, const QString &text, double rowOffset, double colOffset,
                       double boxColumns = 0) override;
    void printAt(int row, int col, const QByteArray &text) override;
    void newPage() override;
    void printStamp(int row, int col, int rowDots, int colDots) override;
    QString mode() const override;
    void setFont(int pointSize, bool bold) override;

private:
    printing::TxPrtOn &m_prt;
    int m_pointSize = 0;
    bool m_bold = false;
};

} // namespace gw
