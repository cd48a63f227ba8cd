/*
 * Prints a month of attendance, one staff member to a block of three lines, through a report
 * driver with head, body and foot callbacks. Print loads the template and keeps the local report
 * and cursor source in members while the driver runs. body adds to the late and absent totals as
 * it prints, and foot shows what has been added up so far, so the totals depend on the driver
 * calling body before the foot of the same page. The default template is built here too, and its
 * line order is what the callbacks index by.
 */
#include "staff/gwn_prt3.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/prt_on.h"

#include <QStringList>

namespace gw {

namespace {

// Pads to two digits, 5 becoming "05", to match both the template markers such as .W05 and the
// table's day fields such as D05.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString sum(qint64 v)
{
    return FormatAmount(QStringLiteral("9,999"), v);
}

} // namespace

// Gives a value to all 31 weekday markers. Days past DaysInMonth get an empty one, so their
// markers are still replaced in a short month.
printing::TemplateFields TGWNPrt3::weekdayFields() const
{
    static const QString letters = QStringLiteral("일월화수목금토");
    printing::TemplateFields pairs;
    for (int d = 1; d <= 31; ++d) {
        // Both numbers count from 1, hence the two subtractions. With FirstWeekday 4 (Wednesday),
        // day 1 gives index 3, the letter for Wednesday, and day 5 gives (3 + 4) % 7 = 0, the
        // letter for Sunday.
        const QString letter = d <= DaysInMonth ? letters.mid((FirstWeekday - 1 + d - 1) % 7, 1) : QString();
        pairs.append(printing::templateField(QStringLiteral(".W") + two(d), letter));
    }
    return pairs;
}

void TGWNPrt3::Print(const QString &title)
{
    m_title = title;
    if (!printing::LoadPrintTemplate(printing::templatePath(QStringLiteral("GWNPRT#3.txt")), m_lines, 15))
        return;
    printing::CursorSource source(Table->cursor());
    printing::TxDBReport report;
    report.Title = title;
    report.ReportName = QStringLiteral("GWNPRT#3");
    report.FootLines = 12;
    report.Landscape = true;
    // Up to 226 columns (31 days): landscape A4 holds them at 21 characters
    // per inch.
    report.CPI = 21;
    report.Table = &source;
    report.FreeTarget = FreeTarget;
    // The totals are cleared here and nowhere else, so they run on across pages and start from
    // zero again if the driver starts the report again.
    report.OnStart = [this] {
        m_late = m_absent = 0;
        m_page = 1;
        m_row = 0;
    };
    report.OnHead = [this] { head(); };
    report.OnBody = [this] { body(); };
    report.OnFoot = [this] { foot(); };
    m_report = &report;
    // foot asks the source whether the records have run out. Like m_report, this points at a local
    // and is cleared once the run ends.
    m_source = &source;
    report.Run();
    m_report = nullptr;
    m_source = nullptr;
}

void TGWNPrt3::head()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    printing::TemplateFields pairs = weekdayFields();
    const int width = int(m_lines.value(3).size());
    pairs.append(printing::templateField(QStringLiteral(".TITLE"), CenterText(m_title, width)));
    pairs.append(printing::templateField(QStringLiteral(".DATE"),
                                         currentDateTime().toString(QStringLiteral("yyyy.MM.dd"))));
    pairs.append(printing::templateField(QStringLiteral(".PG"), QString::asprintf("%3d", m_page)));
    for (int i = 0; i < 7; ++i)
        prt.PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    ++m_page;
    m_firstOnPage = true;
}

