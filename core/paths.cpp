/*
 * Builds the program's folder paths and matches names against what is on disk. FindPath walks a
 * relative path one component at a time through findEntry, and EnsureFolder creates the path it
 * resolves, so an existing "log" is reused instead of gaining a "LOG" beside it. Paths are
 * recomputed on each call, with no cached state.
 */
#include "core/paths.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gw {

QString WithTrailingSlash(const QString &folder)
{
    // An empty folder stays empty, because adding a slash would turn it into the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString JoinPath(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    QString head = a;
    // A lone "/" is kept, otherwise an absolute path would become relative.
    while (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    QString tail = b;
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    if (head == QLatin1String("/"))
        return head + tail;
    return head + QLatin1Char('/') + tail;
}

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("GWCRM_HOME");
    // A variable holding only blanks counts as unset.
    if (folder.trimmed().isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/gwcrm");
    folder = QDir(folder).absolutePath();
    QDir().mkpath(folder);
    return WithTrailingSlash(folder);
}

int EditionFromProgramName(const QString &argv0)
{
    QString name = argv0;
    // Either separator may come last; lastIndexOf gives -1 for an absent one, so the larger index
    // is the right cut.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    name = name.toUpper();
    if (name.endsWith(QLatin1String(".EXE")))
        name.chop(4);
    if (name == QLatin1String("VUVAD"))
        return 3;
    if (name == QLatin1String("VOVOZ"))
        return 2;
    return 1;
}

namespace {

// The existing entry of folder whose name equals name without regard to
// case; the exact spelling wins when both exist. Empty when none.
QString findEntry(const QString &folder, const QString &name)
{
    if (QFileInfo::exists(JoinPath(folder, name)))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString FindPath(const QString &base, const QString &relative)
{
    QString path = base;
    bool exists = QFileInfo::exists(base);
    const QStringList parts = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // After the first missing component the disk is no longer consulted and the remaining parts
    // are appended as given: with "log" present but empty, "LOG/QNUSER.INI" resolves to
    // "log/QNUSER.INI".
    for (const QString &part : parts) {
        QString found;
        if (exists)
            found = findEntry(path, part);
        exists = !found.isEmpty();
        path = JoinPath(path, exists ? found : part);
    }
    return path;
}

QString EnsureFolder(const QString &base, const QString &relative)
{
    const QString path = FindPath(base, relative);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(path))
        return {};
    return WithTrailingSlash(path);
}

QString ProgramLogFolder()
{
    return WithTrailingSlash(FindPath(ProgramFolder(), QStringLiteral("LOG")));
}

QString EnsureProgramLogFolder()
{
    return EnsureFolder(ProgramFolder(), QStringLiteral("LOG"));
}

} // namespace gw
