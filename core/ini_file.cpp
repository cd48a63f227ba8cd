/*
 * Gives access to one INI file on disk, loading it afresh for each read and rewriting it as a
 * whole for each change. The write and delete methods go through update(), which takes a lock,
 * reads, applies the change and then replaces the file. Reads take no lock: the replacement
 * happens in one step, so a reader gets either the old content or the new.
 */
#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace gw {

namespace {

// Exclusive lock on the companion lock file for the life of the object.
// Open-file-description locks exclude other descriptors of this process as
// well as other processes; plain POSIX locks are the fallback where the file
// system refuses them.
class FileLock {
public:
    explicit FileLock(const QString &iniPath)
    {
        const QFileInfo info(iniPath);
        // The lock sits on a separate file because saving puts a new file in the INI file's place,
        // and a lock on the old one would no longer hold back anyone opening the new one. It is
        // not deleted afterwards, since two writers could then hold locks on different files of
        // the same name.
        const QByteArray lockPath =
            QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock"));
        m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return;
        // Zeroing matters beyond start and length, which then cover the whole file:
        // open-file-description locks also require l_pid to be 0.
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        int rc;
        do {
            // Waits until the lock is free; a signal may interrupt the wait, hence the loop.
            rc = ::fcntl(m_fd, F_OFD_SETLKW, &fl);
        } while (rc < 0 && errno == EINTR);
        // EINVAL means this kind of lock is not supported. The plain lock belongs to the process,
        // so it does not keep two threads of this program apart.
        if (rc < 0 && errno == EINVAL) {
            do {
                rc = ::fcntl(m_fd, F_SETLKW, &fl);
            } while (rc < 0 && errno == EINTR);
        }
        m_locked = rc == 0;
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

IniDocument IniFile::read() const
{
    QFile file(m_path);
    // A file that cannot be opened reads as an empty document, so the read methods fall back to
    // their defaults.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return IniDocument::parse(file.readAll());
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return read().value(section, key).value_or(def);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const auto v = read().value(section, key);
    if (!v)
        return def;
    bool ok = false;
    // The whole text must be a decimal number within int range: "12px", "0x10" and an empty value
    // all give def.
    const int n = v->trimmed().toInt(&ok, 10);
    return ok ? n : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any number other than 0 is true. Words such as "true" are not numbers and give def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return read().value(section, key).has_value();
}

bool IniFile::sectionExists(const QString &section) const
{
    return read().hasSection(section);
}

QStringList IniFile::sections() const
{
    return read().sections();
}

QStringList IniFile::keys(const QString &section) const
{
    return read().keys(section);
}

// The callback runs with the lock held and must not write to the same file through another call,
// which would wait for this lock forever. It returns whether the document has to be saved.
bool IniFile::update(const std::function<bool(IniDocument &)> &change)
{
    const QFileInfo info(m_path);
    // The lock file lives in the same folder, so the folder must exist before the lock is taken.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    FileLock lock(m_path);
    if (!lock.locked())
        return false;
    // Read only after the lock is held; otherwise a change saved by another writer in between
    // would be overwritten.
    IniDocument doc = read();
    // Nothing to save counts as success, so deleting an absent key or section returns true and
    // leaves the file untouched.
    if (!change(doc))
        return true;
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = doc.serialize();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    // Until this succeeds the old file stays in place. The lock was declared before out, so it is
    // released only after the replacement.
    return out.commit();
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return update([&](IniDocument &doc) {
        doc.setValue(section, key, value);
        return true;
    });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    return update([&](IniDocument &doc) { return doc.removeKey(section, key); });
}

bool IniFile::eraseSection(const QString &section)
{
    return update([&](IniDocument &doc) { return doc.removeSection(section); });
}

} // namespace gw
