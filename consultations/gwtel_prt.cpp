/*
 * Prints a list of consultations by filling a text template for the page head, the records and the
 * page foot. Run loads the template and hands runDriver a setup that ties head, body and foot to
 * the report's callbacks. The two subclasses differ in where records come from and how a field's
 * text is read. The page number, the sequence and the first-on-page flag are shared by the
 * callbacks. The last functions build the default template and register it under the name Run
 * loads.
 */
#include "consultations/gwtel_prt.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/paths.h"
#include "core/text_routines.h"
#include "data/tables_service.h"
#include "engine/cursor.h"
#include "engine/sql.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"


namespace gw {

namespace {

const QString kTemplate = QStringLiteral("GWTPRT#1.txt");

// The stored width of a consultation field (query values come trimmed).
int fieldWidth(const char *field)
{
    // A memo and a name missing from the family both give 0. TGWTPrt1 then reads the field as a
    // memo, and TGWTPrt2 leaves its text unpadded.
    for (const gwdb::FieldDef &f : ConsultFamily().fields)
        if (f.name == QLatin1String(field))
            return f.type == 'M' ? 0 : f.width;
    return 0;
}

QString notes(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    t = MemoOneLine(t, QStringLiteral("/"));
    // The dots are added when the cut took something away: a note of 100 ASCII characters prints
    // as 80 of them, three dots and the two brackets, 85 columns in all.
    const QString cut = CutToBytes(t, 80);
    return QLatin1Char('(') + (cut.size() < t.size() ? cut + QStringLiteral("...") : cut) + QLatin1Char(')');
}

} // namespace

printing::TemplateFields GwtListPrint::bodyFields(const std::function<QString(const char *)> &field, int sequence)
{
    printing::TemplateFields pairs;
    auto add = [&](const char *key, const QString &value) { pairs.append(printing::templateField(QLatin1String(key), value)); };
    add(".SEQ", QString::asprintf("%8d", sequence));
    for (const char *f : {"GWT07", "GWT50", "GWT51", "GWT52"})
        add((QByteArray(".") + f).constData(), field(f));
    // The reader may pad GWT32 to its stored width. Trimming its right end puts GWT33 one blank
    // after the address text.
    add(".GWT32", TrimRight(field("GWT32")) + QLatin1Char(' ') + field("GWT33"));
    for (const char *f : {"GWT01", "GWT12", "GWT34"})
        add((QByteArray(".") + f).constData(), field(f));
    add(".GWT10", TrimRight(field("GWT10")) + QLatin1Char(' ') + field("GWT11"));
    for (const char *f : {"GWT60", "GWT61", "GWT62", "GWT63"})
        add((QByteArray(".") + f).constData(), field(f));
    add(".GWT88", notes(field("GWT88")));
    add(".GWT41", field("GWT41"));
    return pairs;
}

void GwtListPrint::Run(const QString &title)
{
    m_title = title;
    if (!printing::LoadPrintTemplate(printing::templatePath(kTemplate), m_lines, 13))
        return;
    // runDriver sets m_report before it runs the report, since head, body and foot print through
    // it. The report is local to runDriver, so the pointer is cleared afterwards.
    runDriver(m_report, [this](printing::ListReportDriver &report) {
        report.Title = m_title;
        report.ReportName = QStringLiteral("GWTPRT#1");
        report.FootLines = 12;
        // 130 columns: landscape A4 holds them.
        report.Landscape = true;
        report.OnStart = [this] {
            m_page = 1;
            m_sequence = 0;
        };
        report.OnHead = [this] { head(); };
        report.OnBody = [this] { body(); };
        report.OnFoot = [this] { foot(); };
    });
    m_report = nullptr;
}

void GwtListPrint::head()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    // The title is centred over the width of the rule under the date line, 100 columns in the
    // default template.
    const int width = int(m_lines.value(3).size());
    const printing::TemplateFields pairs = {
        printing::templateField(QStringLiteral(".HEAD"), CenterText(m_title, width)),
        printing::templateField(QStringLiteral(".DATE"), currentDateTime().toString(QStringLiteral("yyyy.MM.dd"))),
        printing::templateField(QStringLiteral(".PG"), QString::asprintf("%3d", m_page))};
    for (int i = 0; i < 8; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    ++m_page;
    m_firstOnPage = true;
}

void GwtListPrint::body()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    ++m_sequence;
    const printing::TemplateFields pairs = bodyFields([this](const char *f) { return fieldText(f); }, m_sequence);
    // The separator goes before a record, not after it, so none stands directly under the page
    // head or above the foot.
    if (!m_firstOnPage)
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(8));
    for (int i = 9; i < 12; ++i)
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    m_firstOnPage = false;
}

