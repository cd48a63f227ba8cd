/*
 * Prints one quotation or delivery note by filling the placeholders of a text template. Execute()
 * loads the template and runs a TxDBReport, which calls back into head(), body() and foot(). These
 * share the template lines by fixed position: 1 to 17 are the page head, 18 and 19 an item, 20 to
 * 24 the foot. The totals are cleared at the start of the run, summed in body() and printed in
 * foot(). DefaultQuoteTemplate() supplies templates with this same layout, so a change of line
 * numbers must be made on both sides.
 */
#include "quotations/gwg_prt1.h"

#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/user_rights.h"
#include "data/table_framework.h"
#include "printing/cursor_source.h"
#include "printing/db_report.h"
#include "printing/default_templates.h"
#include "printing/prt_on.h"

#include <QStringList>

namespace gw {

using namespace Qt::StringLiterals;

// The file is read again on each call, so a print picks up settings saved just before it. Most
// defaults are sample wording that would be printed as it stands if the entry is absent; only the
// delivery text defaults to empty.
QuotePrintValues ReadQuotePrintValues()
{
    const IniFile ini(SharedUserIniPath());
    auto set = [&](const char *key, const QString &def) { return ini.readString(u"SET"_s, QLatin1String(key), def); };
    auto gwg = [&](const char *key, const QString &def) { return ini.readString(u"GWG"_s, QLatin1String(key), def); };
    QuotePrintValues v;
    v.supplierName = set("USERNAME", u"상호를 적으세요."_s);
    v.supplierAddress1 = set("USERADDR1", u"우편번호 주소를 적으세요."_s);
    v.supplierAddress2 = set("USERADDR2", u"상세주소를 적으세요."_s);
    v.supplierTel = set("USERTELE", u"연락 전화번호"_s);
    v.supplierFax = set("USERFAX", u"발신 팩스번호"_s);
    v.supplierContact = set("USERFNAME", u"견적 담당자"_s);
    v.vat = gwg("USERGWGVAT", u"부가세별도"_s);
    v.delivery = gwg("USERGWG90", QString());
    v.payTerms = gwg("USERGWG91", u"현금 결재"_s);
    v.validity = gwg("USERGWG92", u"작성일로부터 7일 이내 "_s);
    v.printForm = ini.readInteger(u"GWG"_s, u"PRTFORM"_s, 0);
    return v;
}

qint64 AmountWithVat(qint64 amount)
{
    // Working in tenths of a won avoids floating point: 105 gives 1155, and (1155 + 5) / 10 is
    // 116, while 104 gives 1144 and then 114. Division truncates toward zero, so a negative amount
    // is negated first and uses 4 to keep halves going upward: -105 gives -115.
    const qint64 tenths = amount * 11;
    return tenths >= 0 ? (tenths + 5) / 10 : -((-tenths + 4) / 10);
}

printing::TemplateFields TGWGPrt1::headFields() const
{
    // The cursor must already stand on the quotation to print; nothing here seeks it.
    const gwdb::Cursor &h = QuoteTable->cursor();
    printing::TemplateFields pairs;
    auto add = [&](const char *key, const QString &value) {
        pairs.append(printing::templateField(QLatin1String(key), value));
    };
    add(".GWG90", Values.delivery);
    add(".GWG91", Values.payTerms);
    add(".GWG92", Values.validity);
    add(".FCORP", Values.supplierName);
    add(".FJUS1", Values.supplierAddress1);
    add(".FJUS2", Values.supplierAddress2);
    add(".FTEL1", Values.supplierTel);
    add(".FFAX1", Values.supplierFax);
    add(".FNAME", Values.supplierContact);
    add(".GWG02", cp949::decode(h.paddedText("GWG02")));
    add(".GWG04", cp949::decode(h.paddedText("GWG04")).trimmed());
    add(".GWG05", cp949::decode(h.paddedText("GWG05")).trimmed());
    add(".GWG77", cp949::decode(h.memo("GWG77")));
    add(".GWG88", cp949::decode(h.memo("GWG88")));
    // The sum including VAT comes first and the stored amount follows in brackets, so 100000 is
    // shown as 110000 with 100000 behind it. The bracket's wording is fixed here and does not come
    // from Values.vat.
    const qint64 amount = h.integer("GWG10");
    add(".GWG10", FormatAmount(u"#,###0"_s, AmountWithVat(amount)).trimmed() + u" 원 ("_s
                      + FormatAmount(u"#,###0"_s, amount).trimmed() + u"원 "_s + u"부가세별도"_s + u")"_s);
    return pairs;
}

void TGWGPrt1::Execute(const QString &title)
{
    const QString name = Values.printForm == 1 ? u"GWGPRT#2"_s : u"GWGPRT#1"_s;
    if (!printing::LoadPrintTemplate(printing::templatePath(name + u".txt"_s), m_lines, 24))
        return;
    printing::CursorSource source(LineTable->cursor());
    printing::TxDBReport report;
    report.Title = title;
    report.ReportName = name;
    report.FootLines = 8;
    report.Table = &source;
    report.FreeTarget = FreeTarget;
    report.FontSize = 10;
    // 99 columns: 15 characters per inch hold them on portrait A4.
    report.CPI = 15;
    // Clearing at the start of the run keeps a second Execute() on the same object from adding to
    // the earlier totals.
    report.OnStart = [this] { TotalQuantity = 0; TotalAmount = 0; };
    report.OnHead = [this] { head(); };
    report.OnBody = [this] { body(); };
    report.OnFoot = [this] { foot(); };
    m_report = &report;
    // m_report points at a local object that the callbacks need during Run(). This guard sets it
    // back to null on every way out, including an exception, so the pointer never outlives the
    // report.
    struct Reset {
        printing::TxDBReport *&r;
        ~Reset() { r = nullptr; }
    } reset{m_report};
    report.Run();
}

void TGWGPrt1::head()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const printing::TemplateFields pairs = headFields();
    // Template line n goes to page row n. value() yields an empty line when the index is past the
    // end of the template.
    for (int n = 1; n <= 17; ++n)
        prt.PrintAt(n, 1, printing::fillTemplateLine(m_lines.value(n - 1), pairs));
}

