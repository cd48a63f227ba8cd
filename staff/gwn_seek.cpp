/*
 * Searches the staff table in one of six ways and offers the matches for choice. search turns the
 * typed text into a condition or an exact key; conditions go through listMatches, which collects
 * record numbers and reads a row for a record by moving the table's cursor to it.
 */
#include "staff/gwn_seek.h"

#include "core/cp949.h"
#include "core/text_routines.h"
#include "data/tables_customer.h"
#include "staff/gwn_conditions.h"

namespace gw {

namespace {

struct Column {
    const char *field;
    const char *caption;
};

// Headings and row values are both produced from this table in the same order, so a column is
// added or moved here alone.
const Column kColumns[] = {{"GWM05", "관리번호"}, {"GWM01", "직원성명"},     {"GWM04", "근무구분"},
                           {"GWM06", "코드"},     {"GWM19", "회원번호"},     {"GWM07", "구분일자"},
                           {"GWM12", "휴대폰"},   {"GWM24", "지사상호"},     {"GWM27", "지사전화"},
                           {"GWM34", "자택전화"}, {"GWM22", "지사(시/구/동)"}, {"GWM32", "자택(시/구/동)"}};

QStringList columns()
{
    QStringList l;
    for (const Column &c : kColumns)
        l << QString::fromUtf8(c.caption);
    return l;
}

} // namespace

TFormGWNMainSeek::TFormGWNMainSeek(QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWNMainSeek"), QStringLiteral("빠른검색"),
                   {QStringLiteral("1. 직원성명+분류+지사상호"), QStringLiteral("2. 휴대폰+전화/팩스번호(%)"),
                    QStringLiteral("3. 자택주소+지사주소(%)"), QStringLiteral("4. 주민등록번호"),
                    QStringLiteral("5. 관리번호"), QStringLiteral("6. 회원번호")},
                   columns(), parent)
{
    setOwnTable(m_table, OpenStaffTable);
    setPresetName(&PresetName);
}

TFormGWNMainSeek::~TFormGWNMainSeek() = default;

void TFormGWNMainSeek::listMatches(const gwdb::Condition &condition)
{
    // The last argument is true when no name was preset, the case in which a record may be picked
    // and not merely viewed.
    const bool found = chooseOrList(MatchingRecords(m_table, condition), [this](quint32 recno) {
        gwdb::Cursor &c = m_table.cursor();
        c.go(recno);
        QStringList values;
        for (const Column &col : kColumns)
            values << cp949::decode(c.paddedText(col.field));
        return values;
    }, PresetName.isEmpty());
    if (!found)
        showNotFound();
}

void TFormGWNMainSeek::search(int item, const QString &s)
{
    m_table.cursor().clearFilter();
    // Items count from 0 and captions from 1, so case 4 is "5. 관리번호".
    switch (item) {
    case 0:
        listMatches(PresetName.isEmpty() ? StaffNameClassBranchCondition(s) : StaffNameCondition(s));
        break;
    case 1:
        // Hyphens are removed from the typed number, so "010-1234" is looked for as "0101234".
        listMatches(StaffContainsCondition("GWM65", QString(s).remove(QLatin1Char('-'))));
        break;
    case 2:
        listMatches(StaffContainsCondition("GWM66", s));
        break;
    case 3:
        listMatches(StaffEqualsCondition("GWM08", s));
        break;
    case 4:
        // This key is padded on the left to ten places, "123" becoming seven blanks and "123"; the
        // member number below is padded on the right instead.
        chooseByKey(m_table, QStringLiteral("GWM05"), PadLeftWith(s, 10, QLatin1Char(' ')),
                    QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        break;
    case 5:
        chooseByKey(m_table, QStringLiteral("GWM19"), PadOrCutRight(s, 10, QLatin1Char(' ')),
                    QStringLiteral("회원번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        break;
    default:
        break;
    }
}

} // namespace gw