void GwtListPrint::foot()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(12));
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(13));
}

QString TGWTPrt1::fieldText(const char *field) const
{
    if (fieldWidth(field) == 0)
        return cp949::decode(SourceTable->memo(field));
    return cp949::decode(SourceTable->paddedText(field));
}

void TGWTPrt1::runDriver(printing::ListReportDriver *&driver,
                         const std::function<void(printing::ListReportDriver &)> &setup)
{
    printing::CursorSource source(*SourceTable);
    printing::TxDBReport report;
    report.Table = &source;
    setup(report);
    // Set before Run, because the callbacks reach the printer through this pointer. Source and
    // report both live until Run is over.
    driver = &report;
    report.Run();
}

QString TGWTPrt2::fieldText(const char *field) const
{
    // m_currentRow is set only while runDriver runs, so this may be called only from the report's
    // callbacks.
    const QString text = cp949::decode(Query->value(m_currentRow(), field).toByteArray());
    const int width = fieldWidth(field);
    return width > 0 ? PadOrCutRight(text, width, QLatin1Char(' ')) : text;
}

void TGWTPrt2::runDriver(printing::ListReportDriver *&driver,
                         const std::function<void(printing::ListReportDriver &)> &setup)
{
    printing::QueryResultSource source(*Query);
    // Record numbers count from 1 and result rows from 0: record 1 reads row 0.
    m_currentRow = [&source] { return int(source.recordNumber() - 1); };
    printing::TxDBReportSQL report;
    report.Query = &source;
    setup(report);
    driver = &report;
    report.Run();
    // The function refers to the local source, so it must not outlive this call.
    m_currentRow = {};
}

QByteArray DefaultConsultListTemplate()
{
    // Each key stands where its value (padded to its field's width) has
    // room: a value overwrites the columns after its key.
    auto line = [](std::initializer_list<std::pair<int, const char *>> items) {
        QString text;
        for (const auto &[column, item] : items) {
            const QString t = QString::fromUtf8(item);
            // Columns count from 0 in CP949 bytes, where a Hangul syllable takes two. "순번" at
            // column 5 ends at 9, so one blank is added before the item at column 10. An item
            // whose column is already passed follows directly.
            while (cp949::encode(text).size() < column)
                text += QLatin1Char(' ');
            text += t;
        }
        return text;
    };
    const QString rule = QStringLiteral(" ") + QString(99, QLatin1Char('='));
    const QStringList lines = {
        QStringLiteral(" .HEAD"),
        QString(),
        line({{2, "출력일자 : .DATE"}, {84, "페이지 : .PG"}}),
        rule,
        line({{5, "순번"}, {10, "상담일자"}, {21, "시간"}, {28, "상담자"}, {39, "처리요청"}, {50, "고객성명"},
              {60, "휴대폰"}, {75, "전화번호"}, {90, "처리상태"}, {99, "처리내용"}}),
        line({{10, "처리일자"}, {21, "시간"}, {28, "처리담당"}, {39, "고객주소"}, {122, "참고사항"}}),
        line({{10, "상담내용"}}),
        rule,
        QStringLiteral(" ") + QString(99, QLatin1Char('-')),
        line({{1, ".SEQ"}, {10, ".GWT07"}, {21, ".GWT50"}, {28, ".GWT51"}, {39, ".GWT52"}, {50, ".GWT01"},
              {60, ".GWT12"}, {75, ".GWT34"}, {90, ".GWT41"}, {99, ".GWT63"}}),
        line({{10, ".GWT60"}, {21, ".GWT61"}, {28, ".GWT62"}, {39, ".GWT32"}, {122, ".GWT88"}}),
        line({{10, ".GWT10"}}),
        rule,
        QString(),
    };
    return cp949::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void RegisterConsultTemplates()
{
    RegisterDefaultTemplate(kTemplate, DefaultConsultListTemplate);
}

} // namespace gw