void TGWGPrt1::body()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    const gwdb::Cursor &c = LineTable->cursor();
    const qint64 quantity = c.integer("LST_B");
    const qint64 amount = c.integer("LST_E");
    TotalQuantity += quantity;
    TotalAmount += amount;
    // A line whose amount is not above zero prints its item and size texts but leaves price,
    // quantity and amount blank.
    const bool shown = amount > 0;
    const printing::TemplateFields pairs = {
        printing::templateField(u".LST_A"_s, cp949::decode(c.paddedText("LST_A"))),
        printing::templateField(u".LST_C"_s, cp949::decode(c.memo("LST_C"))),
        printing::templateField(u".LST_D"_s, shown ? FormatAmount(u"9,999,999,999"_s, c.integer("LST_D")) : QString()),
        printing::templateField(u".LST_B"_s, shown ? FormatAmount(u"999,999,999"_s, quantity) : QString()),
        printing::templateField(u".LST_E"_s, shown ? FormatAmount(u"99,999,999,999"_s, amount) : QString()),
    };
    prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(17));
    prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(18), pairs));
}

void TGWGPrt1::foot()
{
    printing::TxPrtOn &prt = *m_report->Prt;
    // Pads the item table with empty rows, a separator and a blank line per pass, so the foot sits
    // near the bottom of the page. With LastLine at 60 the loop runs while CurrentRow is at most
    // 43 and stops at 44 or 45; a page already filled beyond that gets no padding.
    while (prt.CurrentRow <= prt.LastLine - 17) {
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(17));
        prt.PrintAt(prt.CurrentRow + 1, 1, m_lines.value(15));
    }
    const printing::TemplateFields pairs = {
        printing::templateField(u".TOT_B"_s, FormatAmount(u"999,999,999"_s, TotalQuantity)),
        printing::templateField(u".TOT_E"_s, FormatAmount(u"99,999,999,999"_s, TotalAmount)),
    };
    for (int n = 20; n <= 24; ++n)
        prt.PrintAt(prt.CurrentRow + 1, 1, printing::fillTemplateLine(m_lines.value(n - 1), pairs));
}

// Form 1 is the delivery note and any other value the quotation; the two differ only in title and
// closing sentence.
QByteArray DefaultQuoteTemplate(int form)
{
    const QString title = form == 1 ? u"                              납    품    서"_s
                                    : u"                              견    적    서"_s;
    const QString closing = form == 1 ? u"위와 같이 납품합니다."_s : u"위와 같이 견적합니다."_s;
    // The position in this list is the template line number that head(), body() and foot() rely
    // on, so inserting or removing a line shifts every later part. The 25th, empty line is not
    // printed.
    const QStringList lines = {
        title,
        u""_s,
        u"  일    자 : .GWG02                       공급자 상호 : .FCORP"_s,
        u"  수    신 : .GWG04             귀하      주      소 : .FJUS1"_s,
        u"  담 당 자 : .GWG05                                    .FJUS2"_s,
        u"  제    목 : .GWG77                       전화번호 : .FTEL1"_s,
        u"                                          팩스번호 : .FFAX1"_s,
        u"                                          담 당 자 : .FNAME"_s,
        u""_s,
        u"  합계금액 : .GWG10"_s,
        u"  제품배송 : .GWG90"_s,
        u"  결재조건 : .GWG91"_s,
        u"  유효기간 : .GWG92"_s,
        u"  참고사항 : .GWG88"_s,
        u" "_s + QString(96, u'='),
        u" |                              |                    |               |            |               |"_s,
        u" |  품          명              |  규      격        |        단  가 |      수 량 |        금  액 |"_s,
        u" |------------------------------+--------------------+---------------+------------+---------------|"_s,
        u" | .LST_A                       | .LST_C             | .LST_D        |.LST_B      | .LST_E        |"_s,
        u" "_s + QString(96, u'='),
        u" |  합          계              |                    |               |.TOT_B      | .TOT_E        |"_s,
        u" "_s + QString(96, u'='),
        u""_s,
        u"                                                                    "_s + closing,
        u""_s,
    };
    return cp949::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

void RegisterQuoteTemplates()
{
    // Form 0 becomes GWGPRT#1.txt and form 1 GWGPRT#2.txt, the names Execute() derives from
    // printForm. The lambda captures form by value, so each registration keeps its own number
    // after the loop moves on.
    for (int form = 0; form < 2; ++form)
        RegisterDefaultTemplate(QStringLiteral("GWGPRT#%1.txt").arg(form + 1),
                                [form] { return DefaultQuoteTemplate(form); });
}

} // namespace gw
