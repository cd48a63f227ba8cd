#pragma once
// Backup archives: ZIP containers whose members are compressed with bzip2
// (extension .ZIP2), written and read through libzip. Archives of older
// versions (.ZIP) carry a password (traditional PKWARE or AES encryption);
// reading them needs that password.
//
// Member names are stored in CP949 (the code page the old archives used);
// a name that CP949 cannot hold is stored as UTF-8 with the UTF-8 flag.
// On reading, a name flagged UTF-8 (or plain ASCII) is taken as UTF-8,
// any other as CP949; stored '\' separators become '/'. A member whose
// path is absolute or climbs out with ".." makes the whole archive refused
// for extraction.
//
// Failures raise gw::UserError with a Korean message naming the archive.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace gw {

struct ArchiveEntry {
    quint64 index = 0;
    QString path;          // stored path, decoded, '/' separators
    QString fileName;      // its last component
    QString folder;        // the part before it ("" or "COIN/")
    QDateTime modified;
    qint64 size = 0;            // uncompressed
    qint64 compressedSize = 0;
    quint16 method = 0;         // ZIP compression method (12 = bzip2)
    bool encrypted = false;
    bool isFolder = false;
    bool safe = true;           // relative and never climbs out
    // Compression rate in percent (0 for an empty member).
    double ratio() const;
};

// True for a relative path that names something inside the folder it is
// extracted to: not empty, no leading '/' or drive ("C:"), no ".."
// component. Expects '/' separators.
bool IsSafeArchivePath(const QString &path);

// Member name bytes as stored -> text ('\' -> '/'). utf8 when the member is
// flagged UTF-8 (or the name is plain ASCII).
QString DecodeArchiveName(const QByteArray &raw, bool utf8);

// The members of an archive, in stored order. Throws UserError when the
// file is missing, is not a ZIP archive or cannot be read.
QList<ArchiveEntry> ReadArchiveList(const QString &archivePath);

// Extracts every member into destFolder (existing, normally empty), keeping
// the stored paths and modification times. password: empty for none.
// Refuses the archive before writing anything when a member's path is not
// safe. Every member is read to its end and checked (CRC); any failure
// raises UserError (what was written under destFolder is left for the
// caller to remove). progress(done, total, name) after each member.
// Returns the relative paths of the files written, in archive order.
QStringList ExtractArchive(const QString &archivePath, const QByteArray &password,
                           const QString &destFolder,
                           const std::function<void(int, int, const QString &)> &progress = {});

// Writes a new archive at archivePath (an existing file is replaced only
// when the new one was written completely) holding each (source file,
// member path) pair, every member bzip2-compressed at the highest level,
// without password. progress(fraction 0..1) while compressing.
void WriteArchive(const QString &archivePath, const QList<QPair<QString, QString>> &files,
                  const std::function<void(double)> &progress = {});

} // namespace gw
