#pragma once
// Directory listing and the plain text-file writer.

#include <QByteArray>
#include <QList>
#include <QString>

namespace gw {

// One directory entry.
struct DirEntry {
    QString name;      // the full name
    qint64 size = 0;   // bytes
    QString sizeText;  // "#,##0", left-padded with blanks to 11 bytes
    QString dateText;  // "YYYY.MM.DD" of the last write
    QString timeText;  // "HH:MM" of the last write
    QChar kind;        // 'D' folder, 'F' file
    // The name cut or padded with blanks to 12 bytes, for fixed-width lists.
    QString displayName() const;
};
using aDir = DirEntry;
using aDirectory = QList<DirEntry>;

// Every entry matching mask ("<folder>/<pattern>", the pattern with '*' and
// '?' matched without regard to case; "*.*" matches every name), folders and
// hidden files included, "." and ".." too where the pattern matches them, in
// the order the system reports them. No match gives an empty list.
aDirectory ListDirectory(const QString &mask);

// Creates or overwrites fileName with the text in CP949 (the bytes as given
// for the QByteArray form). Throws UserError "Error writing to " + fileName
// on any failure.
void SaveTextToFile(const QString &text, const QString &fileName);
void SaveTextToFile(const QByteArray &bytes, const QString &fileName);

} // namespace gw
