/*
 * Prints waybills by filling a text template for each record and, on a printer, drawing a few
 * address words in large type. MakeWaybillPrinter chooses class and mode from the settings; the
 * caller still has to supply the table before Execute. Execute loads the template and runs the
 * report, which calls printRecord back for the records it prints. The virtual methods hold what
 * differs between couriers: template name, extra fields and large words. The report object is
 * shared through m_report, which is valid during that run alone.
 */
#include "waybills/krd_prt.h"

#include "waybills/krd_settings.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report2.h"
#include "printing/prt_on.h"

#include <QFontMetricsF>
#include <QPainter>

namespace gw {

namespace {

void add(printing::TemplateFields &pairs, const char *key, const QString &value = {})
{
    pairs.append(printing::templateField(QLatin1String(key), value));
}

const QString kStars = QStringLiteral("★★★");

} // namespace

// Returns the field of the current record with its padding blanks. Callers trim where the blanks
// would show or get in the way; the phone numbers are passed on untrimmed.
QString TKRPrtBase::stored(const char *field) const
{
    return cp949::decode(Table->cursor().paddedText(field));
}

QString TKRPrtBase::typeText(const QString &stored) const
{
    return TrimRight(stored);
}

void TKRPrtBase::addClassFields(printing::TemplateFields &) const {}

// Collected anew for each record, because the values come from the cursor's present position. Keys
// added without a value are given an empty text.
printing::TemplateFields TKRPrtBase::fields() const
{
    gwdb::Cursor &c = Table->cursor();
    printing::TemplateFields pairs;
    add(pairs, ".TNAME", TrimRight(stored("KRD50")));
    add(pairs, ".TTEL1", stored("KRD52"));
    add(pairs, ".TTEL2", stored("KRD51"));
    add(pairs, ".FDATE", fromDate());
    add(pairs, ".TDATE");
    add(pairs, ".TJUS1", TrimRight(stored("KRD54")));
    add(pairs, ".TJUS2", TrimRight(stored("KRD55")));
    add(pairs, ".TINFO");
    add(pairs, ".FNAME", SenderName);
    add(pairs, ".FTEL1", SenderTel1);
    add(pairs, ".FTEL2", SenderTel2);
    add(pairs, ".FJUS1", SenderAddress1);
    add(pairs, ".FJUS2", SenderAddress2);
    add(pairs, ".CTYPE", typeText(stored("KRD33")));
    const qint64 fee = c.integer("KRD35");
    // A fee of zero leaves the space blank instead of printing a 0.
    add(pairs, ".COST1", fee == 0 ? QString() : FormatAmount(QStringLiteral("999,999"), fee));
    add(pairs, ".FINFO");
    add(pairs, ".COUNT");
    add(pairs, ".ITEM");
    if (hasCost0())
        add(pairs, ".COST0");
    add(pairs, ".OP01");
    add(pairs, ".ETC1");
    // The limit for the memo is counted in bytes, not characters. Hangul takes two bytes in CP949,
    // so the room is for about half as many Hangul letters as Latin ones.
    add(pairs, ".ETC2", CutToBytes(cp949::decode(c.memo("KRD36")), 70));
    add(pairs, ".SHOP", QStringLiteral("[ ") + TrimRight(stored("KRD10")) + QStringLiteral(" ]"));
    addClassFields(pairs);
    // Taken from the clock at printing, not from PrintDate, and without the year: 7 March gives
    // "03.07".
    add(pairs, ".XDATE", currentDateTime().toString(QStringLiteral("MM.dd")));
    return pairs;
}

// Returns silently, with nothing printed, when the template of the form cannot be loaded.
void TKRPrtBase::Execute()
{
    if (!printing::LoadPrintTemplate(printing::templatePath(reportName() + QStringLiteral(".txt")),
                                     m_lines, 24))
        return;
    printing::CursorSource source(Table->cursor());
    printing::TxDBReport2 report;
    report.Title = QString();
    report.ReportName = reportName();
    report.Table = &source;
    report.FreeTarget = FreeTarget;
    report.AllRecords = AllRecords;
    report.FontSize = 11;
    report.LPI = 6;
    report.CPI = 12;
    report.Paper = paper();
    report.OnPrintRecord = [this] { printRecord(); };
    // printRecord and drawOnPrinter reach the report through this pointer to a local object. Reset
    // clears it on every way out, an exception included, and being declared after the report it is
    // destroyed first, so the pointer does not outlive its target.
    m_report = &report;
    struct Reset {
        printing::TxDBReport2 *&r;
        ~Reset() { r = nullptr; }
    } reset{m_report};
    report.Run();
}

QPageSize TKRPrtBase::paper() const
{
    // The continuous forms as their list names them (width x height).
    const QString name = reportName();
    // The size for forms not named below. A new form of another size needs its own branch, or its
    // pages will advance by the wrong length on continuous paper.
    QSizeF millimetres(210, 119);
    if (name == QLatin1String("KRPRT#96"))
        millimetres = {250, 151.9};
    else if (name == QLatin1String("KRPRT#98") || name == QLatin1String("KRPRT#99"))
        millimetres = {227, 119};
    else if (name == QLatin1String("KRPRT#9A"))
        millimetres = {150, 119};
    // ExactMatch keeps Qt from replacing the size with a similar standard one.
    return QPageSize(millimetres, QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

// Large words are offered twice, before and after the template lines, and each form draws at one
// of these moments. Modes other than "PRT" get the template text alone.
void TKRPrtBase::printRecord()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const bool printer = prt.Mode == QLatin1String("PRT");
    if (printer)
        drawLarge(true);
    const printing::TemplateFields pairs = fields();
    prt.FontBold = boldTemplateLines();
    // Page line n takes template entry n - 1, so printing starts with the second entry,
    // m_lines[1]; the first is not printed. A template shorter than lastTemplateLine() gives empty
    // lines, since value() returns an empty string past the end.
    for (int n = 2; n <= lastTemplateLine(); ++n)
        prt.PrintAt(n, 1, printing::fillTemplateLine(m_lines.value(n - 1), pairs));
    prt.FontBold = false;
    if (printer)
        drawLarge(false);
}

void TKRPrtBase::drawLarge(bool) {}

// Splits at single blanks: "A B" gives A and B. Two blanks in a row give an empty word between
// them, which still counts, and an empty address gives one empty word, so the forms that ask for
// two words draw nothing.
QStringList TKRPrtBase::addressWords() const
{
    QStringList words = (TrimRight(stored("KRD54")) + QLatin1Char(' ')).split(QLatin1Char(' '));
    words.removeLast();
    return words;
}

// Stops at the shorter of count and the words present; rows must hold at least count entries. Two
// words with rows 3, 5 and 7 use 3 and 5.
void TKRPrtBase::drawWords(const QStringList &words, int count, const QList<int> &rows, int col,
                           int points)
{
    for (int i = 0; i < count && i < words.size(); ++i)
        drawOnPrinter(rows.at(i), col, words.at(i), points);
}

void TKRPrtBase::drawOnPrinter(int row, int col, const QString &text, int points)
{
    if (text.isEmpty())
        return;
    // A DrawLarge function, when set, takes the text instead of the painter.
    if (DrawLarge) {
        DrawLarge(row, col, text, points);
        return;
    }
    printing::TxPrtOn &prt = *m_report->Prt;
    QPainter *p = prt.painter();
    if (!p)
        return;
    const QFont former = p->font();
    QFont big = former;
    big.setBold(true);
    big.setPointSize(points);
    p->setFont(big);
    // drawText places the baseline, while the row gives the top of the line, so the ascent is
    // added to keep large letters from reaching into the rows above. It is measured for the
    // printing device, in the same dots as the position.
    const double ascent = QFontMetricsF(big, p->device()).ascent();
    p->drawText(QPointF(prt.ColToDots(col) + prt.LeftFine, prt.RowToDots(row) + prt.TopFine + ascent),
                text);
    // The painter is shared with the template text, which would otherwise continue in the large
    // font.
    p->setFont(former);
}

// --- TKRPrt90: 현대택배 (mode 1), 트라넷택배 (mode 2) -------------------------

QString TKRPrt90::reportName() const
{
    return Mode == 2 ? QStringLiteral("KRPRT#95") : QStringLiteral("KRPRT#90");
}

QString TKRPrt90::areaCode() const
{
    // Without a table of area codes the result is empty, and drawOnPrinter skips empty text.
    return AreaCodes ? FindAreaCode(*AreaCodes, stored("KRD54")) : QString();
}

void TKRPrt90::drawLarge(bool before)
{
    const QStringList words = addressWords();
    // An address of fewer than two words suppresses the area code too, not just the words.
    if (!before || words.size() < 2)
        return;
    if (Mode == 2) {
        drawWords(words, 2, {10, 12}, 69, 20);
        return;
    }
    drawWords(words, 3, {3, 5, 7}, 69, 20);
    drawOnPrinter(9, 69, areaCode(), 24);
}

// --- TKRPrt91: 대한통운 (mode 1), 대한통운 small (mode 2) ------------------

QString TKRPrt91::reportName() const
{
    return Mode == 2 ? QStringLiteral("KRPRT#9A") : QStringLiteral("KRPRT#91");
}

QString TKRPrt91::typeText(const QString &stored) const
{
    const QString text = stored.trimmed();
    // On the small form, text saying the receiver pays is moved seven columns to the right by
    // leading blanks; other payment types stay at the left.
    if (Mode == 2 && (text.contains(QStringLiteral("착불")) || text.contains(QStringLiteral("구매자"))))
        return QString(7, QLatin1Char(' ')) + text;
    return text;
}

QString TKRPrt91::fromDate() const
{
    // Skips five characters and keeps the next five, so a date written as 2024-03-07 gives
    // "03-07".
    return Mode == 2 ? PrintDate.mid(5, 5) : QString();
}

void TKRPrt91::addClassFields(printing::TemplateFields &pairs) const
{
    add(pairs, ".NOP");
}

void TKRPrt91::drawLarge(bool before)
{
    const QStringList words = addressWords();
    // Unlike the other forms, this one draws in the call after the template lines.
    if (before || words.size() < 2)
        return;
    if (Mode == 2)
        drawWords(words, 2, {17, 18}, 4, 12);
    else
        drawWords(words, 2, {3, 5}, 57, 20);
}

// --- TKRPRT92: 로젠 (1), EMS (2), KGB (3) ------------------------------------

QString TKRPRT92::reportName() const
{
    return Mode == 2 ? QStringLiteral("KRPRT#96") : Mode == 3 ? QStringLiteral("KRPRT#97")
                                                              : QStringLiteral("KRPRT#92");
}

void TKRPRT92::addClassFields(printing::TemplateFields &pairs) const
{
    add(pairs, ".TPOST", stored("KRD53"));
    add(pairs, ".FPOST", SenderPost);
    // The country is filled for EMS alone; the other two modes get an empty field, even if a
    // country is set.
    add(pairs, ".TCTRY", Mode == 2 && ForceCountry ? Country : QString());
}

// --- TKRPRT93: 씨제이택배 -----------------------------------------------------

void TKRPRT93::drawLarge(bool before)
{
    const QStringList words = addressWords();
    if (before && words.size() >= 2)
        drawWords(words, 2, {3, 5}, 66, 20);
}

// --- TKRPrt94: 옐로우캡 (1), 우체국 KPS (2), 아주택배 (3) ---------------------

QString TKRPrt94::reportName() const
{
    return Mode == 2 ? QStringLiteral("KRPRT#98") : Mode == 3 ? QStringLiteral("KRPRT#99")
                                                              : QStringLiteral("KRPRT#94");
}

void TKRPrt94::addClassFields(printing::TemplateFields &pairs) const
{
    // Weight, size and fee marks belong to the postal form; modes 1 and 3 receive the same keys
    // with empty values. FeeKind decides which of the two fee fields gets the stars, so they are
    // not both marked.
    const bool post = Mode == 2;
    add(pairs, ".KG999", post && WeightOn ? Weight : QString());
    add(pairs, ".CM999", post && SizeOn ? Size : QString());
    add(pairs, ".PAY00", post && FeeMarkOn && FeeKind == 0 ? kStars : QString());
    add(pairs, ".PAY01", post && FeeMarkOn && FeeKind == 1 ? kStars : QString());
    add(pairs, ".ONAME");
    add(pairs, ".OTELX");
    // A "999-999" code gives its six digits; any other code (five digits)
    // gives its characters in order.
    const QString code = stored("KRD53");
    // "135-080" becomes "135080". The dash is looked for at the fourth character only.
    const QString digits = code.mid(3, 1) == QLatin1String("-") ? code.left(3) + code.mid(4, 3) : code;
    static const char *const keys[] = {"%1", "%2", "%3", "%4", "%5", "%6"};
    for (int i = 0; i < 6; ++i)
        add(pairs, keys[i], ToFullWidth(digits.mid(i, 1)));
}

// Gives null for a form without a printer, which the caller has to check. The cases follow the
// order of the form list in the settings dialog. A mode has meaning only together with its class:
// 2 is 트라넷 for TKRPrt90 but the small 대한통운 form for TKRPrt91.
std::unique_ptr<TKRPrtBase> MakeWaybillPrinter(const WaybillSettings &s)
{
    std::unique_ptr<TKRPrtBase> p;
    int mode = 1;
    switch (s.labelSel) {
    case 0: p = std::make_unique<TKRPrt90>(); break;
    case 5: p = std::make_unique<TKRPrt90>(); mode = 2; break;
    case 1: p = std::make_unique<TKRPrt91>(); break;
    case 10: p = std::make_unique<TKRPrt91>(); mode = 2; break;
    case 2: p = std::make_unique<TKRPRT92>(); break;
    case 6: p = std::make_unique<TKRPRT92>(); mode = 2; break;
    case 7: p = std::make_unique<TKRPRT92>(); mode = 3; break;
    case 3: p = std::make_unique<TKRPRT93>(); break;
    case 4: p = std::make_unique<TKRPrt94>(); break;
    case 8: p = std::make_unique<TKRPrt94>(); mode = 2; break;
    case 9: p = std::make_unique<TKRPrt94>(); mode = 3; break;
    default: return nullptr;
    }
    p->Mode = mode;
    p->SenderName = s.senderName;
    p->SenderAddress1 = s.senderAddress1;
    p->SenderTel1 = s.senderTel1;
    p->SenderTel2 = s.senderTel2;
    p->SenderPost = s.senderPost;
    // The switches for country, weight and size are derived from the texts: an empty text means
    // the item is off.
    p->ForceCountry = !s.country.isEmpty();
    p->Country = s.country;
    p->WeightOn = !s.weight.isEmpty();
    p->Weight = s.weight;
    p->SizeOn = !s.size.isEmpty();
    p->Size = s.size;
    p->FeeMarkOn = s.feeMarkOn;
    p->FeeKind = s.feeKind;
    return p;
}

} // namespace gw
