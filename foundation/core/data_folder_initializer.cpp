/*
 * Keeps one program-wide list of named steps and runs them, in the order they were added, on a
 * folder it creates first.
 */
#include "data_folder_initializer.h"

#include "gw_error.h"
#include "paths.h"

#include <QDir>
#include <QList>
#include <QPair>

namespace gw {

namespace {
QList<QPair<QString, DataFolderInitializer::Step>> &steps()
{
    // Built on first use, so a step registered during static initialization finds the list ready.
    static QList<QPair<QString, DataFolderInitializer::Step>> list;
    return list;
}
} // namespace

void DataFolderInitializer::add(const QString &name, Step step)
{
    for (auto &entry : steps()) {
        if (entry.first == name) {
            // A known name keeps its place in the order and only its action changes.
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
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw UserError(QStringLiteral("폴더를 만들 수 없습니다. [ ") + folder + QStringLiteral(" ]"));
    const QString target = WithTrailingSlash(folder);
    const auto list = steps(); // a step may register further steps
    // A step that throws ends the run, leaving the later ones undone.
    for (const auto &entry : list)
        entry.second(target);
}

bool IsFolderEmpty(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return true;
    // Hidden and system entries count as content too.
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace gw
