/*
 * Turns a sheet file into trimmed rows of text, choosing the reader by the file's leading bytes. A
 * compound-file or zip signature leads to a workbook reader filling a bounded SheetGrid;
 * everything else, and a workbook that did not read, is tried as comma-separated text. The grid's
 * limit is tested between the two attempts, because a false from ReadXlsWorkbook does not tell an
 * oversized sheet from a damaged one. Number cells reach FormatSheetNumber, which tries a date,
 * then a digit pattern, then the general form.
 */
#include "foundation/sheet_reader.h"

#include "core/gw_error.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>
#include <utility>

namespace gw {

namespace {

constexpr qint64 kMaxXlsFile = 256LL * 1024 * 1024;
constexpr qint64 kMaxTextFile = 64LL * 1024 * 1024;   // a text sheet within kSheetMaxCells

// Rows without a trailing run of empty rows, cells without trailing empty cells.
void trimRows(SheetRows &rows)
{
    // Cells go first: a row holding nothing but empty cells becomes an empty row, which the second
    // loop can then drop. Empty rows between filled ones stay, so row numbers still match the
    // sheet.
    for (QStringList &row : rows)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
}

QString decodeCsv(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    // UTF-8 is tried before CP949 because its multi-byte sequences are strict: Korean CP949 text
    // almost always breaks them and sets the error flag.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder korean("windows-949", QStringDecoder::Flag::Stateless);
    return korean.decode(data);
}

bool isDateFormat(int id, const QString &code)
{
    // Built-in ids decide without a format code. For the others a y or d outside quotes and
    // brackets makes a date; m is not tested, since it also stands for minutes. The d in "[Red]0"
    // lies inside brackets and does not count.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++bracket;
        else if (!quoted && c == QLatin1Char(']'))
            --bracket;
        else if (!quoted && bracket == 0 && QStringLiteral("yYdD").contains(c))
            return true;
    }
    return false;
}

QString general(double value)
{
    // The 1e15 bound keeps the cast within qint64 and the number within 15 digits. Fractions are
    // rounded to 15 significant digits, so 0.1 + 0.2 shows as 0.3.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// A digit pattern ("000-0000-0000", "00000", "\"No.\"0000") filled from the
// right with the digits of a whole number; nullopt for anything else
// (decimals, thousands separators, exponents, text sections), which then
// shows as general. Placeholders are marked with two private-use characters
// while the pattern is filled.
std::optional<QString> digitPattern(double value, const QString &code)
{
    // Written as a negated equality so that NaN is refused too; infinity falls to the upper bound.
    if (!(value == std::floor(value)) || value < 0 || value >= 1e15)
        return std::nullopt;
    QString pattern;
    bool quoted = false;
    int placeholders = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == QLatin1Char('\\') && i + 1 < code.size()) {
            pattern += code[++i];
            continue;
        }
        if (!quoted && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            // Marking keeps a placeholder 0 apart from a literal 0 that came from quotes or a
            // backslash.
            pattern += c == QLatin1Char('0') ? QChar(0xE000) : QChar(0xE001);
            ++placeholders;
            continue;
        }
        if (!quoted && QStringLiteral(".Ee%@?/[]*_,").contains(c))
            return std::nullopt;
        pattern += c;
    }
    if (placeholders == 0)
        return std::nullopt;
    QString digits = QString::number(qint64(value));
    // Zero counts as having no digits, so "#" shows nothing for it while "000" still shows "000".
    if (digits == QLatin1String("0"))
        digits.clear();
    QString out;
    int next = int(digits.size()) - 1;
    // 42 in "00-000" takes 2 and 4 from the right, then zeros around the literal dash: "00-042".
    for (int i = int(pattern.size()) - 1; i >= 0; --i) {
        const QChar c = pattern[i];
        if (c == QChar(0xE000) || c == QChar(0xE001)) {
            if (next >= 0)
                out.prepend(digits[next--]);
            else if (c == QChar(0xE000))
                out.prepend(QLatin1Char('0'));
        } else {
            out.prepend(c);
        }
    }
    // Digits beyond the placeholders are kept, not cut: 12345 in "00-00" gives "123-45".
    if (next >= 0)
        out.prepend(digits.left(next + 1));
    return out;
}

} // namespace

QString FormatSheetNumber(double value, int numFmtId, const QString &formatCode)
{
    // Only the first section of the code is used. Negative numbers are refused by digitPattern and
    // end up in the general form.
    const QString code = formatCode.section(QLatin1Char(';'), 0, 0);
    // The bounds run from serial 1 to 2958465, which is 9999-12-31. The floor drops the time of
    // day: 45000.75 gives "2023-03-15". A bare time below 1 is not taken as a date.
    if (isDateFormat(numFmtId, code) && value >= 1 && value < 2958466) {
        // Serial days counted from 1899-12-30 (the 1900 leap-year quirk
        // included, as spreadsheet programs count them).
        return QDate(1899, 12, 30).addDays(qint64(std::floor(value))).toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (numFmtId != 0 && !code.isEmpty() && code.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
        if (const auto shown = digitPattern(value, code))
            return *shown;
    return general(value);
}

std::optional<SheetRows> ParseCsvText(const QByteArray &data)
{
    if (data.contains('\0'))
        return std::nullopt;
    const QString text = decodeCsv(data);
    SheetRows rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // True once a character has been read since the last row ended. A final line break therefore
    // adds no extra row, while a last line without one is still kept.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        any = true;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one quote character; a single one ends
                // the quoted part, and the cell may go on after it.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c != QLatin1Char('\r')) {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else if (c != QLatin1Char('\r')) {
            cell += c;
        }
    }
    if (any) {
        row << cell;
        rows << row;
    }
    trimRows(rows);
    return rows;
}

