/*
 * Lists the entries of a folder that match a file mask, with size, date and time already formatted
 * as text, and writes texts to files. A missing folder gives an empty list, whereas a failed write
 * raises UserError. Text saved from a QString goes through CP949 and then the byte version.
 */
#include "core/dir_routines.h"

#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/text_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace gw {

QString DirEntry::displayName() const
{
    return PadOrCutRight(name, 12, QLatin1Char(' '));
}

aDirectory ListDirectory(const QString &mask)
{
    QString m = mask;
    m.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "DATA\*.DBF" splits into "DATA" and "*.DBF"; a mask without a slash searches the current
    // folder, and "/x" the root.
    const qsizetype slash = m.lastIndexOf(QLatin1Char('/'));
    QString folder = slash < 0 ? QStringLiteral(".") : m.left(slash);
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    QString pattern = slash < 0 ? m : m.mid(slash + 1);
    // Taken literally, "*.*" would miss names without a dot.
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");

    // Ignoring case lets "*.DBF" find "postcode.dbf" on a case-sensitive file system.
    const QRegularExpression anchored(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);

    aDirectory out;
    QDir dir(folder);
    if (!dir.exists())
        return out;
    // "." and ".." are not filtered out, and the order is the file system's own.
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &info : infos) {
        if (!anchored.match(info.fileName()).hasMatch())
            continue;
        DirEntry e;
        e.name = info.fileName();
        e.kind = info.isDir() ? QLatin1Char('D') : QLatin1Char('F');
        e.size = info.isDir() ? 0 : info.size();
        e.sizeText = FormatAmount(QString(11, QLatin1Char(' ')), e.size);
        const QDateTime t = info.lastModified();
        e.dateText = t.toString(QStringLiteral("yyyy.MM.dd"));
        e.timeText = t.toString(QStringLiteral("HH:mm"));
        out.append(e);
    }
    return out;
}

void SaveTextToFile(const QByteArray &bytes, const QString &fileName)
{
    QFile file(fileName);
    // Opening already empties an existing file, so a failure after that does not bring its old
    // content back. The flush makes buffered write errors show up here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw UserError(QStringLiteral("Error writing to ") + fileName);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw UserError(QStringLiteral("Error writing to ") + fileName);
}

void SaveTextToFile(const QString &text, const QString &fileName)
{
    // Characters CP949 cannot hold are written as '?' without an error.
    SaveTextToFile(cp949::encode(text), fileName);
}

} // namespace gw
