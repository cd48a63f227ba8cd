/*
 * Prints a customer ledger by walking a cursor with a report driver and filling the lines of a
 * text template, and gathers mobile numbers on the way for a text file. Run loads the template,
 * hangs head, body and foot on the driver as callbacks and writes the number file once the walk is
 * over. The callbacks reach the driver through m_report and share the page number, the running
 * sequence and the first-on-page flag. They address template lines by fixed index, so the built-in
 * template at the end and the indexes in the callbacks have to change together.
 */
#include "customers/gwm_prt2.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "core/text_routines.h"
#include "engine/cursor.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"

#include <QSaveFile>

namespace gw {

namespace {

// Run loads the template by this name and RegisterLedgerTemplate registers the built-in text under
// it, so both have to use the same constant.
const QString kTemplate = QStringLiteral("GWMprt#2.txt");

QString address(const gwdb::Cursor &c, const char *line1, const char *line2)
{
    // Each half is trimmed before joining, so the padding of the first field does not push the
    // second one away. The joining blank is there even when one half is empty.
    const QString text = cp949::decode(c.text(line1)).trimmed() + QLatin1Char(' ')
                         + cp949::decode(c.text(line2)).trimmed();
    return cp949::cutText(text, 70);
}

} // namespace

printing::TemplateFields TGWMprt2::bodyFields(int sequence) const
{
    const gwdb::Cursor &c = *SourceTable;
    printing::TemplateFields pairs;
    auto add = [&](const QString &key, const QString &value) { pairs.append(printing::templateField(key, value)); };
    // The key is the field name behind a dot, so "GWM05" fills the template mark ".GWM05".
    auto same = [&](std::initializer_list<const char *> fields) {
        for (const char *f : fields)
            add(QLatin1Char('.') + QLatin1String(f), cp949::decode(c.paddedText(f)));
    };
    same({"GWM01", "GWM02", "GWM03", "GWM04", "GWM05", "GWM06", "GWM07", "GWM08", "GWM09", "GWM12",
          "GWM18", "GWM19", "GWM20"});
    // This key does not print the field of the same name: .GWM21 carries the joined address from
    // GWM22 and GWM23, as .GWM31 does further down from GWM32 and GWM33.
    add(QStringLiteral(".GWM21"), address(c, "GWM22", "GWM23"));
    same({"GWM22", "GWM23", "GWM24", "GWM25", "GWM26", "GWM27", "GWM28"});
    add(QStringLiteral(".GWM31"), address(c, "GWM32", "GWM33"));
    same({"GWM32", "GWM33", "GWM34", "GWM35", "GWM39"});
    for (const char *f : {"GWM10", "GWM15", "GWM41", "GWM43"})
        add(QLatin1Char('.') + QLatin1String(f), cp949::decode(c.memo(f)));
    for (const char *f : {"GWM50", "GWM51", "GWM52"}) {
        const QString d = cp949::decode(c.paddedText(f));
        // The separators are stripped before the test, so a date is judged by its digits alone. A
        // blank one prints as nothing instead of as bare separators.
        add(QLatin1Char('.') + QLatin1String(f), IsBlankDate(KeepDigits(d)) ? QString() : d);
    }
    // Right-aligned in five places: 12 becomes three blanks and "12". A number of more than five
    // digits is not cut but widens the line.
    add(QStringLiteral(".SEQ"), QString::asprintf("%5d", sequence));
    return pairs;
}

void TGWMprt2::Run(const QString &title)
{
    // Starts the list anew with the heading as entry 0, which is why a size above 1 further down
    // means that a number was found.
    m_numbers = {QStringLiteral("전화번호")};
    m_title = title;
    if (printing::LoadPrintTemplate(printing::templatePath(kTemplate), m_lines, 18)) {
        printing::CursorSource source(*SourceTable);
        // Calling an empty std::function throws, so the hooks are set only when the caller gave an
        // OnHold.
        if (OnHold) {
            source.onBeginReport = [this] { OnHold(true); };
            source.onEndReport = [this] { OnHold(false); };
        }
        printing::TxDBReport report;
        report.Title = title;
        report.ReportName = QStringLiteral("GWMPRT#2");
        report.FootLines = 10;
        report.Table = &source;
        report.FreeTarget = FreeTarget;
        report.OnStart = [this] {
            m_page = 1;
            m_sequence = 0;
        };
        report.OnHead = [this] { head(); };
        report.OnBody = [this] { body(); };
        report.OnFoot = [this] { foot(); };
        // The report lives on this stack frame. head, body and foot dereference m_report without a
        // test, so they can run only while report.Run() is active.
        m_report = &report;
        report.Run();
        m_report = nullptr;
    }
    if (m_numbers.size() > 1) {
        const QString path = JoinPath(EnsureFolder(GetServerFolder(), QStringLiteral("LOG")), QStringLiteral("XLS.TXT"));
        // QSaveFile replaces the target in commit(), so a write that fails before that leaves the
        // earlier file as it was.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error(out.errorString().toStdString());
        out.write(cp949::encode(m_numbers.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        if (!out.commit())
            throw std::runtime_error(out.errorString().toStdString());
    }
}

void TGWMprt2::head()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    // The title is centred in the width of the first template line less 4: a line of 80 gives 76.
    // A line shorter than 4 gives a negative width, which qMax turns into 0.
    const int width = int(m_lines.value(0).size()) - 4;
    const printing::TemplateFields pairs = {
        printing::templateField(QStringLiteral(".TITLE"), CenterText(m_title, qMax(0, width))),
        printing::templateField(QStringLiteral(".DATE"), currentDateTime().toString(QStringLiteral("yyyy.MM.dd"))),
        printing::templateField(QStringLiteral(".PG"), QString::asprintf("%3d", m_page))};
    // The head goes to the absolute rows 1 to 10, while body and foot continue from CurrentRow.
    for (int i = 0; i < 10; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    // Counted up after the lines are filled, so the head shows the number of the page it opens.
    ++m_page;
    m_firstOnPage = true;
}

void TGWMprt2::body()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const gwdb::Cursor &c = *SourceTable;
    ++m_sequence;
    const printing::TemplateFields pairs = bodyFields(m_sequence);
    if (!c.logical("GWM80"))
        for (const char *f : {"CID12", "CID27", "CID27B", "CID34", "CID34B"}) {
            // A number needs more than six digits and a leading "01": "01012345678" is taken,
            // "010" and "021234567" are not. Duplicates are not removed, so a number held in two
            // fields is listed twice.
            const QString digits = cp949::decode(c.text(f));
            if (digits.size() > 6 && digits.startsWith(QLatin1String("01")))
                m_numbers << digits;
        }
    // The separator goes before a customer, not after, and is left out for the first on a page,
    // which follows directly on the last line of the head.
    if (!m_firstOnPage)
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(10));
    // CurrentRow is read afresh for each line, so the five lines rely on PrintAt moving it on.
    for (int i = 11; i < 16; ++i)
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    m_firstOnPage = false;
}

void TGWMprt2::foot()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    // The foot lines are printed as they stand, without fillTemplateLine: a field mark placed in
    // them would appear as plain text.
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(16));
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(17));
}

