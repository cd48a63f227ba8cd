/*
 * Prints the caller numbers of a query result with their call counts, four to a line, from a text
 * template. A row source replays each counted row as that many single calls, and the report driver
 * calls back for start, page head, body and foot as it walks them. The body adds up runs of equal
 * numbers, a finished run goes into a slot, and full slots are printed as one line. The result
 * must be sorted by TEL, or a number would appear more than once. The foot at the end of the data
 * prints the last run and the totals.
 */
#include "callerid/cid_rep1_print.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "printing/db_report.h"
#include "printing/record_source.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"


namespace gw {

// The rows the report driver walks: one per call. A row of a result counted
// per number stands for its N calls, so the driver walks, breaks pages and
// ends exactly as over the calls themselves.
class CallRowSource : public printing::RowSource {
public:
    // Keeps a reference to the result, which must stay unchanged while the source is in use. A
    // negative column index stands for a missing column, and first() needs both indexes set.
    explicit CallRowSource(const gwdb::SqlResult &result)
        : m_result(result), m_tel(result.columnIndex("TEL")), m_calls(result.columnIndex("N"))
    {
        first();
    }

    void first() override
    {
        m_row = 0;
        m_call = 0;
        m_number = 1;
        skipEmptyRows();
    }
    // With rows A (N = 2) and B (N = 1) the walk gives A, A, B and then the end, with record
    // numbers 1, 2 and 3. At the end a further call changes nothing.
    void next() override
    {
        if (eof())
            return;
        ++m_number;
        if (++m_call >= callsOf(m_row)) {
            ++m_row;
            m_call = 0;
            skipEmptyRows();
        }
    }
    bool eof() const override { return m_row >= m_result.rowCount(); }
    qint64 recordNumber() const override { return m_number; }
    // Past the last row, or without a TEL column, the number is empty rather than an access
    // outside the rows.
    QByteArray tel() const
    {
        return eof() || m_tel < 0 ? QByteArray() : m_result.rows.at(m_row).at(m_tel).toByteArray();
    }

private:
    // Without a column N each row is one call, so an uncounted result prints the same way.
    qint64 callsOf(int row) const { return m_calls < 0 ? 1 : m_result.rows.at(row).at(m_calls).toLongLong(); }
    // A row with a count of zero or less has to be passed over here, because next() tests the
    // count only after a call was visited and would let it appear once.
    void skipEmptyRows()
    {
        while (!eof() && callsOf(m_row) <= 0)
            ++m_row;
    }

    const gwdb::SqlResult &m_result;
    int m_tel, m_calls;
    int m_row = 0;
    qint64 m_call = 0;
    qint64 m_number = 1;
};

namespace {

const QString kTemplate = QStringLiteral("CIDPRT#1.txt");

printing::TemplateFields fields(std::initializer_list<std::pair<const char *, QString>> list)
{
    printing::TemplateFields pairs;
    for (const auto &[key, value] : list)
        pairs.append(printing::templateField(QLatin1String(key), value));
    return pairs;
}

} // namespace

QString TCIDPrt1::currentTel() const
{
    return cp949::decode(m_source->tel());
}

// Prints nothing when there is no table or the template cannot be loaded. The source and the
// report are locals that the callbacks reach through m_source and m_report, so both pointers hold
// only during Run() and are cleared after it.
void TCIDPrt1::PrintCallCounts(const QString &title)
{
    m_title = title;
    if (!Table || !printing::LoadPrintTemplate(printing::templatePath(kTemplate), m_lines, 14))
        return;
    CallRowSource source(Table->result());
    printing::TxDBReportSQL report;
    report.Query = &source;
    report.Title = title;
    report.ReportName = QStringLiteral("CIDPRT#1");
    report.FootLines = 8;
    // 103 columns: 15 characters per inch hold them on portrait A4.
    report.CPI = 15;
    report.FreeTarget = FreeTarget;
    report.OnStart = [this] { start(); };
    report.OnHead = [this] { head(); };
    report.OnBody = [this] { body(); };
    report.OnFoot = [this] { foot(); };
    m_report = &report;
    m_source = &source;
    report.Run();
    m_report = nullptr;
    m_source = nullptr;
}

// Holding the first number from the start keeps the first body call from closing a group that has
// no calls.
void TCIDPrt1::start()
{
    m_page = 1;
    m_numbers = 0;
    m_held = m_source->eof() ? QString() : currentTel();
    m_heldCount = 0;
    m_slots.clear();
    m_total = 0;
}

void TCIDPrt1::head()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    // The title is centred to the width of the template's fourth line, the rule, less 4: a rule of
    // 103 columns gives the title 99.
    const int width = int(m_lines.value(3).size()) - 4;
    const printing::TemplateFields pairs =
        fields({{".TITLE", CenterText(m_title, width)},
                {".DATE", currentDateTime().toString(QStringLiteral("yyyy.MM.dd"))},
                {".PG", FormatIntPadded(m_page, 3, QLatin1Char(' '))}});
    for (int i = 0; i < 6; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    ++m_page;
}

// A group ends only when a different number arrives. For A, A, B the third call closes A with 2
// and starts B at 1; B itself stays open until foot() closes it.
void TCIDPrt1::body()
{
    const QString tel = currentTel();
    if (tel != m_held) {
        closeGroup(false);
        m_held = tel;
        m_heldCount = 0;
    }
    ++m_heldCount;
    ++m_total;
}

void TCIDPrt1::foot()
{
    // A page foot before the end of the data prints nothing.
    if (!m_source->eof())
        return;
    // A period without calls lists no entry (no empty "withheld" group).
    if (m_heldCount > 0)
        closeGroup(true);
    printing::TxPrtOn &prt = *m_report->Prt;
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(7));
    prt.PrintAt(prt.CurrentRow + 1, 1,
                printing::fillTemplateLine(
                    m_lines.value(8),
                    fields({{".SEQ ", QStringLiteral("(%1)").arg(m_numbers)},
                            {".SUM", FormatAmount(QStringLiteral("#,###,###"), m_total)}})));
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(9));
}

