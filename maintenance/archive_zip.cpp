/*
 * Reads, unpacks and writes ZIP archives through libzip and reports its failures as UserError with
 * a Korean text. Reading and extraction both open the archive with openForReading and describe
 * members with entryAt, which decodes a name before judging its path; extraction finishes that
 * pass over the members before it writes the first file. Writing only registers the source files,
 * and zip_close does the compression, so the sources must exist until WriteArchive returns. The
 * handles free themselves when an exception unwinds, and libzip's error text has to be copied out
 * before that happens.
 */
#include "maintenance/archive_zip.h"

#include "core/cp949.h"
#include "core/gw_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace gw {

namespace {

// zip_discard drops pending changes instead of writing them, so an exception in WriteArchive
// leaves a file already at the archive path as it was.
struct ZipCloser {
    void operator()(zip_t *za) const
    {
        if (za)
            zip_discard(za);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t *f) const
    {
        if (f)
            zip_fclose(f);
    }
};

QString nameOf(const QString &archivePath)
{
    return QDir::toNativeSeparators(archivePath);
}

// The returned pointer belongs to the error object, so the text is copied into a QString while
// that object is still alive.
QString libzipText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

[[noreturn]] void failWith(const QString &archivePath, int code, const QString &detail)
{
    switch (code) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        throw UserError(QStringLiteral("압축(ZIP) 백업화일이 아니거나 손상된 화일입니다.\r\r")
                        + nameOf(archivePath));
    case ZIP_ER_NOENT:
        throw UserError(QStringLiteral("백업화일을 찾을 수 없습니다.\r\r") + nameOf(archivePath));
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        throw UserError(QStringLiteral("백업화일의 암호가 맞지 않습니다.\r\r")
                        + nameOf(archivePath));
    case ZIP_ER_CRC:
        throw UserError(QStringLiteral("백업화일이 손상되었습니다 (CRC 오류).\r\r")
                        + nameOf(archivePath));
    default:
        throw UserError(QStringLiteral("백업화일을 처리할 수 없습니다.\r\r") + nameOf(archivePath)
                        + QStringLiteral("\r") + detail);
    }
}

ZipHandle openForReading(const QString &archivePath)
{
    // isFile is false for a folder as well as for a missing path, so both get the not-found
    // message before libzip is asked.
    if (!QFileInfo(archivePath).isFile())
        failWith(archivePath, ZIP_ER_NOENT, {});
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY,
                         &code);
    if (!za) {
        // No archive handle exists to ask for the error here, so a temporary one is built from the
        // code zip_open stored. Its text must be taken before zip_error_fini.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString detail = libzipText(&error);
        zip_error_fini(&error);
        failWith(archivePath, code, detail);
    }
    return ZipHandle(za);
}

[[noreturn]] void failFromArchive(const QString &archivePath, zip_t *za)
{
    zip_error_t *error = zip_get_error(za);
    failWith(archivePath, zip_error_code_zip(error), libzipText(error));
}

[[noreturn]] void failFromFile(const QString &archivePath, zip_file_t *file)
{
    zip_error_t *error = zip_file_get_error(file);
    failWith(archivePath, zip_error_code_zip(error), libzipText(error));
}

