/*
 * Prints three ledger lists by filling text templates line by line, and supplies default templates
 * for them. Each Print passes its callbacks to LedgerPrint::run, which loads the template and lets
 * the report driver call them for page heads, records and feet. The callbacks share the loaded
 * lines, the page and sequence counters and running sums, which grow with the printed records and
 * which the totals read. Line numbers given to put are therefore tied to the order of lines in the
 * templates. PrintCashBookPeriod sets the cursor's scope and runs the grouped query before it
 * starts the cash book print.
 */
#include "ledger/gwl_prints.h"

#include "foundation/gwscope01.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"

#include <QApplication>

namespace gw {

namespace {

// Trims both ends, so that comparisons with "Y" and tests for an empty field see the bare value
// and not its padding.
QString decoded(const QByteArray &cp949Text)
{
    return cp949::decode(cp949Text).trimmed();
}

// Keys go through QLatin1String and must be plain Latin-1 literals; the values may hold Korean
// text.
printing::TemplateFields fields(std::initializer_list<std::pair<const char *, QString>> list)
{
    printing::TemplateFields pairs;
    for (const auto &[key, value] : list)
        pairs.append(printing::templateField(QLatin1String(key), value));
    return pairs;
}

// The totals under the amount columns: one digit more than the stored
// amounts (ten digits), so eleven-digit totals of several widest entries
// end where the column's amounts end, a blank before the next.
constexpr const char *kTotal = "99,999,999,999";

// Every line gets its CR LF, the last one too, so an empty entry at the end of a template still
// counts as a line: {"a", ""} becomes "a", CR LF, CR LF.
QByteArray joinLines(const QStringList &lines)
{
    return cp949::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace

QString LedgerSummaryText(const QString &summary, const QString &details)
{
    // The trim comes after joining, so an empty summary with the details "May" gives "- May"
    // without a leading blank. Squeezing comes before the cut, so that runs of blanks do not use
    // up the 30 bytes.
    QString text = summary;
    if (!details.trimmed().isEmpty())
        text += QStringLiteral(" - ") + details;
    return cp949::cutText(SqueezeChar(text.trimmed(), u' '), 30);
}

// --- shared --------------------------------------------------------------------

void LedgerPrint::run(const QString &reportName, int lastIndex, int cpi, const QString &title, gwdb::Cursor &table,
                      const std::function<void()> &start, const std::function<void()> &body,
                      const std::function<void()> &foot)
{
    // The lines must be loaded before the driver starts, because putHead both measures and prints
    // them.
    if (!printing::LoadPrintTemplate(printing::templatePath(reportName + QStringLiteral(".txt")), m_lines,
                                     lastIndex))
        return;
    printing::CursorSource source(table);
    printing::TxDBReport report;
    report.Title = title;
    report.ReportName = reportName;
    report.FootLines = 12;
    report.Landscape = true;
    report.CPI = cpi;
    report.Table = &source;
    report.OnStart = [this, start] {
        m_page = 1;
        m_sequence = 0;
        resetCashSums();
        start();
    };
    report.OnHead = [this, title] { putHead(title); };
    report.OnBody = body;
    report.OnFoot = foot;
    // put, putHead and atEnd reach the two locals through these members, so they work just while
    // Run is under way.
    m_report = &report;
    m_source = &source;
    report.Run();
    // report and source end with this function, so the pointers must not outlive it.
    m_report = nullptr;
    m_source = nullptr;
}

bool LedgerPrint::atEnd() const
{
    // Without a running print m_source is null and the answer is false.
    return m_source && m_source->eof();
}

void LedgerPrint::putHead(const QString &title)
{
    const int width = int(m_lines.value(3).size());
    const printing::TemplateFields pairs =
        fields({{".HEAD", CenterText(title, width)},
                {".DATE", currentDateTime().toString(QStringLiteral("yyyy.MM.dd"))},
                {".PG", QString::asprintf("%3d", m_page)}});
    // The head goes to the fixed rows 1 to 6, whatever the current row is. TGWLPrt1::body relies
    // on this number to tell whether a page has entries yet.
    for (int i = 0; i < 6; ++i)
        m_report->Prt->PrintAt(i + 1, 1, printing::fillTemplateLine(m_lines.value(i), pairs));
    // Raised after printing, so the first page shows the 1 set in OnStart.
    ++m_page;
}

// Prints one template line just below the current row, so the order of the calls is the order on
// paper. An index beyond the loaded lines yields an empty line from value() and no error.
void LedgerPrint::put(int line, const printing::TemplateFields &pairs)
{
    printing::TxPrtOn &prt = *m_report->Prt;
    prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(line), pairs));
}

// width is a picture of the widest value, not a count: the default stands for ten digits, 13
// characters with the commas, and kTotal for eleven digits in 14.
QString LedgerPrint::amount(qint64 value, const char *width)
{
    return FormatAmount(QLatin1String(width), value);
}

// Runs at the start of every print, also for TGWLPrt1, which keeps its own sums and adds nothing
// to these.
void LedgerPrint::resetCashSums()
{
    m_sum26 = m_sum27 = 0;
    m_salesCount = m_purchaseCount = 0;
    m_sales22 = m_sales23 = m_purchase22 = m_purchase23 = 0;
}

// Must run once for each printed record. Every entry goes into the two overall sums; one marked
// "Y" also goes into the tax figures, where kind "2" counts as a sale, "1" as a purchase and other
// kinds as neither. For example, a marked sale with GWLST27 11,000, GWLST22 10,000 and GWLST23
// 1,000 raises m_sum27 by 11,000, m_salesCount by 1, m_sales22 by 10,000 and m_sales23 by 1,000.
void LedgerPrint::addCashSums(const gwdb::Cursor &c)
{
    m_sum26 += c.integer("GWLST26");
    m_sum27 += c.integer("GWLST27");
    if (decoded(c.text("GWLST04")) != QLatin1String("Y"))
        return;
    const QByteArray kind = c.text("GWLST03");
    if (kind == "2") {
        ++m_salesCount;
        m_sales22 += c.integer("GWLST22");
        m_sales23 += c.integer("GWLST23");
    } else if (kind == "1") {
        ++m_purchaseCount;
        m_purchase22 += c.integer("GWLST22");
        m_purchase23 += c.integer("GWLST23");
    }
}

// Prints the sums without clearing them, so it can serve a foot on each page as well as a single
// closing block. The keys .SUM24 and .SUM25 name no fields of their own: they take the GWLST22 and
// GWLST23 sums of the purchases.
void LedgerPrint::putCashTotals()
{
    put(9, fields({{".SUM26", amount(m_sum26, kTotal)}, {".SUM27", amount(m_sum27, kTotal)}}));
    put(10, fields({{".CNT22", QStringLiteral("(%1 건)").arg(m_salesCount)},
                    {".SUM22", amount(m_sales22)},
                    {".SUM23", amount(m_sales23, "999,999,999")}}));
    put(11, fields({{".CNT24", QStringLiteral("(%1 건)").arg(m_purchaseCount)},
                    {".SUM24", amount(m_purchase22)},
                    {".SUM25", amount(m_purchase23, "999,999,999")}}));
}

// --- cash book -----------------------------------------------------------------

void TGWLPrt5::Print(const QString &title)
{
    run(QStringLiteral("GWLPrt#5"), 15, 12, title, *Table, [this] { m_summaryDone = false; }, [this] { body(); },
        [this] {
            // The last page's foot comes after the closing summary.
            if (atEnd() && !std::exchange(m_summaryDone, true))
                closingSummary();
            put(14);
            put(15);
        });
}

void TGWLPrt5::body()
{
    const gwdb::Cursor &c = *Table;
    ++m_sequence;
    const bool taxed = decoded(c.text("GWLST04")) == QLatin1String("Y");
    put(7, fields({{".SEQ", QString::asprintf("%4d", m_sequence)},
                   {".LST02", decoded(c.text("GWLST02"))},
                   {".LST05", LedgerSummaryText(decoded(c.text("GWLST05")), decoded(c.memo("GWLST06")))},
                   {".LST07", decoded(c.text("GWLST07"))},
                   {".LST04", taxed ? QStringLiteral("   Y") : QString()},
                   {".LST30", amount(c.integer("GWLST30"))},
                   {".LST26", amount(c.integer("GWLST26"))},
                   {".LST27", amount(c.integer("GWLST27"))}}));
    addCashSums(c);
}

void TGWLPrt5::closingSummary()
{
    put(8);
    putCashTotals();
    m_report->CheckPageBreak();
    if (!SummaryQuery)
        return;
    // An empty result makes first() return false, and no row is printed.
    for (bool more = SummaryQuery->first(); more; more = SummaryQuery->next()) {
        put(12);
        // The count is padded on the left to ten characters: 7 becomes "( 7 )" with five blanks
        // before it.
        put(13, fields({{".CNT", QStringLiteral("( %1 )").arg(SummaryQuery->integer("CNT")).rightJustified(10)},
                        {".LST05", SummaryQuery->text("GWLST05").trimmed()},
                        {".SUM26", amount(SummaryQuery->integer("SUM26"), kTotal)},
                        {".SUM27", amount(SummaryQuery->integer("SUM27"), kTotal)}}));
        m_report->CheckPageBreak();
    }
}

// --- receipts -------------------------------------------------------------------

void TGWLPrt1::Print(const QString &title)
{
    run(QStringLiteral("GWLPrt#1"), 11, 12, title, *Table, [this] { m_sum05 = m_sum06 = m_sum07 = 0; },
        [this] { body(); }, [this] { foot(); });
}

void TGWLPrt1::body()
{
    const gwdb::Cursor &c = *Table;
    ++m_sequence;
    // The separator goes between entries, never at the top of a page.
    if (m_report->Prt->CurrentRow > 6)
        put(6);
    put(7, fields({{".SEQ", QString::asprintf("%4d", m_sequence)},
                   {".GWLST02", decoded(c.text("GWLST02"))},
                   {".GWLST03", cp949::cutText(SqueezeChar(decoded(c.memo("GWLST03")), u' '), 30)},
                   {".GWLST09", amount(c.integer("GWLST09"), "999,999,999")},
                   {".GWLST10", amount(c.integer("GWLST10"), "999,999,999")},
                   {".GWLST05", amount(c.integer("GWLST05"))},
                   {".GWLST06", amount(c.integer("GWLST06"))},
                   {".GWLST07", amount(c.integer("GWLST07"))},
                   {".GWLST08", amount(c.integer("GWLST08"))}}));
    // The balance in GWLST08 is already a running figure, so it is printed but not added up.
    m_sum05 += c.integer("GWLST05");
    m_sum06 += c.integer("GWLST06");
    m_sum07 += c.integer("GWLST07");
}

void TGWLPrt1::foot()
{
    put(8);
    put(9, fields({{".SUM05", amount(m_sum05, kTotal)},
                   {".SUM06", amount(m_sum06, kTotal)},
                   {".SUM07", amount(m_sum07, kTotal)}}));
    put(10);
    put(11);
}

// --- customer books ---------------------------------------------------------------

void TGWLPrt8::Print(const QString &title)
{
    // At 15 characters per inch the 151 columns of the default template take about 10.1 inches; at
    // the 12 of the other prints they would take 12.6. The start callback is empty because this
    // print keeps no state beyond what run resets. CustomerTable must be set as well as Table.
    run(QStringLiteral("GWLPrt#8"), 13, 15, title, *Table, [] {}, [this] { body(); }, [this] { foot(); });
}

void TGWLPrt8::body()
{
    const gwdb::Cursor &c = *Table;
    ++m_sequence;
    QString name, phone, kind;
    gwdb::Cursor &customers = *CustomerTable;
    // The seek moves CustomerTable for each entry, so its position is not kept for the caller. An
    // entry without a matching customer is still printed, with name, phone and kind left empty.
    if (customers.seek(c.paddedText("GWLST01")) && customers.found()) {
        name = decoded(customers.text("GWM01"));
        kind = decoded(customers.text("GWM04"));
        // The first CID field that is not empty, in the order 12, 27, 34, decides which number is
        // printed. With CID12 empty and CID27 filled it is GWM27, even when that field itself is
        // blank.
        if (!decoded(customers.text("CID12")).isEmpty())
            phone = decoded(customers.text("GWM12"));
        else if (!decoded(customers.text("CID27")).isEmpty())
            phone = decoded(customers.text("GWM27"));
        else if (!decoded(customers.text("CID34")).isEmpty())
            phone = decoded(customers.text("GWM34"));
    }
    const bool taxed = decoded(c.text("GWLST04")) == QLatin1String("Y");
    put(7, fields({{".SEQ", QString::asprintf("%4d", m_sequence)},
                   {".LST02", decoded(c.text("GWLST02"))},
                   {".LST05", LedgerSummaryText(decoded(c.text("GWLST05")), decoded(c.memo("GWLST06")))},
                   {".LST01", cp949::decode(c.paddedText("GWLST01"))},
                   {".LST04", taxed ? QStringLiteral("   Y") : QString()},
                   {".LST26", amount(c.integer("GWLST26"))},
                   {".LST27", amount(c.integer("GWLST27"))},
                   {".GWM01", name},
                   {".GWM12", phone},
                   {".GWM04", kind}}));
    addCashSums(c);
}

// Unlike TGWLPrt5 this foot does not ask atEnd, so the totals stand on every page and not just
// after the last record.
void TGWLPrt8::foot()
{
    put(8);
    putCashTotals();
    put(12);
    put(13);
}

// --- the cash book's period print ---------------------------------------------------

void PrintCashBookPeriod(DataTable &second, const QString &bookKey, const TFormGWScope01 &period)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gwdb::Cursor &cursor = second.cursor();
    // The key keeps its trailing blanks here, because the date bounds follow directly after it in
    // the scope. The order is chosen before the scope, whose bounds are keys of that tag.
    const QByteArray key = cp949::encode(bookKey);
    cursor.clearFilter();
    cursor.setOrder(QByteArrayLiteral("GWLST01"));
    cursor.setScope(key + TFormGWScope01::boundBytes(period.DateFrom),
                    key + TFormGWScope01::boundBytes(period.DateTo));
    QString from = period.DateFrom;
    QString to = period.DateTo;
    // In this mode a day part is added to both ends: "2024.05" becomes "2024.05.01" and
    // "2024.05.99". The dates are compared as text, so ".99" lies after any real day and the
    // length of the month does not matter.
    if (period.ScopeMode == 2) {
        from += QStringLiteral(".01");
        to += QStringLiteral(".99");
    }
    QString book = bookKey;
    while (book.endsWith(u' '))
        book.chop(1);   // text columns come right-trimmed
    SqlQuery query(second.folder());
    // The values are bound by position, so book, from and to must keep the order of the question
    // marks. ORDER BY 5 means the fifth selected column, SUM2627, so a column put in before it
    // would change the sorting. Rows come with the smallest combined amount first.
    RunQuery(query,
             QStringLiteral("SELECT GWLST05, COUNT(*) AS CNT, SUM(GWLST26) AS SUM26, SUM(GWLST27) AS SUM27,"
                            " SUM(GWLST26)+SUM(GWLST27) AS SUM2627 FROM GWLST2"
                            " WHERE GWLST01 = ? AND GWLST02 >= ? AND GWLST02 <= ?"
                            " GROUP BY GWLST05 ORDER BY 5"),
             {book, from, to});
    // Taken back before Print, because the driver asks for the target and the user must be able to
    // answer. Qt stacks override cursors, so each set needs exactly one restore.
    QApplication::restoreOverrideCursor();
    TGWLPrt5 print;
    print.Table = &cursor;
    print.SummaryQuery = &query;
    print.Print(QStringLiteral("거래 내역 현황 ( ") + period.ScopeCaption + QStringLiteral(" )"));
    // The scope is lifted, but the cursor stays on tag GWLST01 without a filter; a caller that
    // needs its earlier selection has to set it again.
    cursor.clearScope();
}

