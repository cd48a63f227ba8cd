/*
 * Drives one print run and supplies the helpers that the concrete layouts build their sheets from.
 * Print loads the template, takes the subclass's presets and runs the report over the buyer's
 * cursor, handing each record to printRecord. Slots and the totals are shared state that readLines
 * rebuilds, so a layout must call it before using them.
 */
#include "documents/doc_print_job.h"

#include "documents/doc_sheet.h"
#include "core/cp949.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report2.h"
#include "printing/print_template.h"

#include <QFile>

namespace gw {

void DocPrintJob::Print(const QString &title)
{
    // The tables are tested first, so a missing one ends the run before any template is loaded.
    if (!In.PartyTable || !In.LineTable || !LoadTemplate())
        return;
    const Presets p = presets();
    // The report keeps a pointer to this source, which must therefore be declared first in order
    // to outlive it.
    printing::CursorSource source(In.PartyTable->cursor());
    printing::TxDBReport2 report;
    report.Title = title;
    report.ReportName = p.reportName;
    report.Table = &source;
    report.FreeTarget = In.FreeTarget;
    report.AllRecords = false;
    report.FontSize = p.fontSize;
    report.LPI = p.lpi;
    report.CPI = p.cpi;
    report.OnBeforePrint = [this] {
        SupplyTotal = 0;
        VatTotal = 0;
    };
    report.OnPrintRecord = [this, &report] {
        PrtOnSheet sheet(*report.Prt);
        printRecord(sheet);
        if (AfterPrintRecord)
            AfterPrintRecord(*report.Prt);
    };
    report.Run();
}

void DocPrintJob::readLines(int max)
{
    // Starting from empty slots and zero totals keeps a repeated call from adding the same lines
    // twice. With max 4 and six lines in the table, the last two enter neither the slots nor the
    // totals.
    Slots.clear();
    SupplyTotal = 0;
    VatTotal = 0;
    gwdb::Cursor &c = In.LineTable->cursor();
    for (bool ok = c.first(); ok && Slots.size() < max; ok = c.next()) {
        DocLineSlot s;
        s.month = cp949::decode(c.paddedText("LST11"));
        // An empty day, not a padded one, marks month-only printing in the slot.
        s.day = In.MonthOnly ? QString() : cp949::decode(c.paddedText("LST12"));
        s.item = cp949::decode(c.paddedText("LST13"));
        s.spec = cp949::decode(c.paddedText("LST14"));
        s.price = c.integer("LST15");
        s.quantity = c.integer("LST16");
        s.supply = c.integer("LST17");
        s.vat = c.integer("LST19");
        SupplyTotal += s.supply;
        VatTotal += s.vat;
        Slots.append(s);
    }
}

QString DocPrintJob::buyer(const char *field) const
{
    // Reads whichever record the buyer's cursor stands on, and gives an empty text without a party
    // table.
    if (!In.PartyTable)
        return {};
    return cp949::decode(In.PartyTable->cursor().text(field));
}

QString DocPrintJob::writtenDate() const
{
    return In.MonthOnly ? In.WrittenDate.left(7) : In.WrittenDate;
}

QString DocPrintJob::datePart(int from, int count) const
{
    // With MonthOnly, "2024.03.15" is cut to "2024.03", so asking for the day (9, 2) starts past
    // the end and gives an empty text.
    return writtenDate().mid(from - 1, count);
}

QString DocPrintJob::Spread(const QString &text)
{
    QString out;
    // "123-45-67890" fills all 12 rounds and becomes 24 characters; an empty text gives 12 blanks.
    for (int i = 0; i < 12; ++i) {
        if (i < text.size())
            out += text.at(i);
        out += QLatin1Char(' ');
    }
    return out;
}

bool DocPrintJob::SealWanted(const DocSheet &sheet)
{
    // Testing the mode first spares other outputs the file lookup.
    if (sheet.mode() != QLatin1String("PRT"))
        return false;
    const QString path = FindPath(GetServerFolder(), QStringLiteral("IMAGE/SYSTEM01.JPG"));
    return !path.isEmpty() && QFile::exists(path);
}

int DocPrintJob::DisplayWidth(const QString &text)
{
    // A Hangul syllable takes two bytes in CP949 and an ASCII character one, which matches their
    // column widths.
    return int(cp949::encode(text).size());
}

void DocPrintJob::addPartyFields(QList<QPair<QByteArray, QByteArray>> &f) const
{
    auto add = [&f](const QString &key, const QString &value) { f.append(printing::templateField(key, value)); };
    // Longer keys first, so ".D12" is never taken for ".D1" followed by "2".
    add(QStringLiteral(".L02"), In.DocumentNo.trimmed());
    add(QStringLiteral(".X12"), Spread(In.SupplierRegNo));
    add(QStringLiteral(".D12"), Spread(buyer("GWD12")));
    const QString supplier[] = {In.SupplierName,      In.SupplierCeo,       In.SupplierAddress1, In.SupplierAddress2,
                                In.SupplierBusiness1, In.SupplierBusiness2, In.SupplierItem1,    In.SupplierItem2};
    // The array order must follow GWD03 to GWD10, since one number serves both blocks: i = 0 pairs
    // ".X03" with ".D03" and GWD03, i = 7 ends at "10".
    for (int i = 0; i < 8; ++i) {
        const QString number = QStringLiteral("%1").arg(i + 3, 2, 10, QLatin1Char('0'));
        add(QStringLiteral(".X") + number, supplier[i]);
        add(QStringLiteral(".D") + number, buyer(QStringLiteral("GWD%1").arg(number).toLatin1().constData()));
    }
    add(QStringLiteral(".YY"), datePart(1, 4));
    add(QStringLiteral(".MM"), datePart(6, 2));
    add(QStringLiteral(".DD"), datePart(9, 2));
}

bool DocPrintJob::loadTemplateLines(const QString &name, int count)
{
    return printing::LoadPrintTemplate(printing::templatePath(name), Lines, count - 1);
}

} // namespace gw
