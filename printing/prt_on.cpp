/*
 * Turns text lines at row and column into printer drawing, preview records or text file lines,
 * depending on Mode. OpenOutput prepares the target, and every PrintAt or PrintAtOffset first
 * passes breakPageIfNeeded, which may call NewPage. On the printer, putLine splits the line into
 * pieces, measures them, works out how far to narrow them and lets drawCells place each character.
 * The other two targets get one line per call and use the row only for the page break. CloseOutput
 * must run to finish the preview or text file; the destructor calls it as a last resort.
 */
#include "printing/prt_on.h"

#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "printing/cell_font.h"
#include "printing/page_setup.h"
#include "printing/print_host.h"
#include "printing/print_markup.h"
#include "printing/print_template.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace printing {

TxPrtOn::TxPrtOn() = default;

TxPrtOn::~TxPrtOn()
{
    // CloseOutput can throw when the text file cannot be flushed, and an exception leaving a
    // destructor would end the program. A driver that wants to see that error must call
    // CloseOutput itself.
    try {
        CloseOutput();
    } catch (...) {
    }
}

int TxPrtOn::RowToDots(int row) const
{
    if (MaxLine <= 0)
        return 0;
    // Each row is computed from the top, so cut fractions do not add up down the page. With
    // TopMargin 2, MaxLine 64 and PixelsY 3200, row 1 lies at 2 / 64 * 3200 = 100 dots.
    return int(double(row + TopMargin - 1) / MaxLine * PixelsY);
}

int TxPrtOn::ColToDots(int col) const
{
    if (MaxChar <= 0)
        return 0;
    // Depends on MaxChar, which OpenOutput may raise, so positions taken before opening the
    // printer can differ from later ones. With LeftMargin 0, MaxChar 80 and PixelsX 2400, column
    // 11 lies at 300 dots.
    return int(double(col + LeftMargin - 1) / MaxChar * PixelsX);
}

double TxPrtOn::columnWidth() const
{
    return MaxChar > 0 ? double(PixelsX) / MaxChar : 0.0;
}

double TxPrtOn::lineHeight() const
{
    return MaxLine > 0 ? double(PixelsY) / MaxLine : 0.0;
}

int TxPrtOn::breakPageIfNeeded(int row)
{
    CurrentRow = row;
    if (CurrentRow > LastLine) {
        NewPage();
        // NewPage leaves CurrentRow at 0, so it is set afterwards. However far the row lies past
        // the end, there is one break: with LastLine 60, rows 61 and 65 both land on row 1.
        CurrentRow = 1;
        return 1;
    }
    return row;
}

void TxPrtOn::PrintAt(int row, int col, const QString &text)
{
    PrintAt(row, col, cp949::encode(text));
}

void TxPrtOn::PrintAt(int row, int col, const QByteArray &text)
{
    // Must come before the dots are computed, since the row may change to 1 on a new page.
    row = breakPageIfNeeded(row);
    const int y = RowToDots(row) + TopFine;
    const int x = ColToDots(col) + LeftFine;
    if (Mode == QLatin1String("PRT")) {
        if (TextOnly) // a text-only printer gets the line as it stands, mark-up included
            putLine(x, y, text, false);
        else
            putLine(x, y, text, isEngineMarkup(text));
    } else if (Mode == QLatin1String("SCR")) {
        if (m_preview.isOpen())
            m_preview.append(flattenForPreview(text));
    } else if (Mode == QLatin1String("TXT")) {
        writeText(flattenForText(text));
    }
}

void TxPrtOn::PrintAtOffset(int row, int col, const QByteArray &text, double rowOffset,
                            double colOffset, double boxColumns)
{
    // Offsets are fractions of a line or column, turned into dots and cut to whole ones: 0.5 of a
    // line with PixelsY 3200 and MaxLine 64 is 25 dots. The text is passed on as it stands,
    // without mark-up handling.
    const int dy = (MaxLine > 0 ? int(PixelsY * rowOffset / MaxLine) : 0) + TopFine;
    const int dx = (MaxChar > 0 ? int(PixelsX * colOffset / MaxChar) : 0) + LeftFine;
    row = breakPageIfNeeded(row);
    if (Mode == QLatin1String("PRT")) {
        putLine(ColToDots(col) + dx, RowToDots(row) + dy, text, false, boxColumns);
    } else if (Mode == QLatin1String("SCR")) {
        if (m_preview.isOpen())
            m_preview.append(text);
    } else if (Mode == QLatin1String("TXT")) {
        writeText(text);
    }
}

void TxPrtOn::NewPage()
{
    // Pages are counted on every target, but the text file gets no page mark.
    ++PageNo;
    CurrentRow = 0;
    if (Mode == QLatin1String("PRT")) {
        if (m_printer && m_painter)
            m_printer->newPage();
    } else if (Mode == QLatin1String("SCR")) {
        if (m_preview.isOpen())
            m_preview.append(".NewPage");
    }
}

