/*
 * Turns the text cells of a spreadsheet into table records. AppendSheetRows resolves the mapped
 * columns, refuses the whole sheet if a text cell cannot be encoded in CP949, and only then
 * appends the rows in batches. For each row it splits long addresses, then writes every mapped
 * cell by the type of its field, with the job's callbacks running around these steps. The format
 * functions turn a cell into its stored form and serve both the check and the writing, so what is
 * tested is what gets written. EmptyTableLocked stands apart and marks all records of a table
 * deleted.
 */
#include "foundation/sheet_import.h"

#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/batch_writes.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/table_framework.h"

#include <QRegularExpression>
#include <cmath>

namespace gw {

QString FormatImportDate(const QString &cell)
{
    // Pads month and day when the parts are separated: "2024-3-5" gives 20240305, where the digits
    // alone would give 202435. A cell that does not match, such as "20240305", is reduced to its
    // digits.
    static const QRegularExpression parts(QStringLiteral("^\\s*(\\d{4})\\D+(\\d{1,2})\\D+(\\d{1,2})\\D*$"));
    const QRegularExpressionMatch m = parts.match(cell);
    const QString digits = m.hasMatch() ? m.captured(1) + m.captured(2).rightJustified(2, QLatin1Char('0'))
                                              + m.captured(3).rightJustified(2, QLatin1Char('0'))
                                        : KeepDigits(cell);
    return FormatByMask(digits, QStringLiteral("9999.99.99"));
}

QString FormatImportPhone(const QString &cell, const QString &areaCode)
{
    QString digits = KeepDigits(cell);
    // A number without a leading zero is taken as local: "555-1234" with area code "02" becomes
    // 025551234. A cell without digits stays empty and does not turn into a bare area code.
    if (!areaCode.isEmpty() && !digits.isEmpty() && !digits.startsWith(QLatin1Char('0')))
        digits.prepend(areaCode);
    return FormatPhoneNumber(digits);
}

QString FormatImportResident(const QString &cell)
{
    return FormatByMask(KeepDigits(cell), QStringLiteral("999999-9999999"));
}

QString FormatImportCell(const QString &cell, const QString &format, const QString &areaCode)
{
    if (format == QLatin1String("@D"))
        return FormatImportDate(cell);
    if (format == QLatin1String("@T"))
        return FormatImportPhone(cell, areaCode);
    if (format == QLatin1String("@J"))
        return FormatImportResident(cell);
    // Any other format, an empty one included, returns the cell untouched, blanks and all.
    return cell;
}

bool SplitLongAddress(QString &address, QString &detail)
{
    const QByteArray text = cp949::encode(address.trimmed());
    // Lengths are counted in CP949 bytes, where a Hangul syllable takes two, so 40 bytes hold 20
    // syllables. On false, both texts are left as they were.
    if (text.size() <= 40)
        return false;
    const QByteArray oldDetail = cp949::encode(detail);
    // The order of the words decides, not their place in the text: a later word is tried only if
    // the earlier ones are not found. The blank in each word makes it match only at the end of a
    // part.
    for (const char *word : {"리 ", "면 ", "가 ", "동 "}) {
        const QByteArray w = cp949::encode(QString::fromUtf8(word));
        qsizetype at = text.indexOf(w);
        // Only a match on a character boundary counts.
        while (at >= 0 && cp949::isTrailPosition(text, at))
            at = text.indexOf(w, at + 1);
        if (at < 0)
            continue;
        // For a three-byte word found at 10, end is 12: the address keeps bytes 0 to 11, byte 12
        // is the dropped blank, and the detail starts at 13, ahead of the old detail.
        const qsizetype end = at + w.size() - 1; // the word without its blank
        detail = cp949::decode(text.mid(end + 1) + ' ' + oldDetail);
        address = cp949::decode(text.left(end));
        return true;
    }
    const QByteArray head = cp949::cutBytes(text, 39);
    // No boundary check is needed here, since a blank is never the second byte of a CP949
    // character.
    const qsizetype blank = head.lastIndexOf(' ');
    // The last blank must lie at byte 30 or later, so the address keeps at least 30 bytes: a blank
    // at 35 splits, one at 20 does not. Without a blank the sum is 0 and nothing is split.
    if (blank + 1 > 30) {
        detail = cp949::decode(text.mid(blank + 1) + ' ' + oldDetail);
        address = cp949::decode(text.left(blank));
        return true;
    }
    return false;
}

namespace {

struct ImportColumn {
    int sheetColumn;
    int field;
    // A copy of the field's definition, so that writing a cell needs no lookup.
    gwdb::Field def;
    QString format;
};

// "1,234.5" -> 1234.5; anything that is not a number gives 0.
double cellNumber(const QString &cell)
{
    QString t = cell.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

bool cellLogical(const QString &cell)
{
    static const QStringList yes{QStringLiteral("T"), QStringLiteral("Y"), QStringLiteral("TRUE"),
                                 QStringLiteral("YES"), QStringLiteral("1"), QStringLiteral("참"),
                                 QStringLiteral("예")};
    return yes.contains(cell.trimmed(), Qt::CaseInsensitive);
}

// One cell into its field, through the setter of the field's type: numbers
// as numbers, logicals as logicals, dates as their eight digits, memo texts
// into the memo file (line ends CR LF, as the notes editor stores them),
// other text cut to the field on a character boundary.
void writeCell(gwdb::Table &t, const ImportColumn &col, const QString &cell, const QString &areaCode)
{
    switch (col.def.type) {
    case 'N':
    case 'F':
        if (col.def.decimals > 0)
            t.setNumber(col.field, cellNumber(cell));
        else
            t.setInteger(col.field, StrToIntSafe(cell));
        return;
    case 'L':
        // A blank cell leaves the field unset, while any other text outside the yes list is stored
        // as false.
        if (!cell.trimmed().isEmpty())
            t.setLogical(col.field, cellLogical(cell));
        return;
    case 'D': {
        const QString digits = KeepDigits(FormatImportDate(cell));
        // A cell that does not come to exactly eight digits leaves the date unset; the rest of the
        // row is still written.
        if (digits.size() == 8)
            t.setText(col.field, digits.toLatin1());
        return;
    }
    case 'M': {
        QString text = FormatImportCell(cell, col.format, areaCode);
        // All line ends are brought to LF first and only then widened; replacing LF directly would
        // turn an existing CR LF into CR CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        t.setMemo(col.field, cp949::encode(text));
        return;
    }
    default:
        // Cut to the field on a character boundary (every character was
        // found storable before the first row).
        t.setText(col.field, cp949::cutBytes(cp949::encode(FormatImportCell(cell, col.format, areaCode)),
                                             col.def.width));
        return;
    }
}

QList<ImportColumn> importColumns(const SheetImportJob &job)
{
    gwdb::Table &table = job.table->table();
    QList<ImportColumn> columns;
    for (int i = 0; i < job.fields.size(); ++i) {
        if (job.fields[i].trimmed().isEmpty())
            continue;
        const int f = table.fieldIndexOrThrow(job.fields[i].trimmed());
        // The sheet index i is kept although blank names are skipped: fields "A", "", "B" give
        // sheet columns 0 and 2. An unknown name throws in the line above, before anything is
        // written.
        columns.append({i, f, table.field(f), job.formats.value(i)});
    }
    return columns;
}

// Fields whose text is stored as characters (numbers, logicals and dates
// keep only what they read).
bool storesText(const gwdb::Field &def)
{
    return def.type != 'N' && def.type != 'F' && def.type != 'L' && def.type != 'D';
}

} // namespace

QList<SheetCellRef> UnstorableSheetCells(const SheetImportJob &job, const SheetRows &rows)
{
    QList<ImportColumn> columns = importColumns(job);
    columns.removeIf([](const ImportColumn &col) { return !storesText(col.def); });
    QList<SheetCellRef> cells;
    for (int r = 0; r < rows.size(); ++r)
        for (const ImportColumn &col : columns)
            if (!cp949::canEncode(FormatImportCell(rows[r].value(col.sheetColumn), col.format, job.areaCode)))
                cells.append({r, col.sheetColumn});
    return cells;
}

void CheckSheetRowsStorable(const SheetImportJob &job, const SheetRows &rows)
{
    const QList<SheetCellRef> cells = UnstorableSheetCells(job, rows);
    if (cells.isEmpty())
        return;
    constexpr int kNamed = 10;
    QStringList lines;
    for (const SheetCellRef &c : cells.mid(0, kNamed)) {
        QString caption = job.captions.value(c.column);
        if (caption.isEmpty())
            caption = job.fields.value(c.column).trimmed();
        // The three texts go in through one multi-argument arg call, so a "%1" inside a cell is
        // not taken for a placeholder. Row numbers are shown from 1.
        lines << QStringLiteral("%1행 %2열(%3): %4")
                     .arg(c.row + 1)
                     .arg(SheetColumnLetters(c.column), caption, rows[c.row].value(c.column));
    }
    // With 13 such cells, ten are listed and this line says 3 more.
    if (cells.size() > kNamed)
        lines << QStringLiteral("외 %1곳").arg(cells.size() - kNamed);
    throw UserError(QStringLiteral("저장할 수 없는 문자가 있어 자료를 저장하지 않았습니다.\r"
                                   "이모지처럼 한글 완성형 코드(CP949)에 없는 문자는 저장할 수 없습니다.\r\r")
                    + lines.join(QLatin1Char('\r'))
                    + QStringLiteral("\r\r파일에서 이 칸들을 고친 후 다시 불러오십시오."));
}

int AppendSheetRows(const SheetImportJob &job, SheetRows &rows)
{
    gwdb::Table &table = job.table->table();
    const QList<ImportColumn> columns = importColumns(job);
    // Done for all rows before the first append, as is the lookup of the key field, so a bad cell
    // or name stops the import with nothing written.
    CheckSheetRowsStorable(job, rows);
    if (!job.keyField.isEmpty())
        table.fieldIndexOrThrow(job.keyField);
    int posted = 0;
    // Bounded batches: each takes the table's locks once and writes the
    // index once; progress (and the screen) runs between batches.
    WriteInBatches(
        table, [&] { return posted < rows.size(); },
        [&] {
            const int r = posted;
            QStringList &row = rows[r];
            for (int c : job.splitColumns) {
                // Both cells must exist before references to them are taken: splitting column 3
                // needs a row of at least five cells. The split changes the caller's rows, which
                // is why they are passed non-const.
                while (row.size() <= c + 1)
                    row.append(QString());
                SplitLongAddress(row[c], row[c + 1]);
                if (job.splitWritten)
                    job.splitWritten(r, c);
            }
            auto fill = [&](gwdb::Table &t) {
                for (const ImportColumn &col : columns)
                    writeCell(t, col, row.value(col.sheetColumn), job.areaCode);
                // Runs after the cells are written, so it can build on them or replace their
                // values.
                if (job.fillMore)
                    job.fillMore(t);
            };
            // The key and the append are one step under the append lock: a
            // customer saved elsewhere meanwhile never gets the same code.
            if (!job.keyField.isEmpty()) {
                AppendWithNextKey(*job.table, job.keyField, 10, fill);
            } else {
                table.appendRecord([&] { fill(table); });
            }
            // Serves as row index, loop condition and result at once, so it moves on only after
            // the append has succeeded.
            ++posted;
            if (job.afterPost)
                job.afterPost(*job.table);
        },
        [&] {
            if (job.progress)
                job.progress(posted);
        });
    return posted;
}

void EmptyTableLocked(DataTable &table)
{
    gwdb::Table &t = table.table();
    t.lockTable();
    // Gives the lock back on every way out, an exception included.
    struct Release {
        gwdb::Table &t;
        ~Release() { t.unlockTable(); }
    } release{t};
    // Counted under the lock, so records appended by others just before it was taken are covered.
    const quint32 count = t.refreshRecordCount();
    QByteArray image;
    for (quint32 n = 1; n <= count; ++n) {
        // A leading '*' is the dBASE mark of a deleted record; such records are passed over.
        // Marking leaves the records in the file, so the numbers up to count stay valid during the
        // loop.
        if (!t.readRecord(n, image) || image.startsWith('*'))
            continue;
        t.go(n);
        t.markDeleted();
    }
}

} // namespace gw
