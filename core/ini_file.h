#pragma once
// One INI file on disk with Windows profile semantics (see IniDocument).
//
// Every read parses the file as it is now, so a change made by another
// window or workstation is seen at the next read. Every write is one
// read-modify-write under an exclusive lock on a companion lock file
// (".<name>.lock" in the same folder) and replaces the file through a
// temporary file renamed into place, so a reader never sees half a file and
// two writers never lose each other's keys. Writing creates the file's folder
// when it is missing; reading never creates anything. Failures are not
// reported: a missing file or key gives the default, a failed write returns
// false.

#include "core/ini_document.h"

#include <functional>
#include <QString>

namespace gw {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // The whole file as it is now (empty when missing or unreadable).
    IniDocument read() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // The value as a whole decimal integer; def when missing or not a number.
    int readInteger(const QString &section, const QString &key, int def) const;
    // readInteger(...) != 0; "1"/"0" as written by writeBool.
    bool readBool(const QString &section, const QString &key, bool def) const;
    bool valueExists(const QString &section, const QString &key) const;
    bool sectionExists(const QString &section) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

    // Several changes in one locked read-modify-write. The file is written
    // only when change returns true.
    bool update(const std::function<bool(IniDocument &)> &change);

private:
    QString m_path;
};

} // namespace gw