// --- default templates ---------------------------------------------------------------

QByteArray DefaultCashBookPrintTemplate()
{
    const QString rule(112, u'=');
    return joinLines({
        QStringLiteral(".HEAD"),
        QString(),
        QStringLiteral(" 출력일자 : .DATE                                                                          페이지 : .PG"),
        QStringLiteral(" ") + rule,
        QStringLiteral(" 순번 거래일자   적요/상세내역                  거래처                         Tax        지출/매입      수입/매출       현재잔액"),
        QStringLiteral(" ") + rule,
        QString(),
        QStringLiteral(" .SEQ .LST02     .LST05                         .LST07                         .LST04 .LST26         .LST27         .LST30"),
        QStringLiteral(" ") + QString(112, u'-'),
        QStringLiteral("                                                            합        계 :           .SUM26         .SUM27"),
        QStringLiteral(" 세금계산서 매출 .CNT22      공급가액 .SUM22          부가세 .SUM23"),
        QStringLiteral(" 세금계산서 매입 .CNT24      공급가액 .SUM24          부가세 .SUM25"),
        QString(),
        QStringLiteral(" .CNT       .LST05                                                                   .SUM26         .SUM27"),
        QStringLiteral(" ") + rule,
        QString(),
    });
}

QByteArray DefaultReceiptsPrintTemplate()
{
    // The amounts ("9,999,999,999", 13 wide) stand 15 columns apart, so
    // their eleven-digit totals (14 wide, one column further left) keep a
    // blank between them; the unit price and quantity (nine digits, 11
    // wide) 12 apart.
    const QString rule(129, u'=');
    return joinLines({
        QStringLiteral(".HEAD"),
        QString(),
        QStringLiteral(" 출력일자 : .DATE                                                                                    페이지 : .PG"),
        QStringLiteral(" ") + rule,
        QStringLiteral(" 순번 처리일자   거래내용                              단가        수량          금액           입금           외상       미수잔액"),
        QStringLiteral(" ") + rule,
        QStringLiteral(" ") + QString(129, u'-'),
        QStringLiteral(" .SEQ .GWLST02   .GWLST03                       .GWLST09    .GWLST10    .GWLST05       .GWLST06       .GWLST07       .GWLST08"),
        QStringLiteral(" ") + rule,
        QStringLiteral("                                   합        계 :                      .SUM05         .SUM06         .SUM07"),
        QString(),
        QString(),
    });
}

