#pragma once
// TxPrtOn: the line-printing engine of one print job.
//
// Print classes put CP949 text lines at (row, column) with PrintAt and start
// pages with NewPage; the same calls go to the target chosen in the print
// dialog: "PRT" the printer, "SCR" the preview file REPORT.BAK, "TXT" a
// text file (CP949, CR LF). Rows count print lines from the top of the page
// and columns character columns from the left, both from 1; widths count
// CP949 bytes, so a Korean syllable takes two columns.
//
// On the printer each double-byte character is drawn in its own two-column
// cell at its byte column, so the columns hold whatever the font's widths;
// the face is the one the program names for the chosen font (cell_font.h),
// sized so every glyph stays inside its cell and the line pitch. Nothing is
// cut at the page's right edge: when the report's template is wider than
// the page at the chosen characters per inch, the columns are narrowed
// until its widest line fits (MaxChar grows), and a line still wider than
// the rest of the page is narrowed to end at the edge; a text put into a
// box of a pre-printed form is narrowed likewise to end inside its box.
// A line asked for below the last usable row first starts a new page and
// is then put at row 1 of that page, on every target.

#include "printing/preview_file.h"

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace printing {

class CellFonts;

class TxPrtOn {
public:
    TxPrtOn();
    ~TxPrtOn();
    TxPrtOn(const TxPrtOn &) = delete;
    TxPrtOn &operator=(const TxPrtOn &) = delete;

    int CurrentRow = 0;
    bool Minimized = false;
    int FontSize = 0;
    int LPI = 0;
    int CPI = 0;
    QString Mode;
    QString Scope;
    QString Target;
    QString TextFileName;
    int Copies = 0;
    int LeftMargin = 0;
    int LeftFine = 0;
    int TopMargin = 0;
    int TopFine = 0;
    int BottomMargin = 0;
    int PixelsY = 0;
    int PixelsX = 0;
    int MaxChar = 0;
    int MaxLine = 0;
    int LastLine = 0;
    QString RepeatDialog;
    bool Landscape = false;
    bool FreeTarget = false;
    bool TextOnly = false;
    int PageNo = 0;
    // Printer choice and font from the dialog.
    QString PrinterName;
    QString FontName;
    int PrinterFontSize = 0;
    bool PrintLandscape = false;
    // The weight of the printer's font for the lines put with PrintAt: a
    // print class that prints its template lines bold sets it before them.
    bool FontBold = false;
    // The size in points of the printer's font for the lines put from now
    // on; 0: the run's own size.
    double FontPoints = 0;
    // The report of the last Setup (its template is the page's widest text).
    QString ReportName;
    // The paper of the printer target; invalid: the printer's own.
    QPageSize Paper;

    // The report's paper kept in QNPRINT.INI ([report] PAPERWIDTH and
    // PAPERHEIGHT, tenths of a millimetre): a stored paper becomes Paper;
    // with none stored, a Paper the report brings is stored as its default.
    void KeepPaper(const QString &reportName);

    // Shows the print dialog for the report and copies the choices in.
    bool Setup(const QString &reportName);

    void PrintAt(int row, int col, const QByteArray &text);
    void PrintAt(int row, int col, const QString &text);
    // boxColumns above 0: on the printer the text stays inside that many
    // columns from where it starts (a box of a pre-printed form); a longer
    // text is drawn in narrower cells, as a line at the page's edge is,
    // never cut and never over the next box.
    void PrintAtOffset(int row, int col, const QByteArray &text, double rowOffset, double colOffset,
                       double boxColumns = 0);
    void NewPage();
    int RowToDots(int row) const;
    int ColToDots(int col) const;
    void PrintStamp(int row, int col, int rowOffsetDots, int colOffsetDots);

    // Outputs, opened and closed by the report drivers.
    // Opens the output of Mode: the printer document titled title, the
    // preview file (with ".TopPage") or the text file. Throws PrintError.
    void OpenOutput(const QString &title);
    // Closes it ("SCR": writes ".EndPage" first).
    void CloseOutput();
    bool PrinterAborted() const;
    // The painter of the printer target while open (tests, seal drawing).
    QPainter *painter() const { return m_painter.get(); }

    // Pixel width of one character column and height of one line.
    double columnWidth() const;
    double lineHeight() const;

    // Columns a line takes from its column on the printer (mark-up parts
    // at their columns and sizes; trailing blanks take none).
    double lineColumns(const QByteArray &text) const;
    // Columns the widest line of the report's template takes (0 without
    // a template).
    double templateColumns() const;

private:
    struct Piece {
        double offset;   // columns right of the line's position
        QByteArray text;
        double scale;    // size against the run's font
    };
    QList<Piece> pieces(const QByteArray &text, bool markup) const;
    static double columnsOf(const QList<Piece> &parts);
    void fitColumnsToPage();
    void putLine(int x, int y, const QByteArray &text, bool markup, double boxColumns = 0);
    void drawCells(double x, int y, const QByteArray &text, const QFont &font, double cellWidth, double pitch);
    void writeText(const QByteArray &line);
    int breakPageIfNeeded(int row);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CellFonts> m_cellFonts;
    PreviewFileWriter m_preview;
    QFile m_textFile;
    QFont m_font;
};

// The seal colour rule: blue and green both above 128 -> white, else red.
void TintStampBitmap(QImage &image);

} // namespace printing