bool SheetGrid::put(int row, int column, const QString &text)
{
    // The limit is sticky: once passed, every later put fails, so a reader can stop at the first
    // false.
    if (m_tooLarge)
        return false;
    // Empty or out-of-range cells take no slots and return true, so reading goes on.
    if (text.isEmpty() || row < 0 || column < 0 || column >= m_columns)
        return true;
    if (row >= kSheetMaxRows) {
        m_tooLarge = true;
        return false;
    }
    // Counts the slots this cell would add, filler included, before anything is allocated. In an
    // empty grid row 2, column 3 costs 3 rows plus 4 cells, 7 in all; a later cell at row 2,
    // column 1 costs nothing.
    const qsizetype newRows = row >= m_rows.size() ? row + 1 - m_rows.size() : 0;
    const qsizetype have = row < m_rows.size() ? m_rows[row].size() : 0;
    const qsizetype newCells = column >= have ? column + 1 - have : 0;
    if (m_slots + newRows + newCells > m_cells) {
        m_tooLarge = true;
        return false;
    }
    m_slots += newRows + newCells;
    while (m_rows.size() <= row)
        m_rows.append(QStringList());
    QStringList &cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    return true;
}

void SheetGrid::unread(int row, int column)
{
    // At most 1000 places are remembered, which bounds the list for a badly damaged sheet.
    if (column < m_columns && m_unread.size() < 1000)
        m_unread.append({row, column});
}

SheetRows SheetGrid::takeRows()
{
    // Moves the rows out and leaves the grid without any; the unread places and the too-large flag
    // remain, so unreadCells still works afterwards.
    trimRows(m_rows);
    m_slots = 0;
    return std::exchange(m_rows, {});
}

QString SheetColumnLetters(int column)
{
    QString letters;
    // Letters have no zero digit, hence the n - 1 in each step: column 27 starts as n = 28, gives
    // B, then n = 1 gives A, so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString DescribeSheetCells(const QList<SheetCellRef> &cells)
{
    QStringList places;
    for (const SheetCellRef &c : cells.mid(0, 10))
        places << QStringLiteral("%1행 %2열").arg(c.row + 1).arg(SheetColumnLetters(c.column));
    QString text = places.join(QStringLiteral(", "));
    if (cells.size() > 10)
        text += QStringLiteral(" 외 %1곳").arg(cells.size() - 10);
    return text;
}

SheetRows ReadSheetFile(const QString &path, int columns, QList<SheetCellRef> *unread)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("%1 파일을 열 수 없습니다. 확인 요망").arg(name));
    // Peeking leaves the position at the start, so the readAll below still gets the whole file.
    const QByteArray head = file.peek(8);
    SheetGrid grid(columns);
    bool read = false;
    if (head.startsWith("\xD0\xCF\x11\xE0")) {
        // An .xls larger than this is not a sheet of customers.
        if (file.size() <= kMaxXlsFile)
            read = ReadXlsWorkbook(file.readAll(), grid);
        // readAll has moved to the end; the text attempt needs the file from its start again.
        file.seek(0);
    } else if (head.startsWith("PK\x03\x04")) {
        read = ReadXlsxWorkbook(path, grid);
    }
    auto tooLarge = [&] {
        return UserError(QStringLiteral("%1 파일의 자료가 너무 많습니다. (행과 셀 %2개까지) 확인 요망")
                             .arg(name).arg(kSheetMaxCells));
    };
    if (grid.tooLarge())
        throw tooLarge();
    std::optional<SheetRows> rows;
    if (read) {
        rows = grid.takeRows();
        if (unread)
            *unread = grid.unreadCells();
    } else if (file.size() > kMaxTextFile) {
        // An oversized file with a workbook signature is not reported as too large here; rows
        // stays empty and the unreadable-file error follows.
        if (!head.startsWith("\xD0\xCF\x11\xE0") && !head.startsWith("PK\x03\x04"))
            throw tooLarge();
    } else if ((rows = ParseCsvText(file.readAll()))) {
        // Comma-separated text within the same bounds as a workbook.
        qsizetype taken = rows->size();
        // Counts as SheetGrid does, rows plus kept cells, after cutting each row to the columns
        // asked for. Cutting can leave empty cells at a row's end, so the rows are trimmed once
        // more below.
        for (QStringList &row : *rows) {
            if (row.size() > columns)
                row.resize(qMax(0, columns));
            taken += row.size();
        }
        if (taken > kSheetMaxCells)
            throw tooLarge();
        trimRows(*rows);
    }
    if (!rows)
        throw UserError(QStringLiteral("%1 파일은 엑셀(xls, xlsx) 파일이나 CSV 파일이 아닙니다. 확인 요망")
                            .arg(name));
    return *rows;
}

} // namespace gw