QByteArray DefaultCustomerBooksPrintTemplate()
{
    const QString rule(150, u'=');
    return joinLines({
        QStringLiteral(".HEAD"),
        QString(),
        QStringLiteral(" 출력일자 : .DATE                                                                                                                  페이지 : .PG"),
        QStringLiteral(" ") + rule,
        QStringLiteral(" 순번 거래일자   적요/상세내역                  고객번호   Tax        지출/매입      수입/매출 고객명     전화번호       분류"),
        QStringLiteral(" ") + rule,
        QString(),
        QStringLiteral(" .SEQ .LST02     .LST05                         .LST01     .LST04 .LST26         .LST27        .GWM01     .GWM12         .GWM04"),
        QStringLiteral(" ") + QString(150, u'-'),
        QStringLiteral("                                              합        계 :     .SUM26         .SUM27"),
        QStringLiteral(" 세금계산서 매출 .CNT22      공급가액 .SUM22          부가세 .SUM23"),
        QStringLiteral(" 세금계산서 매입 .CNT24      공급가액 .SUM24          부가세 .SUM25"),
        QStringLiteral(" ") + rule,
        QString(),
    });
}

void RegisterLedgerPrintTemplates()
{
    // Each name must be the report name given to run plus ".txt", since run builds the template
    // path that way.
    RegisterDefaultTemplate(QStringLiteral("GWLPrt#1.txt"), DefaultReceiptsPrintTemplate);
    RegisterDefaultTemplate(QStringLiteral("GWLPrt#5.txt"), DefaultCashBookPrintTemplate);
    RegisterDefaultTemplate(QStringLiteral("GWLPrt#8.txt"), DefaultCustomerBooksPrintTemplate);
}

} // namespace gw
