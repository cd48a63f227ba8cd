/*
 * Builds the default text of each courier form from one shared layout plus a table of per-form
 * differences. Registration walks that table and hands over a callback per form, which calls the
 * builder with the form's name. The builder looks the name up again, assembles the lines in print
 * order and encodes them as CP949. Line position matters, because the printers place a template
 * line at its own row.
 */
#include "waybills/krd_templates.h"

#include "core/cp949.h"
#include "core/paths.h"
#include "printing/default_templates.h"

#include <QStringList>

namespace gw {

using namespace Qt::StringLiterals;

namespace {

struct Form {
    const char *name;
    const char *title;
    int extra;   // 0 none, 1 the 로젠/EMS/KGB keys, 2 the post-office keys, 3 .NOP
    bool cost0 = true;   // TKRPrt90 has no .COST0
    // Rows left empty before the fee line: the small 대한통운 form prints
    // the large address words at its left edge on rows 17 and 18, where the
    // fee and item lines stand on the other forms.
    int wordRows = 0;
};

const Form kForms[] = {
    {"KRPRT#90", "현대택배 송장(21cm*11.9cm)", 0, false},
    {"KRPRT#91", "대한통운택배 송장(21cm*11.9cm)", 3},
    {"KRPRT#92", "로젠택배 송장(21cm*11.9cm)", 1},
    {"KRPRT#93", "씨제이택배 송장(21cm*11.9cm)", 0},
    {"KRPRT#94", "옐로우캡택배 송장(21cm*11.9cm)", 2},
    {"KRPRT#95", "트라넷택배 송장(21cm*11.9cm)", 0, false},
    {"KRPRT#96", "EMS 송장(25cm*15.19cm)", 1},
    {"KRPRT#97", "KGB택배 송장(21cm*11.9cm)", 1},
    {"KRPRT#98", "우체국택배KPS(22.7cm*11.9cm)", 2},
    {"KRPRT#99", "아주택배(22.7cm*11.9cm)", 2},
    {"KRPRT#9A", "대한통운택배 송장(15cm*11.9cm)", 3, true, 2},
};

// These follow the item block. The %1 to %6 marks stay literal here, since no arg() call is
// applied to them.
QStringList extraLines(int extra)
{
    switch (extra) {
    case 1:
        return {u"  받는분 우편번호 : .TPOST     보내는분 우편번호 : .FPOST"_s,
                u"  국가(COUNTRY)   : .TCTRY"_s, u""_s};
    case 2:
        return {u"  우편번호 : %1%2%3-%4%5%6      중량(kg) : .KG999       크기(cm) : .CM999"_s,
                u"  계약요금 : .PAY00   요금할인 : .PAY01"_s,
                u"  주문자 : .ONAME                 .OTELX"_s};
    case 3:
        return {u"  .NOP"_s, u""_s, u""_s, u""_s};
    default:
        return {u""_s, u""_s, u""_s};
    }
}

} // namespace

QByteArray DefaultWaybillTemplate(const QString &reportName)
{
    for (const Form &f : kForms) {
        if (reportName.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
            continue;
        QStringList lines = {
            QString::fromUtf8(f.title) + u" 연속용지 - 첫 줄은 인쇄되지 않습니다"_s,
            u""_s,
            u"  .SHOP                             .XDATE"_s,
            u""_s,
            u"  받는분 : .TNAME"_s,
            u"  전  화 : .TTEL2            휴대폰 : .TTEL1"_s,
            u"  주  소 : .TJUS1"_s,
            u"           .TJUS2"_s,
            u"  .TINFO"_s,
            u""_s,
            u"  보내는분 : .FNAME"_s,
            u"  전    화 : .FTEL1           .FTEL2"_s,
            u"  주    소 : .FJUS1"_s,
            u"             .FJUS2"_s,
            u"  .FINFO"_s,
            u""_s,
        };
        // The 16 lines above put these blanks on rows 17 and 18 when wordRows is 2.
        for (int i = 0; i < f.wordRows; ++i)
            lines.append(QString());
        lines += QStringList{
            u"  운임 : .CTYPE                  .COST1   "_s + (f.cost0 ? u".COST0"_s : QString()),
            u"  품명 : .ITEM                 수량 : .COUNT   .OP01"_s,
            u"  발송일 : .FDATE      도착일 : .TDATE"_s,
            u"  특이사항 : .ETC2"_s,
            u"  .ETC1"_s,
        };
        lines += extraLines(f.extra);
        while (lines.size() > 25 && lines.last().isEmpty())
            lines.removeLast();
        while (lines.size() < 25)
            lines.append(QString());
        return cp949::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
    }
    return {};
}

void RegisterWaybillTemplates()
{
    for (const Form &f : kForms) {
        const QString name = QLatin1String(f.name);
        // The name is captured by value because the callback may outlive this loop pass.
        RegisterDefaultTemplate(name + QStringLiteral(".txt"), [name] { return DefaultWaybillTemplate(name); });
    }
}

} // namespace gw
