/*
 * Fills the Excel dialog with two parallel lists, field names and captions, and runs it modally
 * over the caller's table. The lists are paired by position, so whatever reorders one must reorder
 * the other in the same way.
 */
#include "consultations/gwtel_export.h"

#include "core/prompts.h"
#include "data/table_framework.h"
#include "foundation/form_dbf_to_xls.h"

namespace gw {

void ExportConsultations(DataTable &table, const QString &iniName, bool openList, QWidget *parent)
{
    static const char *const kColumns[][2] = {
        {"GWT07", "상담일자"}, {"GWT50", "상담시간"}, {"GWT51", "상 담 자"}, {"GWT52", "처리요청일"},
        {"GWT53", "접수구분"}, {"GWT04", "고객분류"}, {"GWT32", "고객주소"}, {"GWT33", "상세주소"},
        {"GWT01", "고객성명"}, {"GWT12", "휴 대 폰"}, {"GWT34", "전화번호"}, {"GWT10", "상담내용1"},
        {"GWT11", "상담내용2"}, {"GWT41", "처리상태"}, {"GWT60", "처리일자"}, {"GWT61", "처리시간"},
        {"GWT62", "처리담당"}, {"GWT63", "처리내용"}, {"GWT88", "참고사항"}};
    TFormDBFtoXLS xls(parent);
    xls.Table = &table;
    xls.IniName = iniName;
    for (const auto &col : kColumns) {
        xls.FieldNames.append(QString::fromLatin1(col[0]));
        xls.Captions.append(QString::fromUtf8(col[1]));
    }
    if (openList) {
        // The handler comes before the state.
        const int handler = int(xls.FieldNames.indexOf(QStringLiteral("GWT62")));
        // GWT62 starts at index 16 and moves to 13, which pushes the state GWT41 from 13 to 14.
        // Both lists take the same move.
        xls.FieldNames.move(handler, 13);
        xls.Captions.move(handler, 13);
    }
    try {
        prompts().execDialog(&xls);
    } catch (...) {
        table.cursor().clearFilter();
        throw;
    }
    table.cursor().clearFilter();
}

} // namespace gw