ArchiveEntry entryAt(zip_t *za, zip_uint64_t i, const QString &archivePath)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) != 0)
        failFromArchive(archivePath, za);
    const QByteArray raw(st.name ? st.name : "");
    // The strict reading converts an unflagged name from CP437 and leaves a
    // UTF-8 flagged (or plain ASCII) one as it is.
    const char *strict = zip_get_name(za, i, ZIP_FL_ENC_STRICT);
    const bool utf8 = strict && raw == QByteArray(strict);

    ArchiveEntry e;
    e.index = i;
    e.path = DecodeArchiveName(raw, utf8);
    e.isFolder = e.path.endsWith(QLatin1Char('/'));
    // The closing slash comes off first so that a folder also gets a name: "COIN/" gives fileName
    // "COIN" and an empty folder, while "COIN/A.DBF" has its slash at 4 and gives "A.DBF" and
    // "COIN/".
    QString trimmed = e.path;
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    e.fileName = trimmed.mid(slash + 1);
    e.folder = slash >= 0 ? trimmed.left(slash + 1) : QString();
    // libzip marks which fields it filled in; those without their bit keep the defaults of
    // ArchiveEntry. An entry without a time keeps modified invalid, and ExtractArchive then sets
    // no file time.
    if (st.valid & ZIP_STAT_MTIME)
        e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
    if (st.valid & ZIP_STAT_SIZE)
        e.size = qint64(st.size);
    if (st.valid & ZIP_STAT_COMP_SIZE)
        e.compressedSize = qint64(st.comp_size);
    if (st.valid & ZIP_STAT_COMP_METHOD)
        e.method = st.comp_method;
    if (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
        e.encrypted = st.encryption_method != ZIP_EM_NONE;
    e.safe = IsSafeArchivePath(e.path);
    return e;
}

// The components of a safe path without empty and "." parts.
QStringList cleanComponents(const QString &path)
{
    QStringList out;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        out.append(part);
    }
    return out;
}

} // namespace

// The share saved, not the share left: 1000 bytes stored in 250 give 75. A member that grew gives
// a negative figure: 10 bytes stored in 15 give -50.
double ArchiveEntry::ratio() const
{
    if (size <= 0)
        return 0.0;
    return 100.0 * double(size - compressedSize) / double(size);
}

bool IsSafeArchivePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return false;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    // Only a whole component counts, so "A..B/C" passes while "A/../B" is refused although it
    // would stay inside.
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return !cleanComponents(path).isEmpty();
}

QString DecodeArchiveName(const QByteArray &raw, bool utf8)
{
    QString name = utf8 ? QString::fromUtf8(raw) : cp949::decode(raw);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

// Members with a refused path are still listed, with their safe field false; only ExtractArchive
// turns them into an error.
QList<ArchiveEntry> ReadArchiveList(const QString &archivePath)
{
    ZipHandle za = openForReading(archivePath);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    QList<ArchiveEntry> entries;
    for (zip_int64_t i = 0; i < count; ++i)
        entries.append(entryAt(za.get(), zip_uint64_t(i), archivePath));
    return entries;
}

QStringList ExtractArchive(const QString &archivePath, const QByteArray &password,
                           const QString &destFolder,
                           const std::function<void(int, int, const QString &)> &progress)
{
    ZipHandle za = openForReading(archivePath);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    QList<ArchiveEntry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        ArchiveEntry e = entryAt(za.get(), zip_uint64_t(i), archivePath);
        if (!e.safe)
            throw UserError(QStringLiteral("백업화일에 허용되지 않는 경로가 들어 있어 복구할 수 "
                                           "없습니다.\r\r")
                            + nameOf(archivePath) + QStringLiteral("\r") + e.path);
        entries.append(e);
    }

    const QDir dest(destFolder);
    QStringList written;
    const QByteArray pw = password;
    int done = 0;
    for (const ArchiveEntry &e : entries) {
        // Joining the cleaned components turns "./COIN//A.DBF" into "COIN/A.DBF". This form is
        // used on disk and in the result, while progress gets the stored path.
        const QString rel = cleanComponents(e.path).join(QLatin1Char('/'));
        if (e.isFolder) {
            dest.mkpath(rel);
        } else {
            const QString target = dest.filePath(rel);
            if (!QFileInfo(target).dir().exists() && !dest.mkpath(QFileInfo(rel).path()))
                throw UserError(QStringLiteral("폴더를 만들 수 없습니다: ")
                                + QDir::toNativeSeparators(QFileInfo(target).path()));
            // A null password tells libzip that none was given, so an encrypted member ends in the
            // password message instead of being tried with an empty one.
            std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index_encrypted(
                za.get(), e.index, 0, pw.isEmpty() ? nullptr : pw.constData()));
            if (!in)
                failFromArchive(archivePath, za.get());
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw UserError(QStringLiteral("화일을 만들 수 없습니다: ")
                                + QDir::toNativeSeparators(target));
            QByteArray buffer(1 << 16, Qt::Uninitialized);
            qint64 total = 0;
            // Reading has to go on until zip_fread returns 0, because libzip compares the CRC when
            // it reaches the end of the data; a mismatch then comes back as a negative count.
            for (;;) {
                const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
                if (n < 0)
                    failFromFile(archivePath, in.get());
                if (n == 0)
                    break;
                if (out.write(buffer.constData(), n) != n)
                    throw UserError(QStringLiteral("화일을 기록할 수 없습니다: ")
                                    + QDir::toNativeSeparators(target));
                total += n;
            }
            if (total != e.size)
                failWith(archivePath, ZIP_ER_INCONS, {});
            // Buffered bytes must reach the file before its time is set, as a later write would
            // move the modification time to now.
            if (!out.flush())
                throw UserError(QStringLiteral("화일을 기록할 수 없습니다: ")
                                + QDir::toNativeSeparators(target));
            if (e.modified.isValid())
                out.setFileTime(e.modified, QFileDevice::FileModificationTime);
            out.close();
            written.append(rel);
        }
        ++done;
        if (progress)
            progress(done, int(entries.size()), e.path);
    }
    return written;
}

