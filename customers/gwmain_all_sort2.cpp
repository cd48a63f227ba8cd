#include "customers/gwmain_all_sort2.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "foundation/cursor_grid_model.h"

namespace gw {

namespace {

const char *const kTags[] = {"GWM70", "GWM01", "GWM07", "GWM05", "GWM56"};

QString iniPath()
{
    return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), QStringLiteral("GWMAIN2.INI"));
}

const QString kSection = QStringLiteral("FormGWMainAllSort2");

} // namespace

TFormGWMainAllSort2::TFormGWMainAllSort2(QWidget *parent)
    : SortDialog(kSection, QStringLiteral("정렬순서"),
                 {QStringLiteral("1.출고일자"), QStringLiteral("2.고객성명"), QStringLiteral("3.접수일자"),
                  QStringLiteral("4.관리번호"), QStringLiteral("5.누적점수")},
                 parent)
{
}

void TFormGWMainAllSort2::applyItem(int item)
{
    if (TargetTable && item >= 0 && item < int(std::size(kTags)))
        TargetTable->setOrder(QByteArray(kTags[item]));
}

int TFormGWMainAllSort2::itemOfCurrentOrder() const
{
    // The item remembered on this workstation, not the list's order.
    const int item = IniFile(iniPath()).readInteger(kSection, QStringLiteral("SORTORD"), 0);
    return item >= 0 && item < int(std::size(kTags)) ? item : -1;
}

void TFormGWMainAllSort2::firstShow()
{
    SortDialog::firstShow();
    if (checkedItem() > 0)
        applyItem(checkedItem());
}

void TFormGWMainAllSort2::done(int result)
{
    IniFile(iniPath()).writeInteger(kSection, QStringLiteral("SORTORD"), checkedItem());
    SortDialog::done(result);
}

} // namespace gw
