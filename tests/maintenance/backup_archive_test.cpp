// The archive layer: bzip2 members read back by Python's zipfile, CP949
// and '\' member names, unsafe paths, old password-protected archives.

#include "core/cp949.h"
#include "core/gw_error.h"
#include "maintenance/archive_zip.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

using namespace gw;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Members as Python's zipfile sees them: name (cp949 when not flagged
// UTF-8), compression type, size, and the bytes.
QJsonArray pythonList(const QString &archive)
{
    // zipfile decodes a name without the UTF-8 flag (0x800) as cp437. Encoding it back to cp437
    // recovers the stored bytes, which are then read as cp949. The member data travels as base64
    // because JSON cannot carry raw bytes.
    const char *script = R"(
import sys, zipfile, json, base64
out = []
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        name = i.filename if i.flag_bits & 0x800 else i.filename.encode('cp437').decode('cp949')
        out.append({'name': name, 'type': i.compress_type, 'size': i.file_size,
                    'data': base64.b64encode(z.read(i)).decode()})
print(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral(GW_PYTHON3), {QStringLiteral("-c"), QString::fromUtf8(script), archive});
    p.waitForFinished(30000);
    // If the script fails it prints no JSON, the document is null and the array empty, so the
    // caller's check on the member count reports it.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Writes an archive with raw member names (bytes as given) and optional
// encryption, as older versions and other tools wrote them.
void writeRawArchive(const QString &path, const QList<QPair<QByteArray, QByteArray>> &members,
                     quint16 encryption = ZIP_EM_NONE, const char *password = nullptr)
{
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto &[name, data] : members) {
        // The final 0 leaves the buffer with the caller. libzip reads it at zip_close, so the
        // bytes must live until then; the loop therefore binds references to the caller's list,
        // not copies.
        zip_source_t *src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        // Declaring the name as CP437 keeps the UTF-8 flag off and the bytes as given, which is
        // how raw CP949 names get into the archive.
        const zip_int64_t idx = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_CP437);
        ASSERT_GE(idx, 0);
        if (encryption != ZIP_EM_NONE)
            ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(idx), encryption, password), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

} // namespace

// Covers both name encodings in one archive: the Korean picture name fits CP949, the emoji name
// does not and has to be stored as UTF-8. The archive is checked by Python first and then by the
// program's own reader and extractor.
TEST(BackupArchive, MembersAreBzip2WithCp949NamesAndReadBack)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    const QByteArray table(20000, 'A');
    writeFile(src + "/GWM.DBF", table);
    // The length is given by hand: the byte 0x89 plus the 11 characters of "PNG picture" make 12.
    // As 0x89 cannot start a UTF-8 character, a detour through text would change the content.
    writeFile(src + "/IMAGE/홍길동 사진.jpg", QByteArray("\x89PNG picture", 12));
    writeFile(src + "/IMAGE/emoji😀.txt", "utf8 only");
    const QString archive = dir.filePath("GW250131.ZIP2");
    WriteArchive(archive, {{src + "/GWM.DBF", "GWM.DBF"},
                           {src + "/IMAGE/홍길동 사진.jpg", "IMAGE/홍길동 사진.jpg"},
                           {src + "/IMAGE/emoji😀.txt", "IMAGE\\emoji😀.txt"}});

    const QJsonArray members = pythonList(archive);
    ASSERT_EQ(members.size(), 3);
    QStringList names;
    for (const auto &v : members) {
        const QJsonObject m = v.toObject();
        names << m["name"].toString();
        EXPECT_EQ(m["type"].toInt(), 12) << m["name"].toString().toStdString();
    }
    // Members keep the order in which they were passed, and the backslash given for the emoji file
    // has become a slash.
    EXPECT_EQ(names, (QStringList{"GWM.DBF", "IMAGE/홍길동 사진.jpg", "IMAGE/emoji😀.txt"}));
    EXPECT_EQ(QByteArray::fromBase64(members[0].toObject()["data"].toString().toLatin1()), table);

    const QList<ArchiveEntry> list = ReadArchiveList(archive);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].fileName, "홍길동 사진.jpg");
    EXPECT_EQ(list[1].folder, "IMAGE/");
    EXPECT_EQ(list[0].method, 12);
    EXPECT_EQ(list[0].size, 20000);
    // The ratio is the share saved, not the share left: 20000 equal bytes shrink to a tiny
    // fraction under bzip2, so the value lies close to 100.
    EXPECT_GT(list[0].ratio(), 90.0);

    QTemporaryDir out;
    const QStringList written = ExtractArchive(archive, {}, out.path());
    EXPECT_EQ(written, names);
    EXPECT_EQ(readFile(out.filePath("IMAGE/홍길동 사진.jpg")), QByteArray("\x89PNG picture", 12));
}