void TxPrtOn::writeText(const QByteArray &line)
{
    if (!m_textFile.isOpen())
        return;
    // A short write counts as a failure, hence the two bytes added for CR LF. QFile buffers its
    // writes, so some errors show only at the flush in CloseOutput.
    if (m_textFile.write(line + "\r\n") != line.size() + 2)
        throw PrintError(QStringLiteral("텍스트 화일에 쓸 수 없습니다: ") + TextFileName);
}

namespace {

// Columns of a text up to its last non-blank byte.
int usedColumns(const QByteArray &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return int(n);
}

} // namespace

QList<TxPrtOn::Piece> TxPrtOn::pieces(const QByteArray &text, bool markup) const
{
    if (!markup)
        return {{0.0, text, 1.0}};
    const auto m = parseMarkup(text);
    if (!m)
        return {{0.0, text, 1.0}};
    // Part 2 one column after part 1 and part 3 at the column mark, both
    // through the column conversion (which adds the left margin less one).
    const double shift = LeftMargin - 1;
    double big = 1.0;
    // The size relative to the run's font also scales the cells: a mark-up size of 18 over a run
    // font of 9 gives 2.0, so each byte takes two columns.
    if (m->fontSize > 0 && m_font.pointSizeF() > 0)
        big = m->fontSize / m_font.pointSizeF();
    return {{0.0, m->part1, 1.0}, {m->part1.size() + shift, m->part2, big}, {m->column - 2 + shift, m->part3, 1.0}};
}

double TxPrtOn::columnsOf(const QList<Piece> &parts)
{
    double columns = 0;
    for (const Piece &p : parts) {
        // A blank piece is skipped altogether, so its offset alone does not widen the line. A
        // piece at offset 10 with 4 used bytes at scale 2 ends at column 18.
        if (const int used = usedColumns(p.text); used > 0)
            columns = std::max(columns, p.offset + used * p.scale);
    }
    return columns;
}

double TxPrtOn::lineColumns(const QByteArray &text) const
{
    return columnsOf(pieces(text, !TextOnly && isEngineMarkup(text)));
}

double TxPrtOn::templateColumns() const
{
    if (ReportName.isEmpty())
        return 0;
    QFile file(templatePath(ReportName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    double widest = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The field's own characters are left out of the measured width, and the cut to 254 bytes
        // matches what LoadPrintTemplate keeps of a line.
        line.replace(".FCUT", "");
        widest = std::max(widest, lineColumns(cp949::cutBytes(line, 254)));
    }
    return widest;
}

// The template's widest line, put at column 1, ends inside the page: when
// the chosen characters per inch cannot hold it, the columns narrow.
void TxPrtOn::fitColumnsToPage()
{
    const double widest = templateColumns();
    const double room = PixelsX - std::max(0, LeftFine);
    if (widest <= 0 || room <= 0 || MaxChar <= 0)
        return;
    // A line at column 1 ends LeftMargin + widest columns in, moved right by LeftFine. With widest
    // 130, LeftMargin 2, PixelsX 2400 and LeftFine 240, 132 * 2400 / 2160 = 146.7 gives 147. The
    // tiny subtraction keeps rounding noise from adding a column to an exact fit.
    const int needed = int(std::ceil((widest + LeftMargin) * PixelsX / room - 1e-9));
    if (needed > MaxChar)
        MaxChar = needed;
}

void TxPrtOn::drawCells(double x, int y, const QByteArray &text, const QFont &font, double cellWidth, double pitch)
{
    QPainter &p = *m_painter;
    const QFont fitted = m_cellFonts->fitted(font, cellWidth, pitch);
    p.setFont(fitted);
    // drawText takes the baseline while y is the top of the line, so the fitted font's ascent is
    // added.
    const double baseline = y + QFontMetricsF(fitted, p.device()).ascent();
    qsizetype i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no partner and is taken as one byte, which keeps the
        // read inside the text.
        const int len = (cp949::isLeadByte(c) && i + 1 < text.size()) ? 2 : 1;
        if (c != ' ') {
            const QString ch = cp949::decode(text.constData() + i, len);
            const QPointF at(x + i * cellWidth, baseline);
            if (m_cellFonts->hasGlyph(fitted, ch)) {
                p.drawText(at, ch);
            } else {
                // Drawn in a fallback face, kept to its own cells.
                p.setFont(m_cellFonts->forCharacter(fitted, ch, len, cellWidth, pitch));
                p.drawText(at, ch);
                p.setFont(fitted);
            }
        }
        i += len;
    }
}

