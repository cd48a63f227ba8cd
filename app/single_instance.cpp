/*
 * Holds two lock files as one unit: acquire either ends with both or gives back what it took.
 */
#include "app/single_instance.h"

#include <QDir>

namespace gw {

namespace {

std::unique_ptr<QLockFile> take(const QString &folder, const char *name)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(name) +
                                                                  QStringLiteral(".lock")));
    lock->setStaleLockTime(0);   // only a lock whose process is gone counts as stale
    // Zero means no waiting: a lock that cannot be had at once yields null.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

bool SingleInstance::acquire(const QString &programFolder)
{
    // The folder must exist before a lock file can be created in it.
    QDir().mkpath(programFolder);
    m_run = take(programFolder, "GWRUN");
    if (m_run)
        m_vovoz = take(programFolder, "VOVOZ");
    if (!m_run || !m_vovoz) {
        // Frees GWRUN when only VOVOZ was refused.
        release();
        return false;
    }
    return true;
}

void SingleInstance::release()
{
    m_vovoz.reset();
    m_run.reset();
}

} // namespace gw
