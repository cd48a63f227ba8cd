/*
 * Prints a customer's card by filling the dot-fields of a text template with the values of the
 * current record. PrintCard loads the template and starts the report driver, which calls back
 * PrintCardRecord; that method gets its values from cardFields and places the lines on the page.
 * Table must be set and stand on the customer before either public method is called.
 */
#include "customers/gwm_prt1.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report2.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"

#include <QDir>

namespace gw {

namespace {

// Compares exactly, so the caller trims the padded value first. A blank or unknown code gives "제
// 외".
QString dmWords(const QString &target)
{
    if (target == QLatin1String("1"))
        return QStringLiteral("직 장");
    if (target == QLatin1String("2"))
        return QStringLiteral("자 택");
    if (target == QLatin1String("3"))
        return QStringLiteral("직 장 + 자 택");
    return QStringLiteral("제 외");
}

} // namespace

// Text fields keep their stored padding, except GWM05 and GWM39, which are trimmed. The second
// phone numbers use the shorter keys .M34B and .M27B, and the template has to spell them the same
// way.
printing::TemplateFields TGWMprt1::cardFields() const
{
    gwdb::Cursor &c = Table->cursor();
    auto stored = [&](const char *f) { return cp949::decode(c.paddedText(f)); };
    auto memo = [&](const char *f) { return cp949::decode(c.memo(f)); };
    printing::TemplateFields pairs;
    auto add = [&](const char *key, const QString &value) {
        pairs.append(printing::templateField(QLatin1String(key), value));
    };
    for (const char *f : {"GWM01", "GWM02", "GWM03", "GWM04"})
        add((QByteArray(".") + f).constData(), stored(f));
    add(".GWM05", stored("GWM05").trimmed());
    for (const char *f : {"GWM06", "GWM07", "GWM08", "GWM09"})
        add((QByteArray(".") + f).constData(), stored(f));
    // These four are memo fields and are read through memo() instead of paddedText().
    for (const char *f : {"GWM10", "GWM15", "GWM41", "GWM43"})
        add((QByteArray(".") + f).constData(), memo(f));
    for (const char *f : {"GWM12", "GWM18", "GWM19", "GWM20", "GWM14", "GWM21", "GWM22", "GWM23",
                          "GWM24", "GWM25", "GWM26", "GWM27", "GWM28", "GWM31", "GWM32", "GWM33",
                          "GWM34", "GWM35"})
        add((QByteArray(".") + f).constData(), stored(f));
    add(".M34B", stored("GWM34B"));
    add(".M27B", stored("GWM27B"));
    add(".GWM39", dmWords(stored("GWM39").trimmed()));
    for (const char *f : {"GWM50", "GWM51", "GWM52"}) {
        const QString d = stored(f);
        // The separators are dropped before the test, so a date holding nothing but dots counts as
        // blank and prints as empty.
        add((QByteArray(".") + f).constData(), IsBlankDate(KeepDigits(d)) ? QString() : d);
    }
    add(".GWM70", stored("GWM70"));
    add(".GWM55", FormatAmount(QStringLiteral("#,###,###0"), c.integer("GWM55")));
    add(".GWM56", FormatAmount(QStringLiteral("#,###,###0"), c.integer("GWM56")));
    add(".GWM57", FormatAmount(QStringLiteral("#,###,###,###0"), c.integer("GWM57")));
    add(".GWM58", FormatAmount(QStringLiteral("#,###,###,###0"), c.integer("GWM58")));
    return pairs;
}

void TGWMprt1::PrintCard(const QString &title)
{
    Title = title;
    if (!printing::LoadPrintTemplate(printing::templatePath(QStringLiteral("GWMPRT#1.txt")), m_lines, 39))
        return;
    printing::CursorSource source(Table->cursor());
    printing::TxDBReport2 report;
    report.Title = Title;
    report.ReportName = QStringLiteral("GWMPRT#1");
    report.Table = &source;
    report.FreeTarget = FreeTarget;
    report.OnPrintRecord = [this] { PrintCardRecord(); };
    // PrintCardRecord reaches the printer through this pointer, so it is set before Run. It is
    // cleared afterwards because the report is a local object.
    m_report = &report;
    report.Run();
    m_report = nullptr;
}

void TGWMprt1::PrintCardRecord()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const printing::TemplateFields pairs = cardFields();
    // Template index 0 goes to row 1 and index 30 to row 31. value() gives an empty line when the
    // template is too short.
    for (int i = 0; i < 31; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    const QString notes = cp949::decode(Table->cursor().memo("GWM88"));
    // Blank notes skip the heading as well, and the card goes straight on to the closing lines.
    if (!notes.trimmed().isEmpty()) {
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(32));
        QString text = notes;
        // Otherwise each split line would keep a carriage return at its end.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const printing::TemplateFields memo = {
                printing::templateField(QStringLiteral(".MEMO"), cp949::cutText(line, 76))};
            prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(33), memo));
        }
    }
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(34));
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(35));
}

void RegisterCardTemplate()
{
    // Hands over the function itself, so the text need not be built at registration. The name must
    // match the one PrintCard loads.
    RegisterDefaultTemplate(QStringLiteral("GWMPRT#1.txt"), DefaultCardTemplate);
}

} // namespace gw