void TxPrtOn::putLine(int x, int y, const QByteArray &text, bool markup, double boxColumns)
{
    if (!m_painter)
        return;
    const double cell = columnWidth();
    const double pitch = lineHeight();
    QFont font = m_font;
    font.setBold(FontBold);
    if (FontPoints > 0)
        font.setPointSizeF(FontPoints);
    const QList<Piece> parts = pieces(text, markup);
    // A line that would run past the page's right edge, or past its box,
    // is narrowed to end there: nothing is cut.
    double squeeze = 1.0;
    const double columns = columnsOf(parts);
    const double room = m_painter->device()->width() - x;
    // 100 columns of 20 dots need 2000; with 1500 left the factor is 0.75. Starting at or past the
    // edge leaves no room to divide, so the factor stays 1.
    if (columns > 0 && cell > 0 && columns * cell > room)
        squeeze = room > 0 ? room / (columns * cell) : 1.0;
    // The stricter limit wins: 12 columns in a box of 9 give 0.75, unless the page edge asks for
    // less.
    if (boxColumns > 0 && columns > boxColumns)
        squeeze = std::min(squeeze, boxColumns / columns);
    for (const Piece &part : parts) {
        if (part.text.isEmpty())
            continue;
        QFont partFont = font;
        if (part.scale != 1.0)
            partFont.setPointSizeF(font.pointSizeF() * part.scale);
        // Offset and cell width shrink together so the pieces keep their relative columns; the
        // pitch, and so the height allowed, is not squeezed.
        drawCells(x + part.offset * cell * squeeze, y, part.text, partFont, cell * part.scale * squeeze,
                  pitch * part.scale);
    }
}

void TintStampBitmap(QImage &image)
{
    // The loop writes whole QRgb values, so the image must have 32 bits per pixel first.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            line[x] = (qBlue(px) > 128 && qGreen(px) > 128) ? qRgb(255, 255, 255) : qRgb(255, 0, 0);
        }
    }
}

void TxPrtOn::PrintStamp(int row, int col, int rowOffsetDots, int colOffsetDots)
{
    if (Mode != QLatin1String("PRT") || !m_painter)
        return;
    const QString path = gw::FindPath(dataFolder(), QStringLiteral("IMAGE/SYSTEM01.JPG"));
    QImageReader reader(path, "JPG");
    QImage image = reader.read();
    if (image.isNull())
        throw PrintError(QStringLiteral("도장 그림을 읽을 수 없습니다: ") + path);
    TintStampBitmap(image);
    m_painter->drawImage(QRect(ColToDots(col) + colOffsetDots, RowToDots(row) + rowOffsetDots, 400, 400),
                         image);
}

void TxPrtOn::KeepPaper(const QString &reportName)
{
    gw::IniFile ini(printSettingsPath());
    const int width = ini.readInteger(reportName, QStringLiteral("PAPERWIDTH"), 0);
    const int height = ini.readInteger(reportName, QStringLiteral("PAPERHEIGHT"), 0);
    // A stored paper wins over the one the report brings, but only when both sides are above 0.
    // The values are tenths of a millimetre, so 2100 becomes 210.0.
    if (width > 0 && height > 0) {
        Paper = QPageSize(QSizeF(width / 10.0, height / 10.0), QPageSize::Millimeter, QString(),
                          QPageSize::ExactMatch);
        return;
    }
    if (!Paper.isValid())
        return;
    const QSizeF size = Paper.size(QPageSize::Millimeter);
    ini.update([&](gw::IniDocument &doc) {
        doc.setValue(reportName, QStringLiteral("PAPERWIDTH"), QString::number(qRound(size.width() * 10)));
        doc.setValue(reportName, QStringLiteral("PAPERHEIGHT"), QString::number(qRound(size.height() * 10)));
        return true;
    });
}

void TxPrtOn::OpenOutput(const QString &title)
{
    // Finishes whatever an earlier run left open, so one object can serve several outputs in turn.
    CloseOutput();
    if (Mode == QLatin1String("PRT")) {
        m_printer = printerDirectory().createPrinter(PrinterName);
        m_printer->setDocName(title);
        if (Paper.isValid())
            m_printer->setPageSize(Paper);
        m_printer->setPageOrientation(PrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get())) {
            m_painter.reset();
            m_printer.reset();
            throw PrintError(QStringLiteral("프린터로 인쇄를 시작할 수 없습니다: ") + PrinterName);
        }
        m_font = printerFont(FontName, PrinterFontSize);
        m_cellFonts = std::make_unique<CellFonts>(m_printer.get());
        // Needs m_font, set just above, because the width of mark-up pieces depends on its size.
        fitColumnsToPage();
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
    } else if (Mode == QLatin1String("SCR")) {
        m_preview.open(previewFilePath());
        m_preview.append(".TopPage");
    } else if (Mode == QLatin1String("TXT")) {
        m_textFile.setFileName(TextFileName);
        if (!m_textFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw PrintError(QStringLiteral("텍스트 화일을 만들 수 없습니다: ") + TextFileName);
    }
}

void TxPrtOn::CloseOutput()
{
    if (m_painter) {
        // The painter must end before its printer is destroyed, and the cell fonts, built on the
        // printer, go before it too. With nothing open, the whole method does nothing.
        m_painter->end();
        m_painter.reset();
    }
    m_cellFonts.reset();
    m_printer.reset();
    if (m_preview.isOpen()) {
        m_preview.append(".EndPage");
        m_preview.close();
    }
    if (m_textFile.isOpen()) {
        const bool ok = m_textFile.flush();
        m_textFile.close();
        if (!ok)
            throw PrintError(QStringLiteral("텍스트 화일에 쓸 수 없습니다: ") + TextFileName);
    }
}

bool TxPrtOn::PrinterAborted() const
{
    return m_printer && m_printer->printerState() == QPrinter::Aborted;
}

} // namespace printing
