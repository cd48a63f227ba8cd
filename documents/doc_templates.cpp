/*
 * Builds the text of three print templates and registers the functions that build them under their
 * file names. The two A4 forms are put together from string lists: a copy function joins its
 * heading, the shared party blocks and numbered item rows, then pads to a fixed length, and the
 * public function sets two such copies one after the other. joinLines turns the list into CP949
 * bytes. Line positions and blanks are the layout itself, so an added line or a changed blank
 * shifts what follows it.
 */
#include "documents/doc_templates.h"

#include "core/cp949.h"
#include "printing/default_templates.h"

#include <QStringList>

namespace gw {

using namespace Qt::StringLiterals;

namespace {

// Pads with empty lines up to count but never cuts, so a list that is already longer comes out
// longer. Every line ends in CR LF, the last one included. The list is taken by value because the
// padding changes it.
QByteArray joinLines(QStringList lines, int count)
{
    while (lines.size() < count)
        lines.append(QString());
    QByteArray out;
    for (const QString &line : lines)
        out += cp949::encode(line) + "\r\n";
    return out;
}

// The supplier and buyer blocks both plain A4 documents share.
QStringList partyBlocks()
{
    return {
        u" [공급자]"_s,
        u"   등록번호 : .X12"_s,
        u"   상    호 : .X03                        대 표 자 : .X04"_s,
        u"   주    소 : .X05"_s,
        u"              .X06"_s,
        u"   업    태 : .X07               종    목 : .X09"_s,
        u"              .X08                          .X10"_s,
        u" [공급받는자]"_s,
        u"   등록번호 : .D12"_s,
        u"   상    호 : .D03                        대 표 자 : .D04"_s,
        u"   주    소 : .D05"_s,
        u"              .D06"_s,
        u"   업    태 : .D07               종    목 : .D09"_s,
        u"              .D08                          .D10"_s,
    };
}

QStringList taxInvoiceCopy(const QString &copyName)
{
    // The fixed text makes 32 lines: 4 here, 14 from partyBlocks, 6 down to the item heading, 4
    // items and 4 closing lines.
    QStringList l = {
        QString(),
        u"                           세 금 계 산 서  ("_s + copyName + u")"_s,
        u"                                                              일련번호 : .L02"_s,
        u" =============================================================================================="_s,
    };
    l += partyBlocks();
    l += {
        u" ----------------------------------------------------------------------------------------------"_s,
        u"   작성일자 : .YY 년 .MM월 .DD일      공란수 : .SPC"_s,
        u"   공급가액 : |.AA|.A9|.A8|.A7|.A6|.A5|.A4|.A3|.A2|.A1|"_s,
        u"   세    액 : |.B9|.B8|.B7|.B6|.B5|.B4|.B3|.B2|.B1|"_s,
        u" ----------------------------------------------------------------------------------------------"_s,
        u" 월  일  품목                 규격           수량       단가         공급가액           세액"_s,
    };
    for (const QString &n : {u"1"_s, u"2"_s, u"3"_s, u"4"_s}) {
        // The row's marks end in a letter counted from its digit: n "3" gives 'A' + 3 - 1 = 'C',
        // so the third row holds .M3, .D3, .L13C and so on.
        const QString x = QString(QChar(u'A' + n.toInt() - 1));
        l += u" .M"_s + n + u" .D"_s + n + u" .L13"_s + x + u"                .L14"_s + x + u"        .L16"_s + x +
             u"     .L15"_s + x + u"      .L17"_s + x + u"          .L19"_s + x;
    }
    l += {
        u" ----------------------------------------------------------------------------------------------"_s,
        u"   합계금액 : .TOT           원    이 금액을 .RES 함"_s,
        u"   .BOT"_s,
        u" =============================================================================================="_s,
    };
    // 19 empty lines follow the 32 printed ones. The second copy starts right after them, so this
    // length decides where it lands on the page.
    while (l.size() < 51)
        l.append(QString());
    return l;
}

QStringList statementCopy(const QString &copyName)
{
    // Same build as taxInvoiceCopy, with 4 + 14 + 3 + 15 + 4 = 40 lines before the padding.
    QStringList l = {
        QString(),
        u"                           거 래 명 세 표  ("_s + copyName + u")"_s,
        u"   거래일자 : .YY 년 .MM월 .DD일                              문서번호 : .L02"_s,
        u" =============================================================================================="_s,
    };
    l += partyBlocks();
    l += {
        u" ----------------------------------------------------------------------------------------------"_s,
        u" 품목 / 규격                                   수량       단가         공급가액           세액"_s,
    };
    // Fifteen rows, lettered A (i = 0) to O (i = 14). Changing the number of rows uses up or frees
    // padding below, and the copy keeps its length as long as the total stays within 54.
    for (int i = 0; i < 15; ++i) {
        const QString x = QString(QChar(u'A' + i));
        l += u" .L13"_s + x + u"                                     .L16"_s + x + u"     .L15"_s + x +
             u"      .L17"_s + x + u"          .L19"_s + x;
    }
    l += {
        u" ----------------------------------------------------------------------------------------------"_s,
        u"   공급가액 : .PRI            세액 : .TAX            합계 : .TOT            (.RES)"_s,
        u"   .BOT"_s,
        u" =============================================================================================="_s,
    };
    while (l.size() < 54)
        l.append(QString());
    return l;
}

} // namespace

QByteArray DefaultIssueHistoryTemplate()
{
    // These are exactly 13 lines, so joinLines adds none; a line added here would make the
    // template longer than the count passed below.
    const QStringList lines = {
        u".TITLE"_s,
        u""_s,
        u" 출력일자 : .DATE                                                                                          Page : .PG"_s,
        u" ================================================================================================================================"_s,
        u" 등록번호      상호                       문서번호   발행일자     공급가액        부가세액        합계금액       품목                 규격"_s,
        u" --------------------------------------------------------------------------------------------------------------------------------"_s,
        u" .GWD12        .GWD03                     .LST02     .LST10       .LST17          .LST19          .LST99         .LST13               .LST14"_s,
        u"                                              소계 (.CNT건)       .SUM17          .SUM19          .SUM99"_s,
        u""_s,
        u" ================================================================================================================================"_s,
        u"                                              총계 (.SEQ건)       .TOT17          .TOT19          .TOT99"_s,
        u" ================================================================================================================================"_s,
        u"                                              누계 (.SEQ건)"_s,
    };
    return joinLines(lines, 13);
}

QByteArray DefaultTaxInvoiceTemplate()
{
    // Two copies of 51 lines make the 102. The mid() call takes the whole second copy, as it is
    // just 51 lines long.
    return joinLines(taxInvoiceCopy(u"공급자 보관용"_s) + taxInvoiceCopy(u"공급받는자 보관용"_s).mid(0, 51), 102);
}

QByteArray DefaultStatementTemplate()
{
    // The copies have 54 lines each, so mid(0, 55) cuts nothing and the pair gives 108. joinLines
    // adds one empty line at the end to reach 109.
    return joinLines(statementCopy(u"공급자 보관용"_s) + statementCopy(u"공급받는자 보관용"_s).mid(0, 55), 109);
}

void RegisterDocumentTemplates()
{
    // The builders are handed over as functions, not called here, so registering them builds no
    // text yet.
    RegisterDefaultTemplate(QStringLiteral("GWDPRT#1.txt"), DefaultIssueHistoryTemplate);
    RegisterDefaultTemplate(QStringLiteral("GWDPRT#4.txt"), DefaultTaxInvoiceTemplate);
    RegisterDefaultTemplate(QStringLiteral("GWDPRT#5.txt"), DefaultStatementTemplate);
}

} // namespace gw