void TGWNPrt3::body()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const gwdb::Cursor &c = Table->cursor();
    ++m_row;
    // Added before anything is printed, so a foot that follows this row already includes it.
    m_late += c.integer("GWMON03");
    m_absent += c.integer("GWMON04");
    // The separator is skipped for the first row under a page head.
    if (!m_firstOnPage)
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(7));
    printing::TemplateFields codes;
    printing::TemplateFields times;
    // For day 5 the fields D05, D05S and D05E fill the markers .D05, .S05 and .E05. The loop runs
    // to 31 whatever the month, so later days show what their fields hold.
    for (int d = 1; d <= 31; ++d) {
        const QByteArray day = "D" + two(d).toLatin1();
        codes.append(printing::templateField(QStringLiteral(".D") + two(d), cp949::decode(c.paddedText(day.constData()))));
        times.append(printing::templateField(QStringLiteral(".S") + two(d),
                                             cp949::decode(c.paddedText((day + "S").constData()))));
        times.append(printing::templateField(QStringLiteral(".E") + two(d),
                                             cp949::decode(c.paddedText((day + "E").constData()))));
    }
    codes.append(printing::templateField(QStringLiteral(".SEQ"), QString::asprintf("%4d", m_row)));
    codes.append(printing::templateField(QStringLiteral(".M01"), cp949::decode(c.paddedText("GWMON01"))));
    codes.append(printing::templateField(QStringLiteral(".M02"), cp949::decode(c.paddedText("GWMON02"))));
    codes.append(printing::templateField(QStringLiteral(".M03"),
                                         FormatByMask(QString::number(c.integer("GWMON03")), QStringLiteral("9,999"))));
    codes.append(printing::templateField(QStringLiteral(".M04"),
                                         FormatByMask(QString::number(c.integer("GWMON04")), QStringLiteral("9,999"))));
    prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(8), codes));
    prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(9), times));
    prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(10), times));
    m_firstOnPage = false;
}

void TGWNPrt3::foot()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const printing::TemplateFields totals = {printing::templateField(QStringLiteral(".SUM03"), sum(m_late)),
                                             printing::templateField(QStringLiteral(".SUM04"), sum(m_absent))};
    if (m_source->eof())
        for (int i : {11, 12})
            prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(i), totals));
    for (int i : {13, 14})
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(i), totals));
}

QByteArray DefaultAttendanceTemplate()
{
    // A day takes six bytes in every line: a time "HH:MM" and a blank.
    QString wd, dd, s, e;
    // A marker such as .W01 is four bytes and two blanks follow it, so a day keeps its column from
    // line to line and 31 days take 186 bytes.
    for (int i = 1; i <= 31; ++i) {
        wd += QStringLiteral(".W%1  ").arg(two(i));
        dd += QStringLiteral(".D%1  ").arg(two(i));
        s += QStringLiteral(".S%1  ").arg(two(i));
        e += QStringLiteral(".E%1  ").arg(two(i));
    }
    // The callbacks address these lines by index: 0 to 6 head, 7 separator, 8 to 10 the staff row,
    // 11 and 12 the closing lines, 13 and 14 the page foot. Adding or removing a line shifts every
    // later one, and the count of 15 given in Print must follow.
    const QStringList lines = {
        QStringLiteral("  .TITLE"),
        QString(),
        QStringLiteral("  출력일자 : .DATE                                                  페이지 : .PG"),
        QStringLiteral(" ======================================================================================================================================================================="),
        QStringLiteral(" 순번 관리번호   성명         지각  결근 ") + wd,
        QStringLiteral("                                       (출근시간 / 퇴근시간)"),
        QStringLiteral(" ======================================================================================================================================================================="),
        QStringLiteral(" -----------------------------------------------------------------------------------------------------------------------------------------------------------------------"),
        QStringLiteral(" .SEQ .M01       .M02         .M03  .M04  ") + dd,
        QStringLiteral("                                   출근  ") + s,
        QStringLiteral("                                   퇴근  ") + e,
        QStringLiteral(" ======================================================================================================================================================================="),
        QStringLiteral("  월   합계      지각 : .SUM03   결근 : .SUM04"),
        QStringLiteral(" -----------------------------------------------------------------------------------------------------------------------------------------------------------------------"),
        QStringLiteral("  누계  지각 : .SUM03   결근 : .SUM04"),
    };
    // The final line break ends the last line like the others.
    return cp949::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace gw
