/*
 * Copies, renames, compares and removes files for the maintenance work. CopyFileVerified asks
 * fileCopyLayer() for the installed layer, copies through it and then compares both files with
 * SameFileContent, which reads the disk directly and so also judges a replaced layer. The
 * installed layer is one global pointer shared by all callers.
 */
#include "maintenance/file_copy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace gw {

namespace {

FileCopyLayer g_default;
// Null stands for g_default, so there is a usable layer before anything is installed.
FileCopyLayer *g_layer = nullptr;

// Block size of 1,048,576 bytes: a file of 2.5 MiB is copied in three reads, and memory use does
// not grow with the file.
constexpr qint64 kChunk = 1 << 20;

} // namespace

FileCopyLayer::~FileCopyLayer() = default;

bool FileCopyLayer::copy(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("화일을 읽을 수 없습니다: ") + source;
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("화일을 만들 수 없습니다: ") + target;
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray block = in.read(kChunk);
        // An empty block alone is no error; the error state decides.
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            if (error)
                *error = QStringLiteral("화일을 읽을 수 없습니다: ") + source;
            return false;
        }
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            if (error)
                *error = QStringLiteral("화일을 기록할 수 없습니다: ") + target;
            return false;
        }
    }
    if (!out.commit()) {
        if (error)
            *error = QStringLiteral("화일을 기록할 수 없습니다: ") + target;
        return false;
    }
    // Done after the commit, because writing gives the target a new time. Failing to set it does
    // not fail the copy.
    const QDateTime modified = QFileInfo(source).lastModified();
    QFile written(target);
    if (modified.isValid() && written.open(QIODevice::ReadWrite))
        written.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

bool FileCopyLayer::rename(const QString &source, const QString &target, QString *error)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData())
        == 0)
        return true;
    if (error)
        *error = QStringLiteral("화일 이름을 바꿀 수 없습니다: ") + source + QStringLiteral(" -> ")
            + target + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errno))
            + QStringLiteral(")");
    return false;
}

FileCopyLayer &fileCopyLayer()
{
    return g_layer ? *g_layer : g_default;
}

FileCopyLayer *setFileCopyLayer(FileCopyLayer *layer)
{
    FileCopyLayer *previous = g_layer;
    g_layer = layer;
    return previous;
}

bool SameFileContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(kChunk);
        const QByteArray y = fb.read(kChunk);
        if (x != y)
            return false;
        // Guards against an endless loop when reads yield nothing although the end is not
        // reported.
        if (x.isEmpty())
            break;
    }
    return fb.atEnd();
}

bool CopyFileVerified(const QString &source, const QString &target, QString *error)
{
    QString why;
    if (fileCopyLayer().copy(source, target, &why) && SameFileContent(source, target))
        return true;
    // This also removes a file that stood under the target's name before the call, so do not pass
    // a target whose old content must survive a failure.
    QFile::remove(target);
    // An empty reason means the copy itself reported no error, so the comparison is what failed.
    if (error)
        *error = why.isEmpty() ? QStringLiteral("복사한 화일이 원본과 다릅니다: ") + source : why;
    return false;
}

bool RemoveFileIfPresent(const QString &path)
{
    // exists() follows links and is false for a link whose destination is gone; the second test
    // lets such a link be removed too.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    return QFile::remove(path);
}

} // namespace gw
