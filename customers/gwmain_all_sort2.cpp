/*
 * Offers five sort orders by tag name and keeps the last choice in an INI file, read back for the
 * checked item and written when the dialog closes.
 */
#include "customers/gwmain_all_sort2.h"

#include "core/ini_file.h"
#include "core/paths.h"

namespace gw {

namespace {

const QList<SortItem> kItems = {{QStringLiteral("1.출고일자"), "GWM70"}, {QStringLiteral("2.고객성명"), "GWM01"},
                                {QStringLiteral("3.접수일자"), "GWM07"}, {QStringLiteral("4.관리번호"), "GWM05"},
                                {QStringLiteral("5.누적점수"), "GWM56"}};

QString iniPath()
{
    return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), QStringLiteral("GWMAIN2.INI"));
}

const QString kSection = QStringLiteral("FormGWMainAllSort2");

} // namespace

TFormGWMainAllSort2::TFormGWMainAllSort2(QWidget *parent)
    : SortDialog(kSection, QStringLiteral("정렬순서"), kItems, &TargetTable, parent)
{
}

int TFormGWMainAllSort2::itemOfCurrentOrder() const
{
    // A missing entry reads as 0, the first item; a stored -1, or 5 and above, counts as no
    // choice.
    const int item = IniFile(iniPath()).readInteger(kSection, QStringLiteral("SORTORD"), 0);
    return item >= 0 && item < kItems.size() ? item : -1;
}

void TFormGWMainAllSort2::firstShow()
{
    SortDialog::firstShow();
    if (checkedItem() > 0)
        applyItem(checkedItem());
}

// Accept and reject both end here, so a cancelled dialog also stores its checked item.
void TFormGWMainAllSort2::done(int result)
{
    IniFile(iniPath()).writeInteger(kSection, QStringLiteral("SORTORD"), checkedItem());
    SortDialog::done(result);
}

} // namespace gw