QByteArray DefaultLedgerTemplate()
{
    // The position of an entry decides its use: 0 to 9 are the head, 10 the separator, 11 to 15
    // the customer, 16 and 17 the foot. Adding or removing an entry shifts the ones after it into
    // the wrong callback.
    static const QStringList lines = {
        QStringLiteral("  .TITLE                                                                    "),
        QString(),
        QStringLiteral("  출력일자 : .DATE                                              페이지 : .PG"),
        QStringLiteral(" ==========================================================================="),
        QStringLiteral(" 순번  관리번호   고객성명   성별   분류       휴대폰         회원번호"),
        QStringLiteral("        직장상호                       직책           직장전화"),
        QStringLiteral("        직장주소"),
        QStringLiteral("        자택전화        자택주소"),
        QStringLiteral("        E - Mail                           기념일 1   기념일 2   기념일 3"),
        QStringLiteral(" ==========================================================================="),
        QStringLiteral(" ---------------------------------------------------------------------------"),
        QStringLiteral(" .SEQ  .GWM05     .GWM01     .GWM03 .GWM04     .GWM12         .GWM19"),
        QStringLiteral("        .GWM24                         .GWM26         .GWM27"),
        QStringLiteral("        .GWM21"),
        QStringLiteral("        .GWM34          .GWM31"),
        QStringLiteral("        .GWM18                             .GWM50     .GWM51     .GWM52"),
        QStringLiteral(" ==========================================================================="),
        QString(),
        QString(),
    };
    return cp949::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void RegisterLedgerTemplate()
{
    RegisterDefaultTemplate(kTemplate, DefaultLedgerTemplate);
}

} // namespace gw