TEST(BackupArchive, StoredBackslashesAndCp949NamesBecomeFolders)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("OLD.ZIP2");
    // Both names carry a literal backslash and no UTF-8 flag. The reader has to decode CP949 and
    // turn the separator into a slash, or extraction would create one file with a backslash in its
    // name.
    writeRawArchive(archive, {{"COIN\\DB000123.DBF", "coin"},
                              {cp949::encode(QStringLiteral("IMAGE\\사진.bmp")), "pic"}});
    const QList<ArchiveEntry> list = ReadArchiveList(archive);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].path, "COIN/DB000123.DBF");
    EXPECT_EQ(list[1].path, "IMAGE/사진.bmp");
    QTemporaryDir out;
    ExtractArchive(archive, {}, out.path());
    EXPECT_EQ(readFile(out.filePath("COIN/DB000123.DBF")), "coin");
    EXPECT_EQ(readFile(out.filePath("IMAGE/사진.bmp")), "pic");
}

TEST(BackupArchive, UnsafePathsAreRefusedBeforeAnythingIsWritten)
{
    // The last two go down one folder and up two, so they end one level above the target although
    // they begin harmlessly. The others climb at once, start at the root or name a drive.
    const QList<QByteArray> bad = {"../evil.txt", "/etc/evil.txt", "C:\\evil.txt",
                                   "IMAGE\\..\\..\\evil.txt", "a/../../evil.txt"};
    for (const QByteArray &name : bad) {
        QTemporaryDir dir;
        const QString archive = dir.filePath("BAD.ZIP2");
        // The good member comes first on purpose: an extractor that checked each name only when
        // reaching it would already have written GWM.DBF, and the empty-folder check below would
        // fail.
        writeRawArchive(archive, {{"GWM.DBF", "first"}, {name, "evil"}});
        // Two levels below the temporary folder, so a climb of one or two levels still lands
        // inside it, where the checks for evil.txt can find it.
        const QString dest = dir.filePath("data/tmp");
        QDir().mkpath(dest);
        try {
            ExtractArchive(archive, {}, dest);
            ADD_FAILURE() << "accepted " << name.constData();
        } catch (const UserError &e) {
            EXPECT_TRUE(e.message().contains("허용되지 않는 경로")) << e.message().toStdString();
        }
        EXPECT_TRUE(QDir(dest).isEmpty()) << name.constData();
        EXPECT_FALSE(QFile::exists(dir.filePath("evil.txt")));
        EXPECT_FALSE(QFile::exists(dir.filePath("data/evil.txt")));
    }
    // The rule looks at whole path parts: "a..b" merely contains two dots and passes, as does a
    // leading "./", while an empty path is refused.
    EXPECT_TRUE(IsSafeArchivePath("COIN/DB000123.DBF"));
    EXPECT_TRUE(IsSafeArchivePath("./GWM.DBF"));
    EXPECT_TRUE(IsSafeArchivePath("a..b/c"));
    EXPECT_FALSE(IsSafeArchivePath(""));
}

TEST(BackupArchive, OldPasswordArchivesNeedTheirPassword)
{
    // Runs the same checks for the traditional ZIP cipher and for AES-256. The listing shows a
    // member as encrypted without being given a password.
    for (quint16 method : {quint16(ZIP_EM_TRAD_PKWARE), quint16(ZIP_EM_AES_256)}) {
        QTemporaryDir dir;
        const QString archive = dir.filePath("GW240101.ZIP");
        writeRawArchive(archive, {{"GWM.DBF", QByteArray(5000, 'g')}}, method, "5287716");
        ASSERT_EQ(ReadArchiveList(archive).value(0).encrypted, true);

        QTemporaryDir good;
        ExtractArchive(archive, "5287716", good.path());
        EXPECT_EQ(readFile(good.filePath("GWM.DBF")), QByteArray(5000, 'g')) << method;

        // No password and a wrong one must both end in a UserError, which the user can be shown.
        for (const QByteArray &pw : {QByteArray(), QByteArray("1111111")}) {
            QTemporaryDir bad;
            EXPECT_THROW(ExtractArchive(archive, pw, bad.path()), UserError) << method;
        }
    }
}

TEST(BackupArchive, NotAZipIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("NOTZIP.ZIP2");
    writeFile(path, "this is not an archive at all, just text");
    try {
        ReadArchiveList(path);
        ADD_FAILURE();
    } catch (const UserError &e) {
        EXPECT_TRUE(e.message().contains("ZIP")) << e.message().toStdString();
    }
    // A path that does not exist gives the same kind of error as a file that is no archive, so
    // callers need one handler for both.
    EXPECT_THROW(ReadArchiveList(dir.filePath("MISSING.ZIP2")), UserError);
}
