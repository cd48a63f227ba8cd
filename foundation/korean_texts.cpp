/*
 * Turns the English wording of a component's text into Korean through one hash table shared by the
 * functions here. InstallKoreanTexts fills it from the fixed rows of kPairs, and ComponentText
 * looks a text up by its group, its exact English and its occurrence, which tells apart rows that
 * repeat the same English within a group. Until the installation has run, lookups give the English
 * back, so it has to come before the first text that should show in Korean. Nothing locks the
 * table, so the filling must not overlap with lookups from other threads.
 */
#include "foundation/korean_texts.h"

#include <QHash>

namespace gw {

namespace {

// One row of the table. A row does not state its occurrence: this follows from its place among the
// rows with the same group and English. In FilterBuilder the first "AND" row is occurrence 0 and
// gives 와(과), the second is occurrence 1 and gives AND. Adding, removing or moving such a row
// renumbers the ones after it, and a caller that passes a number would then get another text.
struct Pair {
    // Part of the key because groups word the same English differently: "Delete record?" has one
    // translation in Editors and another in Grid. Occurrences are counted per group too, so
    // "Cancel" is occurrence 0 in Editors, FilterBuilder and Dialogs alike.
    TextGroup group;
    // Matched character for character, with case, ampersands and dots: "Today" and "today" are two
    // rows, and "Cancel" does not find "&Cancel".
    const char *english;
    // Decoded as UTF-8, so the literals have to reach the program as UTF-8 bytes. A %s in the text
    // is handed out unfilled; a translation has to keep it for whoever fills it in.
    const char *korean;
};

using G = TextGroup;

// Installed group by group, in this order.
const Pair kPairs[] = {
    {G::DataController, "Stream read error", "스트림 읽기 오류"},
    {G::DataController, "Stream write error", "스트림 쓰기 오류"},
    {G::DataController, "Item already exists", "항목이 존재 합니다."},
    {G::DataController, "RecordIndex out of range", "레코드 범위가 넘었습니다."},
    {G::DataController, "ItemIndex out of range", "항목의 범위가 넘었습니다."},
    {G::DataController, "This operation is not supported in provider mode",
     "현재 작업을 제공하는 방법이 지원되지 않습니다."},
    {G::DataController, "Invalid stream format", "스트림 포맷 오류"},
    {G::DataController, "RowIndex out of range", "열의 범위가 넘었습니다."},
    {G::DataController, "GetInfoForCompare not implemented", "GetInfoForCompare not implemented"},
    {G::DataController, "DetailFilterController not found", "DetailFilterController이 없습니다."},
    {G::DataController, "DataController not in GridMode", "DataController이 그리드 모드가 아닙니다."},
    {G::DataController, "Key Field not found", "키필드가 없습니다"},

    {G::Filter, "equals", "=(같다)"},
    {G::Filter, "does not equal", "<>(다르다)"},
    {G::Filter, "is less than", "<(작다)"},
    {G::Filter, "is less than or equal to", "<=(작거나같다)"},
    {G::Filter, "is greater than", ">(크다)"},
    {G::Filter, "is greater than or equal to", ">=(크거나같다)"},
    {G::Filter, "like", "like"},
    {G::Filter, "not like", "not like"},
    {G::Filter, "between", "between(~부터~까지)"},
    {G::Filter, "not between", "not between"},
    {G::Filter, "in", "in(포함)"},
    {G::Filter, "not in", "not in(포함하지 않음)"},
    {G::Filter, "is yesterday", "어제"},
    {G::Filter, "is today", "오늘"},
    {G::Filter, "is tomorrow", "내일"},
    {G::Filter, "is last 7 days", "마지막 7일"},
    {G::Filter, "is last week", "마지막 주"},
    {G::Filter, "is last 14 days", "마지막 14일"},
    {G::Filter, "is last two weeks", "마지막 2주"},
    {G::Filter, "is last 30 days", "마지막 30일"},
    {G::Filter, "is last month", "마지막 달"},
    {G::Filter, "is last year", "마지막 해"},
    {G::Filter, "is past", "과거"},
    {G::Filter, "is this week", "이번 주"},
    {G::Filter, "is this month", "이번 달"},
    {G::Filter, "is this year", "이번 해"},
    {G::Filter, "is next 7 days", "다음 7일"},
    {G::Filter, "is next week", "다음 주"},
    {G::Filter, "is next 14 days", "다음 14일"},
    {G::Filter, "is next two weeks", "다음 2주"},
    {G::Filter, "is next 30 days", "다음 30일"},
    {G::Filter, "is next month", "다음 달"},
    {G::Filter, "is next year", "다음 해"},
    {G::Filter, "is future", "미래"},
    {G::Filter, "and", "그리고"},
    {G::Filter, "or", "또는"},
    {G::Filter, "not", "부정"},
    {G::Filter, "blank", "공백"},
    {G::Filter, "is blank", "공백있음"},
    {G::Filter, "is not blank", "공백없음"},
    {G::Filter, "begins with", "시작 문자"},
    {G::Filter, "does not begin with", "제외할 시작 문자"},
    {G::Filter, "ends with", "끝 문자"},
    {G::Filter, "does not end with", "제외할 끝 문자"},
    {G::Filter, "contains", "포함"},
    {G::Filter, "does not contain", "포함하지 않음"},
    {G::Filter, "(All)", "(모두).."},
    {G::Filter, "(Custom...)", "(사용자 지정).."},
    {G::Filter, "(Blanks)", "필드 값 없음"},
    {G::Filter, "(NonBlanks)", "필드 값 있음"},

    {G::Editors, "Cancel", "취소"},
    {G::Editors, "OK", "확인"},
    {G::Editors, "Could not convert to date", "날짜수정 불가"},
    {G::Editors, "The repository item is not acceptable", "등록된 항목과 부합되지 않습니다."},
    {G::Editors, "Could not convert to numeric value", "숫자 값으로 변환 불가"},
    {G::Editors, "Circular referencing is not allowed", "환참조가 허용되지 않습니다."},
    {G::Editors, "An error occured during posting edit value", "수정값 저장시 오류가 발생 했습니다."},
    {G::Editors, "Could not convert to time", "시간 변환 불가"},
    {G::Editors, "Invalid input value. Use escape key to abandon changes",
     "입력오류, 취소하시려면 ESC KEY를 누르세요"},
    {G::Editors, "Value out of bounds", "범위를 벗어났습니다."},
    {G::Editors, "&OK", "확인(&O)"},
    {G::Editors, "&Cancel", "취소(&C)"},
    {G::Editors, "&Close", "닫기(&C)"},
    {G::Editors, "(MEMO)", "(메모)"},
    {G::Editors, "(memo)", "(메모)"},
    {G::Editors, "(PICTURE)", "(그림)"},
    {G::Editors, "(picture)", "(그림)"},
    {G::Editors, "Cu&t", "잘라내기(&t)"},
    {G::Editors, "&Copy", "복사(&C)"},
    {G::Editors, "&Paste", "붙여넣기(&P)"},
    {G::Editors, "&Delete", "삭제(&D)"},
    {G::Editors, "&Load...", "불러오기(&L)"},
    {G::Editors, "Save &As...", "다른이름으로 저장(&A)"},
    {G::Editors, "Clear", "제거"},
    {G::Editors, "Now", "현재"},
    {G::Editors, "OK", "확인"},
    {G::Editors, "Today", "오늘"},
    {G::Editors, "Invalid Date", "날짜오류"},
    {G::Editors, "today", "오늘"},
    {G::Editors, "yesterday", "어제"},
    {G::Editors, "tomorrow", "내일"},
    {G::Editors, "Sunday", "일요일"},
    {G::Editors, "Monday", "월요일"},
    {G::Editors, "Tuesday", "화요일"},
    {G::Editors, "Wednesday", "수요일"},
    {G::Editors, "Thursday", "목요일"},
    {G::Editors, "Friday", "금요일"},
    {G::Editors, "Saturday", "토요일"},
    {G::Editors, "first", "첫번째"},
    {G::Editors, "second", "두번째"},
    {G::Editors, "third", "세번째"},
    {G::Editors, "fourth", "네번째"},
    {G::Editors, "fifth", "다섯번째"},
    {G::Editors, "sixth", "여섯번째"},
    {G::Editors, "seventh", "일곱번째"},
    {G::Editors, "bom", "bom"},
    {G::Editors, "eom", "eom"},
    {G::Editors, "now", "현재"},
    {G::Editors, "Error", "오류"},
    {G::Editors, "First record", "처음으로"},
    {G::Editors, "Prior record", "앞으로"},
    {G::Editors, "Prior page", "앞페이지"},
    {G::Editors, "Next record", "다음으로"},
    {G::Editors, "Next page", "다음페이지"},
    {G::Editors, "Last record", "마지막으로"},
    {G::Editors, "Insert record", "입력"},
    {G::Editors, "Delete record", "삭제"},
    {G::Editors, "Edit record", "수정"},
    {G::Editors, "Post edit", "저장"},
    {G::Editors, "Cancel edit", "취소"},
    {G::Editors, "Refresh data", "다시"},
    {G::Editors, "Save Bookmark", "북마크 저장"},
    {G::Editors, "Goto Bookmark", "북마크 이동"},
    {G::Editors, "Filter data", "필터"},
    {G::Editors, "Delete record?", "자료를 삭제 하시겠습니까?"},

    {G::FurtherEditors, "Loading ...", "불러오기..."},
    {G::FurtherEditors, "Checked", "Checked"},
    {G::FurtherEditors, "Grayed", "Grayed"},
    {G::FurtherEditors, "Unchecked", "Unchecked"},
    {G::FurtherEditors, "None selected", "선택되지 않음"},
    {G::FurtherEditors, "Color not selected", "색상선택요망"},
    {G::FurtherEditors, "Failed to Load Stream", "문건이 불려오지 않습니다."},
    {G::FurtherEditors, "Failed to Save Stream", "문건이 저장되지 않습니다."},
    {G::FurtherEditors, "&Undo", "실행취소(&U)"},
    {G::FurtherEditors, "&Redo", "재실행(&R)"},
    {G::FurtherEditors, "Cu&t", "잘라내기(&t)"},
    {G::FurtherEditors, "&Copy", "복사(&C)"},
    {G::FurtherEditors, "&Paste", "붙여넣기(&P)"},
    {G::FurtherEditors, "&Delete", "삭제(&D)"},

    {G::FilterBuilder, "AND", "와(과)"},
    {G::FilterBuilder, "OR", "또는"},
    {G::FilterBuilder, "NOT AND", "NOT AND"},
    {G::FilterBuilder, "NOT OR", "NOT OR"},
    {G::FilterBuilder, "Filter", "필터"},
    {G::FilterBuilder, "Add &Condition", "조건추가(&C)"},
    {G::FilterBuilder, "Add &Group", "그룹추가(&G)"},
    {G::FilterBuilder, "&Remove Row", "행제거(&R)"},
    {G::FilterBuilder, "Clear &All", "필터모두제거(&A)"},
    {G::FilterBuilder, "press the button to add a new condition", "새로운 조건을 추가하시려면 버튼을 누르시오"},
    {G::FilterBuilder, "applies to the following conditions", "조건이 적용되었습니다."},
    {G::FilterBuilder, "<root>", "<처음>"},
    {G::FilterBuilder, "<empty>", "<공백>"},
    {G::FilterBuilder, "Can't build filter from source", "필터가 생성되지 않았습니다."},
    {G::FilterBuilder, "Custom Filter", "사용자필터"},
    {G::FilterBuilder, "Invalid value", "찾을수 없슴"},
    {G::FilterBuilder, "to represent any single character", "기호로 한 문자를 나타낼 수 있음."},
    {G::FilterBuilder, "to represent any series of characters", "기호로 여러 문자를 나타낼 수 있음."},
    {G::FilterBuilder, "AND", "AND"},
    {G::FilterBuilder, "OR", "OR"},
    {G::FilterBuilder, "Show rows where:", "찾을 조건:"},
    {G::FilterBuilder, "Filter builder", "필터 생성"},
    {G::FilterBuilder, "untitled.flt", "새로운필터.flt"},
    {G::FilterBuilder, "Open an existing filter", "기존 필터를 불러옵니다"},
    {G::FilterBuilder, "Save the active filter to file", "사용중인 필터를 저장합니다"},
    {G::FilterBuilder, "&Save As...", "저장(&S)"},
    {G::FilterBuilder, "&Open...", "열기(&O)"},
    {G::FilterBuilder, "&Apply", "적용(&A)"},
    {G::FilterBuilder, "OK", "확인"},
    {G::FilterBuilder, "Cancel", "취소"},
    {G::FilterBuilder, "flt", "flt"},
    {G::FilterBuilder, "Filters (*.flt)|*.flt", "필터파일 (*.flt)|*.flt"},

    {G::GridMenu, "None", "취소"},
    {G::GridMenu, "Sort Ascending", "오름차순"},
    {G::GridMenu, "Sort Descending", "내림차순"},
    {G::GridMenu, "Clear Sorting", "소트없음"},
    {G::GridMenu, "Group By This Field", "이 필드를 그룹으로"},
    {G::GridMenu, "Remove from grouping", "그룹핑 해제"},
    {G::GridMenu, "Group By Box", "그룹박스"},
    {G::GridMenu, "Alignment", "정렬"},
    {G::GridMenu, "Align Left", "왼쪽 맞춤"},
    {G::GridMenu, "Align Right", "오른쪽 맞춤"},
    {G::GridMenu, "Align Center", "중앙 맞춤"},
    {G::GridMenu, "Remove This Column", "이 컬럼 숨기기"},
    {G::GridMenu, "Field Chooser", "필드 선택"},
    {G::GridMenu, "Best Fit", "최적으로 맞춤"},
    {G::GridMenu, "Best Fit (all columns)", "모든 컬럼을 최적으로 맞춤"},
    {G::GridMenu, "Footer", "합계 보이기"},
    {G::GridMenu, "Group Footers", "그룹 합계 보이기"},
    {G::GridMenu, "Sum", "합계"},
    {G::GridMenu, "Min", "최소"},
    {G::GridMenu, "Max", "최대"},
    {G::GridMenu, "Count", "총수"},
    {G::GridMenu, "Average", "평균"},
    {G::GridMenu, "None", "취소"},

    {G::Grid, "You cannot create recursive levels", "레벨을 반복적으로 만들수 없습니다."},
    {G::Grid, "Delete record?", "자료를 삭제하겠습니까?"},
    {G::Grid, "Delete all selected records?", "선택된 모든 자료를 삭제하겠습니까?"},
    {G::Grid, "<No data to display>", "표시 할 데이터가 없습니다."},
    {G::Grid, "Click here to add a new row", "새로운 행을 입력하시려면 여기를 클릭하세요"},
    {G::Grid, "<Filter is Empty>", "필터 내용이 없습니다"},
    {G::Grid, "Customization", "사용자 정의"},
    {G::Grid, "Columns", "칼럼"},
    {G::Grid, "Drag a column header here to group by that column",
     "헤더의 칼럼을 이 곳에 드래그하시면 그룹관리가 됩니다"},
    {G::Grid, "Customize...", "고급필터..."},
    {G::Grid, "Click here to show/hide/move columns", "여기를 클릭하시면 선택된 칼럼이 보입니다"},
    {G::Grid, "Bands", "밴드"},
    {G::Grid, "Click here to show/hide/move bands", "여기를 클릭하시면 선택된 밴드가 보입니다"},
    {G::Grid, "Rows", "행"},
    {G::Grid, "Missing an intermediary component!\r\nPlease add a %s component to the form.",
     "구동 컴퍼넌트가 빠졌습니다!\r\n컴퍼넌트 폼에 %s 를 추가하시기 바랍니다."},
    {G::Grid, "cxGrid does not exist", "xGrid 가 존재치 않습니다"},
    {G::Grid, "Component does not exist", "컴퍼넌트가 존재치 않습니다"},
    {G::Grid, "Import error", "가져오기 에러"},
    {G::Grid, "Grid view does not exist", "그리드 뷰가 존재치 않습니다"},
    {G::Grid, "Active grid level does not exist", "활성된 그리드단계가 존재치 않습니다"},
    {G::Grid, "Can't create the export output file", "내보내기 출력파일이 생성되지 않았습니다"},

    // The scheduler's group has no window here; the holiday editor and the
    // common dialog buttons follow the grid texts.
    {G::Dialogs, "Holidays editor", "휴가 수정"},
    {G::Dialogs, "Locations", "위치"},
    {G::Dialogs, "Holidays", "휴가"},
    {G::Dialogs, "Added holidays", "휴가 추가"},
    {G::Dialogs, "Name:", "이름 "},
    {G::Dialogs, "Location editor", "위치 수정"},
    {G::Dialogs, "Name:", "이름"},
    {G::Dialogs, "Date:", "날짜"},
    {G::Dialogs, "Holiday editor", "휴가 수정"},
    {G::Dialogs, "OK", "확인"},
    {G::Dialogs, "&OK", "확인(&O)"},
    {G::Dialogs, "Cancel", "취소"},
    {G::Dialogs, "Close", "닫기"},
    {G::Dialogs, "&Apply", "적용(&A)"},
    {G::Dialogs, "&Help", "설명서(&H)"},
    {G::Dialogs, "&Fix", "고정(&F)"},
    {G::Dialogs, "&New...", "&New..."},
    {G::Dialogs, "&Ignore", "무시(&I)"},
    {G::Dialogs, "&Yes", "예(&Y)"},
    {G::Dialogs, "&No", "아니오(&N)"},
    {G::Dialogs, "&Edit...", "&Edit..."},
    {G::Dialogs, "&Reset", "&Reset"},
    {G::Dialogs, "&Add", "추가(&A)"},
    {G::Dialogs, "Add &Composition", "구성 추가(&C)"},
    {G::Dialogs, "&Default...", "&Default..."},
    {G::Dialogs, "&Delete...", "삭제(&D)..."},
    {G::Dialogs, "&Description...", "&Description..."},
    {G::Dialogs, "&Copy...", "복사(&C)..."},
    {G::Dialogs, "Yes To &All", "Yes To &All"},
    {G::Dialogs, "&Restore Defaults", "&Restore Defaults"},
    {G::Dialogs, "Restore &Original", "Restore &Original"},
    {G::Dialogs, "Title Properties...", "Title Properties..."},
    {G::Dialogs, "P&roperties...", "속성(&r)..."},
    {G::Dialogs, "Net&work...", "Net&work..."},
    {G::Dialogs, "&Browse...", "&Browse..."},
    {G::Dialogs, "Pa&ge Setup...", "페이지 설정(&g)"},
    {G::Dialogs, "Print Pre&view...", "프린트 미리보기(&v)"},
    {G::Dialogs, "Pre&view...", "미리보기(&v)..."},
    {G::Dialogs, "Print...", "프린트..."},
    {G::Dialogs, "&Options...", "옵션(&O)..."},
};

// Builds the one string under which a text is stored and found. Installation and lookup both go
// through here, so a change to the layout stays consistent between them. The group enters as its
// enum number; as keys live only in memory, renumbering the enum does no harm once everything is
// rebuilt.
QString key(TextGroup group, const char *english, int occurrence)
{
    // The separator, a control character that no row contains, keeps the parts from running
    // together: without it, "x1" with occurrence 0 and "x" with occurrence 10 would both end in
    // x10.
    return QString::number(int(group)) + QLatin1Char('\x1f') + QString::fromUtf8(english)
           + QLatin1Char('\x1f') + QString::number(occurrence);
}

// Hands out the shared table by reference, so what the installation inserts is what the lookups
// see.
QHash<QString, QString> &installed()
{
    // Built on the first call, so even code that runs during static initialisation finds a
    // constructed, though still empty, table.
    static QHash<QString, QString> texts;
    return texts;
}

} // namespace

// Fills the table in one pass over kPairs, numbering repeated texts as it meets them. The order of
// the rows thus decides which translation belongs to which occurrence.
void InstallKoreanTexts()
{
    QHash<QString, QString> &texts = installed();
    // A table with entries counts as installed, so later calls cost nothing. This holds only as
    // long as nothing else puts entries into the table.
    if (!texts.isEmpty())
        return;
    // How many rows with the same group and English have gone by. Needed only while filling, so it
    // is dropped at the end.
    QHash<QString, int> seen;
    for (const Pair &p : kPairs) {
        // The key with occurrence 0 serves as the counter's name for every repeat of the text,
        // whatever number the row itself gets.
        const QString first = key(p.group, p.english, 0);
        // For "OR" in FilterBuilder the first row finds no counter, takes 0 and sets it to 1; the
        // second takes 1 and sets it to 2.
        const int occurrence = seen.value(first, 0);
        seen[first] = occurrence + 1;
        // Each row gets a key of its own, so no insert replaces an earlier one. Without the
        // number, the second "OR" row would overwrite 또는 with OR.
        texts.insert(key(p.group, p.english, occurrence), QString::fromUtf8(p.korean));
    }
}

// Tells from the table itself, without a flag of its own, whether the installation has run; asking
// does not start it.
bool KoreanTextsInstalled()
{
    return !installed().isEmpty();
}

// Looks up one translation and falls back to the English when there is no such row: before
// installation, for an unknown wording or group, or for an occurrence past the last one. A third
// "AND" in FilterBuilder (occurrence 2) gives the English "AND". Occurrences start at 0.
QString ComponentText(TextGroup group, const char *english, int occurrence)
{
    // constFind leaves the table as it is on a miss. The hash's operator[] would add an empty
    // entry, and one such lookup before the installation would make the table look filled, so
    // InstallKoreanTexts would return without loading anything.
    const auto it = installed().constFind(key(group, english, occurrence));
    // The result alone does not show whether a row was found: some rows, such as "like" in Filter,
    // hold the English itself as their translation.
    return it != installed().constEnd() ? *it : QString::fromUtf8(english);
}

} // namespace gw
