#include "foundation/sheet_import.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/query_routines.h"
#include "data/table_framework.h"

#include <QRegularExpression>

namespace gw {

QString FormatImportDate(const QString &cell)
{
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
    return cell;
}

bool SplitLongAddress(QString &address, QString &detail)
{
    const QByteArray text = cp949::encode(address.trimmed());
    if (text.size() <= 40)
        return false;
    const QByteArray oldDetail = cp949::encode(detail);
    for (const char *word : {"리 ", "면 ", "가 ", "동 "}) {
        const QByteArray w = cp949::encode(QString::fromUtf8(word));
        qsizetype at = text.indexOf(w);
        // Only a match on a character boundary counts.
        while (at >= 0 && cp949::isTrailPosition(text, at))
            at = text.indexOf(w, at + 1);
        if (at < 0)
            continue;
        const qsizetype end = at + w.size() - 1; // the word without its blank
        detail = cp949::decode(text.mid(end + 1) + ' ' + oldDetail);
        address = cp949::decode(text.left(end));
        return true;
    }
    const QByteArray head = cp949::cutBytes(text, 39);
    const qsizetype blank = head.lastIndexOf(' ');
    if (blank + 1 > 30) {
        detail = cp949::decode(text.mid(blank + 1) + ' ' + oldDetail);
        address = cp949::decode(text.left(blank));
        return true;
    }
    return false;
}

int AppendSheetRows(const SheetImportJob &job, SheetRows &rows)
{
    gwdb::Table &table = job.table->table();
    struct Column {
        int sheetColumn;
        int field;
        char type;
        int width;
        QString format;
    };
    QList<Column> columns;
    for (int i = 0; i < job.fields.size(); ++i) {
        if (job.fields[i].trimmed().isEmpty())
            continue;
        const int f = table.fieldIndexOrThrow(job.fields[i].trimmed());
        columns.append({i, f, table.field(f).type, table.field(f).width, job.formats.value(i)});
    }
    const int keyField = job.keyField.isEmpty() ? -1 : table.fieldIndexOrThrow(job.keyField);
    int posted = 0;
    for (QStringList &row : rows) {
        for (int c : job.splitColumns) {
            while (row.size() <= c + 1)
                row.append(QString());
            SplitLongAddress(row[c], row[c + 1]);
        }
        QString code;
        if (keyField >= 0)
            GetNextCode(*job.table, job.keyField, 10, code);
        table.appendRecord([&] {
            if (keyField >= 0)
                table.setText(keyField, cp949::encode(code));
            for (const Column &col : columns) {
                const QString cell = row.value(col.sheetColumn);
                if (col.type == 'N') {
                    table.setInteger(col.field, StrToIntSafe(cell));
                    continue;
                }
                const QString text = FormatImportCell(cell, col.format, job.areaCode);
                // Characters CP949 cannot hold become "?"; the text is cut
                // to the field on a character boundary.
                table.setText(col.field, cp949::cutBytes(cp949::encode(text), col.width));
            }
        });
        table.unlock();
        ++posted;
        if (job.afterPost)
            job.afterPost(*job.table);
        if (job.progress)
            job.progress(posted);
    }
    return posted;
}

void EmptyTableLocked(DataTable &table)
{
    gwdb::Table &t = table.table();
    t.lockTable();
    struct Release {
        gwdb::Table &t;
        ~Release() { t.unlockTable(); }
    } release{t};
    const quint32 count = t.refreshRecordCount();
    QByteArray image;
    for (quint32 n = 1; n <= count; ++n) {
        if (!t.readRecord(n, image) || image.startsWith('*'))
            continue;
        t.go(n);
        t.markDeleted();
    }
}

} // namespace gw