// Nine numbers print as lines of 4, 4 and 1. The last group always forces a line, and since it is
// appended first, a line never goes out without an entry.
void TCIDPrt1::closeGroup(bool atEnd)
{
    ++m_numbers;
    m_slots.append({m_held, m_heldCount});
    if (m_slots.size() == 4 || atEnd) {
        printLine();
        m_slots.clear();
    }
}

// The sequence column shows the running number of the last entry on the line, so nine numbers give
// 4, 8 and 9. Slots left over on the last line get empty values, which take the place of their
// keys.
void TCIDPrt1::printLine()
{
    printing::TemplateFields pairs = fields({{".SEQ", QString::number(m_numbers)}});
    for (int i = 0; i < 4; ++i) {
        QString number, count;
        if (i < m_slots.size()) {
            const QString tel = TrimRight(m_slots.at(i).first);
            number = tel.isEmpty() ? QStringLiteral("미표시") : TrimRight(FormatPhoneNumber(tel));
            count = FormatAmount(QStringLiteral("###,###"), m_slots.at(i).second);
        }
        pairs.append(printing::templateField(QStringLiteral(".TEL%1").arg(i + 1), number));
        pairs.append(printing::templateField(QStringLiteral(".CNT%1").arg(i + 1), count));
    }
    printing::TxPrtOn &prt = *m_report->Prt;
    prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(6), pairs));
}

QByteArray DefaultCallCountTemplate()
{
    // Each key stands where its value has room: a value overwrites the
    // columns after its key.
    auto line = [](std::initializer_list<std::pair<int, const char *>> items) {
        QString text;
        for (const auto &[column, item] : items) {
            // Columns are counted from 0 in CP949 bytes, where a Korean character takes two. The
            // first caption starts at 2 and takes 4 bytes, so three blanks follow to reach column
            // 9.
            while (cp949::encode(text).size() < column)
                text += QLatin1Char(' ');
            text += QString::fromUtf8(item);
        }
        return text;
    };
    const QString rule = QStringLiteral(" ") + QString(102, QLatin1Char('='));
    const QString thin = QStringLiteral(" ") + QString(102, QLatin1Char('-'));
    // The order is fixed by the printing code: indexes 0 to 5 are the page head, 6 the body line,
    // 7 to 9 the closing lines.
    const QStringList lines = {
        QString(),
        line({{2, ".TITLE"}}),
        line({{2, "출력일자 : .DATE"}, {88, "페이지 : .PG"}}),
        rule,
        line({{2, "순번"}, {9, "전화번호"}, {26, "콜수"}, {33, "전화번호"}, {50, "콜수"}, {57, "전화번호"},
              {74, "콜수"}, {81, "전화번호"}, {98, "콜수"}}),
        thin,
        line({{2, ".SEQ"}, {9, ".TEL1"}, {24, ".CNT1"}, {33, ".TEL2"}, {48, ".CNT2"}, {57, ".TEL3"},
              {72, ".CNT3"}, {81, ".TEL4"}, {96, ".CNT4"}}),
        thin,
        line({{2, "전화번호 수 : .SEQ "}, {40, "전체 콜수 : .SUM"}}),
        rule,
    };
    QByteArray out;
    for (const QString &l : lines)
        out += cp949::encode(l) + "\r\n";
    return out;
}

void RegisterCallCountTemplate()
{
    // The name is the same constant PrintCallCounts loads the template by, so the two cannot drift
    // apart.
    RegisterDefaultTemplate(kTemplate, DefaultCallCountTemplate);
}

} // namespace gw
