// The columns and the export of the delivery edition's customer list.

#include "customers/gwmain_sms2.h"

#include "core/cp949.h"
#include "core/number_routines.h"

#include <QTableView>

namespace gw {

QList<CursorGridModel::Column> CustomerListForm::edition2Columns() const
{
    QList<CursorGridModel::Column> cols;
    cols.append({"GWM99", QStringLiteral("선택"), [this](const gwdb::Cursor &c) {
                     return cp949::decode(c.paddedText("GWM99")) == SelectionKey ? QStringLiteral("선택") : QString();
                 }});
    cols.append({"GWM80", QStringLiteral("전송제외"), [](const gwdb::Cursor &c) {
                     return c.logical("GWM80") ? QStringLiteral("전송제외") : QString();
                 }});
    const QList<QPair<const char *, const char *>> plain = {
        {"GWM05", "관리번호"}, {"GWM07", "접수일자"}, {"GWM01", "고객성명"}, {"GWM34", "자택전화"},
        {"GWM34B", "자택전화2"}, {"GWM12", "휴대폰"}, {"GWM33", "동호수"}, {"GWM32", "주소"},
        {"GWM70", "출고일자"}};
    for (const auto &[field, caption] : plain)
        cols.append({field, QString::fromUtf8(caption)});
    cols.append({"GWM56", QStringLiteral("누적점수"), [](const gwdb::Cursor &c) {
                     return FormatAmount(QStringLiteral("#,###,###0"), c.integer("GWM56"));
                 }});
    cols.append({"GWM51", QStringLiteral("기념일")});
    return cols;
}

void CustomerListForm::exportEdition2()
{
    static const char *const kColumns[][2] = {
        {"GWM01", "고객성명"}, {"GWM07", "접수일자"}, {"GWM34", "자택전화(1)"}, {"GWM34B", "자택전화(2)"},
        {"GWM12", "휴 대 폰"}, {"GWM33", "동호수"},   {"GWM23", "상세주소"},   {"GWM70", "출고일자"},
        {"GWM56", "누적점수"}, {"GWM51", "기념일"},   {"GWM88", "참고사항"},
    };
    QStringList fields, captions;
    for (const auto &column : kColumns) {
        fields.append(QString::fromLatin1(column[0]));
        captions.append(QString::fromUtf8(column[1]));
    }
    exportScope(fields, captions);
}

} // namespace gw
