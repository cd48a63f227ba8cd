/*
 * Feeds a customer list form with what is particular to this screen, while the list itself is run
 * by CustomerListForm. The constructor hands over the form name, title and settings file, then
 * adds the buttons. The overrides supply the grid columns, create the search, sort and scope
 * dialogs, and name the export fields. The sort and scope dialogs are only prepared here and
 * returned to the caller, whereas the quick search runs its own dialog and returns a record
 * number.
 */
#include "customers/gwmain_sms2.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "customers/gwmain_all_scope2.h"
#include "customers/gwmain_all_sort2.h"
#include "customers/gwmain_seek2.h"

namespace gw {

TFormGWMainSMS2::TFormGWMainSMS2(QWidget *parent)
    : CustomerListForm(QStringLiteral("FormGWMainSMS2"), QStringLiteral("전체고객 문자메세지(SMS)"),
                       QStringLiteral("GWMAIN2.INI"), parent)
{
    addSmsButtons();
    addGroupButtons(QStringLiteral("고객현황"), QStringLiteral("엑셀저장"), false);
}

QList<CursorGridModel::Column> TFormGWMainSMS2::gridColumns() const
{
    QList<CursorGridModel::Column> cols;
    cols.append(selectionColumn(QStringLiteral("선택")));
    // A logical field: the cell shows the word when it is true and stays blank otherwise.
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

void TFormGWMainSMS2::afterOpen()
{
    // The base step comes first, so the widths set below are the last ones applied.
    CustomerListForm::afterOpen();
    setColumnChars("GWM33", 28);
    setColumnChars("GWM32", 20);
}

quint32 TFormGWMainSMS2::quickSearch()
{
    TFormGWMainSeek2 seek(this);
    // Zero stands for no record, which is also the answer when the dialog is cancelled.
    return prompts().execDialog(&seek) == QDialog::Accepted ? seek.FoundRecNo : 0;
}

std::unique_ptr<SortDialog> TFormGWMainSMS2::makeSortDialog()
{
    auto sort = std::make_unique<TFormGWMainAllSort2>(this);
    // Set before the dialog is handed back, as the caller gets it ready to run.
    sort->TargetTable = model();
    return sort;
}

// After a sort or a scope the columns and the heading stay as they are.
void TFormGWMainSMS2::afterSort()
{
    paintOrderColumn();
}

std::unique_ptr<ScopeDialog> TFormGWMainSMS2::makeScopeDialog()
{
    return preparedScope(std::make_unique<TFormGWMainAllScope2>(this));
}

void TFormGWMainSMS2::afterScope(const ScopeDialog &)
{
    paintOrderColumn();
}

void TFormGWMainSMS2::exportColumns(QStringList &fields, QStringList &captions) const
{
    // This list is separate from gridColumns(), so a column added there does not reach the export
    // by itself. GWM23 and GWM88 are exported without being in the grid, while GWM80, GWM05 and
    // GWM32 are in the grid only.
    static const char *const kColumns[][2] = {
        {"GWM01", "고객성명"}, {"GWM07", "접수일자"}, {"GWM34", "자택전화(1)"}, {"GWM34B", "자택전화(2)"},
        {"GWM12", "휴 대 폰"}, {"GWM33", "동호수"},   {"GWM23", "상세주소"},   {"GWM70", "출고일자"},
        {"GWM56", "누적점수"}, {"GWM51", "기념일"},   {"GWM88", "참고사항"},
    };
    for (const auto &column : kColumns) {
        fields.append(QString::fromLatin1(column[0]));
        captions.append(QString::fromUtf8(column[1]));
    }
}

} // namespace gw
