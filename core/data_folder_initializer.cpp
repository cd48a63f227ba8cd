/*
 * Keeps one process-wide, ordered list of named steps and decides at start-up whether the data
 * folder is used as it stands, filled by those steps or reported to the user. POSTCODE.DBF is the
 * measure both before and after the steps run. Steps must be registered before PrepareDataFolder
 * is called: with an empty list the folder is still created, but the table stays missing and the
 * answer is Wrong.
 */
#include "core/data_folder_initializer.h"

#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/text_routines.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>

namespace gw {

namespace {
QList<QPair<QString, DataFolderInitializer::Step>> &steps()
{
    // Built on the first call, so a registration made during static initialisation finds a
    // finished list whatever the order.
    static QList<QPair<QString, DataFolderInitializer::Step>> list;
    return list;
}
} // namespace

void DataFolderInitializer::add(const QString &name, Step step)
{
    for (auto &entry : steps()) {
        if (entry.first == name) {
            // Replaced in place, so the step keeps its turn in the run order.
            entry.second = std::move(step);
            return;
        }
    }
    steps().append({name, std::move(step)});
}

void DataFolderInitializer::remove(const QString &name)
{
    steps().removeIf([&](const auto &entry) { return entry.first == name; });
}

bool DataFolderInitializer::hasSteps()
{
    return !steps().isEmpty();
}

void DataFolderInitializer::clear()
{
    steps().clear();
}

void DataFolderInitializer::run(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw UserError(QStringLiteral("폴더를 만들 수 없습니다. [ ") + folder + QStringLiteral(" ]"));
    const QString target = WithTrailingSlash(folder);
    const auto list = steps(); // a step may register further steps
    // Steps registered meanwhile wait for the next run.
    for (const auto &entry : list)
        entry.second(target);
}

bool IsFolderEmpty(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return true;
    // Hidden and system entries count too, so a folder holding just those is not empty.
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

bool HoldsDatabase(const QString &folder)
{
    return QFileInfo(FindPath(folder, QStringLiteral("POSTCODE.DBF"))).isFile();
}

QString WrongDataFolderMessage(const QString &folder)
{
    return QStringLiteral("현재 지정된 서버명 [ ") + folder + QStringLiteral(" ]이\r\r") +
           QStringLiteral("잘못되었거나 데이타베이스화일에 문제가 있습니다.\r\r") +
           QStringLiteral("설정값을 변경하셔야 합니다.");
}

DataFolderStart PrepareDataFolder()
{
    const QString folder = GetServerFolder();
    if (HoldsDatabase(folder))
        return DataFolderStart::Ready;
    const QString configured =
        TrimText(IniFile(ProgramUserIniPath()).readString(QStringLiteral("SERVER"), QStringLiteral("ServerName")));
    const bool isDefault = configured.isEmpty() || WithTrailingSlash(configured) == ProgramFolder();
    if (isDefault && !IsNetworkFolder(folder)) {
        DataFolderInitializer::run(folder);
        // Steps can end without an exception and still leave no POSTCODE.DBF; that case falls
        // through to the message.
        if (HoldsDatabase(folder))
            return DataFolderStart::Initialised;
    }
    ShowInfoMessage(WrongDataFolderMessage(folder));
    return DataFolderStart::Wrong;
}

} // namespace gw