namespace {

struct ProgressState {
    const std::function<void(double)> *callback;
};

// Runs inside zip_close. ud points to the ProgressState on WriteArchive's stack, which in turn
// points to the caller's function, so neither pointer may be kept beyond that call.
void progressThunk(zip_t *, double fraction, void *ud)
{
    auto *state = static_cast<ProgressState *>(ud);
    if (state && state->callback && *state->callback)
        (*state->callback)(fraction);
}

} // namespace

void WriteArchive(const QString &archivePath, const QList<QPair<QString, QString>> &files,
                  const std::function<void(double)> &progress)
{
    int code = 0;
    ZipHandle za(zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                          &code));
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString detail = libzipText(&error);
        zip_error_fini(&error);
        throw UserError(QStringLiteral("백업화일을 만들 수 없습니다.\r\r") + nameOf(archivePath)
                        + QStringLiteral("\r") + detail);
    }
    auto fail = [&](const QString &what) -> void {
        const QString detail = libzipText(zip_get_error(za.get()));
        throw UserError(QStringLiteral("백업화일을 만들 수 없습니다.\r\r") + nameOf(archivePath)
                        + QStringLiteral("\r") + what + QStringLiteral("\r") + detail);
    };
    for (const auto &[source, member] : files) {
        QString name = member;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        bool encodable = false;
        const QByteArray cp = cp949::encode(name, &encodable);
        const QByteArray bytes = encodable ? cp : name.toUtf8();
        // The CP949 bytes go in under the CP437 flag, which stores them as given without the UTF-8
        // mark; entryAt later sees such a Korean name differ from its strict reading and decodes
        // it as CP949.
        const zip_flags_t enc = encodable ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_UTF_8;
        zip_source_t *src
            = zip_source_file(za.get(), QFile::encodeName(source).constData(), 0, -1);
        if (!src)
            fail(source);
        const zip_int64_t idx = zip_file_add(za.get(), bytes.constData(), src,
                                             ZIP_FL_OVERWRITE | enc);
        if (idx < 0) {
            // The archive takes over a source only when zip_file_add succeeds; on failure it is
            // still ours to free.
            zip_source_free(src);
            fail(source);
        }
        if (zip_set_file_compression(za.get(), zip_uint64_t(idx), ZIP_CM_BZIP2, 9) != 0)
            fail(source);
    }
    ProgressState state{&progress};
    if (progress)
        zip_register_progress_callback_with_state(za.get(), 0.01, progressThunk, nullptr, &state);
    // The archive file is produced here. On failure libzip keeps the handle, so fail can read its
    // error and ZipCloser discards it; on success the handle is already freed, and release
    // prevents a second free.
    if (zip_close(za.get()) != 0)
        fail(QString());
    za.release();
}

} // namespace gw
