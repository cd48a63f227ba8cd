/*
 * Defines the layout of GWPASS.DBF, creates it for new data folders, and translates between its
 * records and UserRow. OpenUserTable is the way in: it probes the file, refuses one without the
 * expected fields, has convertLegacy rebuild an older layout, and only then opens the table for
 * the caller. Creation and conversion both take their fields from UserTableFields and store rows
 * with WriteUserRow, so the two produce the same format.
 */
#include "foundation/users_table.h"

#include "core/cp949.h"
#include "core/data_folder_initializer.h"
#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "core/text_routines.h"
#include "engine/field.h"
#include "foundation/owner_info.h"
#include "foundation/password_hash.h"

#include <QDir>
#include <cstdio>
#include <QFile>
#include <QFileInfo>

namespace gw {

namespace {

const QString kServer = QStringLiteral("SERVER");
const QString kFileName = QStringLiteral("GWPASS.DBF");
// Serves both as the list of logical fields a users table must have and as their order in a newly
// created one.
const QStringList kFlags = {QStringLiteral("ADD"), QStringLiteral("REP"), QStringLiteral("DEL"),
                            QStringLiteral("PRT"), QStringLiteral("SYS"), QStringLiteral("STAT")};

QString unreadableMessage()
{
    return QStringLiteral("사용자 테이블(GWPASS.DBF)을 읽을 수 없습니다.\r\r"
                          "테이블 암호 설정을 확인하시거나, 관리자에게 확인요망");
}

// True when the open table has the users table's fields.
bool isUsersTable(const gwdb::Table &t)
{
    if (t.fieldType(UserField::Name) != 'C' || t.fieldType(UserField::Id) != 'C'
        || t.fieldType(UserField::Pass) != 'C')
        return false;
    for (const QString &f : kFlags)
        if (t.fieldType(f) != 'L')
            return false;
    return true;
}

bool isCurrentLayout(const gwdb::Table &t)
{
    // Looks the fields up without checking that they exist, so isUsersTable has to pass first, as
    // it does in both callers.
    return !t.isEncrypted() && t.field(t.fieldIndex(UserField::Pass)).width >= 100
           && t.field(t.fieldIndex(UserField::Id)).width >= 10;
}

QString fieldText(const gwdb::Table &t, const QString &name)
{
    return cp949::decode(t.text(t.fieldIndex(name)));
}

void setFieldText(gwdb::Table &t, const QString &name, const QString &value)
{
    const int f = t.fieldIndex(name);
    // The width counts CP949 bytes, so a USERNAME of 20 holds ten Korean syllables. Longer values
    // are shortened without an error.
    t.setText(f, cp949::encode(cp949::cutText(value, t.field(f).width)));
}

// Rebuilds a legacy table at path into the current layout, exclusively.
void convertLegacy(const QString &path)
{
    gwdb::Table old;
    try {
        old.open(path, gwdb::OpenMode::Exclusive, UserTableKey());
    } catch (const gwdb::EngineError &e) {
        // A locked file gets its own message because the user can act on it by closing the other
        // programs; other engine errors are reported as an unreadable table.
        if (e.kind() == gwdb::ErrorKind::FileLocked)
            throw UserError(QStringLiteral("사용자 테이블(GWPASS.DBF)을 새 형식으로 바꾸려면 "
                                           "다른 컴퓨터의 프로그램을 모두 종료해야 합니다.\r\r"
                                           "종료후, 다시 실행해주십시오."));
        throw UserError(unreadableMessage());
    }
    if (!isUsersTable(old))
        throw UserError(unreadableMessage());
    if (isCurrentLayout(old))
        return; // another workstation converted it meanwhile

    // The rows are collected in memory and deleted ones dropped, so the survivors close up: with
    // record 2 deleted, the old record 3 becomes record 2.
    QList<UserRow> rows;
    for (quint32 n = 1; n <= old.recordCount(); ++n) {
        old.go(n);
        if (old.isDeleted())
            continue;
        UserRow row;
        row.name = TrimRight(fieldText(old, UserField::Name));
        row.id = TrimText(fieldText(old, UserField::Id));
        // The legacy field holds the plain password padded to the field's width, so it is trimmed
        // before hashing; otherwise the padding would become part of the password.
        row.passHash = HashPassword(TrimText(fieldText(old, UserField::Pass)));
        row.add = old.logical(old.fieldIndex(QStringLiteral("ADD")));
        row.rep = old.logical(old.fieldIndex(QStringLiteral("REP")));
        row.del = old.logical(old.fieldIndex(QStringLiteral("DEL")));
        row.prt = old.logical(old.fieldIndex(QStringLiteral("PRT")));
        row.sys = old.logical(old.fieldIndex(QStringLiteral("SYS")));
        row.stat = old.logical(old.fieldIndex(QStringLiteral("STAT")));
        rows.append(row);
    }

    const QFileInfo info(path);
    // The new file is built in the table's own folder, so the rename stays within one file system.
    // A leftover of an interrupted conversion is removed first.
    const QString temp = info.absolutePath() + QStringLiteral("/GWPASS.NEW.DBF");
    QFile::remove(temp);
    gwdb::Table::create(temp, UserTableFields());
    {
        gwdb::Table fresh;
        fresh.open(temp, gwdb::OpenMode::Exclusive);
        for (const UserRow &row : rows) {
            fresh.appendBlank();
            WriteUserRow(fresh, row);
            fresh.unlock();
        }
        // Closed before the rename, so the file is complete when it takes the table's name.
        fresh.close();
    }
    // Still holding the old file exclusively: nobody opens it meanwhile.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        // The old table is still in place when the rename fails; only the new copy is dropped, and
        // the next opening tries again.
        QFile::remove(temp);
        throw UserError(QStringLiteral("사용자 테이블(GWPASS.DBF)을 새 형식으로 바꾸지 못했습니다."));
    }
    old.close();
}

} // namespace

QString SystemManagerName()
{
    return QStringLiteral("전산관리자");
}

QByteArray UserTableKey()
{
    return TableCipherKey();
}

QString InitialSystemManagerId()
{
    const QString id = IniFile(SharedUserIniPath()).readString(kServer, QStringLiteral("ADMINID")).trimmed().toLower();
    // Cut to the ten characters USERID holds: "Manager01234" becomes "manager012".
    return id.isEmpty() ? QStringLiteral("admin") : id.left(10);
}

QList<gwdb::FieldDef> UserTableFields()
{
    // The widths 10 and 100 are the least isCurrentLayout accepts. Were either made smaller here,
    // each new table would count as legacy and be rebuilt at every opening.
    QList<gwdb::FieldDef> fields = {{UserField::Name, 'C', 20}, {UserField::Id, 'C', 10},
                                    {UserField::Pass, 'C', 100}};
    for (const QString &f : kFlags)
        fields.append({f, 'L', 1});
    return fields;
}

QString UserTablePath(const QString &folder)
{
    return FindPath(folder, kFileName);
}

void CreateUserTableIfMissing(const QString &folder)
{
    const QString path = UserTablePath(folder);
    if (QFileInfo::exists(path))
        return;
    gwdb::Table::create(path, UserTableFields());
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Exclusive);
    // The UserRow defaults already grant ADD, REP, DEL and PRT, but leave SYS and STAT off.
    // Without STAT, CheckLogin would turn the manager away even with the right password.
    UserRow manager;
    manager.name = SystemManagerName();
    manager.id = InitialSystemManagerId();
    manager.sys = true;
    manager.stat = true;
    t.appendBlank();
    WriteUserRow(t, manager);
    t.unlock();
    t.close();
}

void RegisterUserTableCreation()
{
    // Runs during static initialisation through kRegistered, so it only registers the callback; no
    // file is touched until a folder is initialised.
    DataFolderInitializer::add(QStringLiteral("GWPASS"), [](const QString &folder) {
        CreateUserTableIfMissing(folder);
    });
}

namespace {
// Every program that links the users table initialises new data folders
// with it.
const bool kRegistered = (RegisterUserTableCreation(), true);
} // namespace

void OpenUserTable(DataTable &table)
{
    table.close();
    table.setFolder(GetServerFolder());
    table.setTableName(kFileName);
    table.setPassword(UserTableKey());
    const QString path = table.path();
    bool legacy = false;
    {
        // The block closes the probe before convertLegacy runs, which needs the file exclusively
        // and would otherwise be locked out by this very handle.
        gwdb::Table probe;
        try {
            probe.open(path, gwdb::OpenMode::Shared, UserTableKey());
        } catch (const gwdb::EngineError &e) {
            // Only a wrong key or a damaged file becomes the readable message; a missing file or a
            // lock goes on to the caller as the engine's own error.
            if (e.kind() == gwdb::ErrorKind::WrongPassword || e.kind() == gwdb::ErrorKind::DamagedFile)
                throw UserError(unreadableMessage());
            throw;
        }
        if (!isUsersTable(probe))
            throw UserError(unreadableMessage());
        legacy = !isCurrentLayout(probe);
    }
    if (legacy)
        convertLegacy(path);
    table.open(gwdb::OpenMode::Shared);
}

UserRow ReadUserRow(const gwdb::Table &t)
{
    return UserRowOf(t, t.record());
}

UserRow UserRowOf(const gwdb::Table &t, const QByteArray &image)
{
    // Field positions come from t, so image must be a record of a table with the same layout.
    const auto field = [&](const QString &name) -> const gwdb::Field & { return t.field(t.fieldIndex(name)); };
    const auto text = [&](const QString &name) {
        return cp949::decode(gwdb::fieldcodec::text(field(name), image.constData()));
    };
    const auto flag = [&](const char *name) {
        return gwdb::fieldcodec::logical(field(QLatin1String(name)), image.constData());
    };
    UserRow row;
    // The name loses only its trailing blanks, while the ID and the hash go through TrimText.
    row.name = TrimRight(text(UserField::Name));
    row.id = TrimText(text(UserField::Id));
    row.passHash = TrimText(text(UserField::Pass));
    row.add = flag("ADD");
    row.rep = flag("REP");
    row.del = flag("DEL");
    row.prt = flag("PRT");
    row.sys = flag("SYS");
    row.stat = flag("STAT");
    return row;
}

void WriteUserRow(gwdb::Table &t, const UserRow &row)
{
    // Writes all nine fields, so a change to one must start from ReadUserRow, or the defaults of a
    // fresh UserRow overwrite the rest. A hash wider than USERPASS would be cut and no longer
    // verify.
    setFieldText(t, UserField::Name, row.name);
    setFieldText(t, UserField::Id, row.id);
    setFieldText(t, UserField::Pass, row.passHash);
    t.setLogical(t.fieldIndex(QStringLiteral("ADD")), row.add);
    t.setLogical(t.fieldIndex(QStringLiteral("REP")), row.rep);
    t.setLogical(t.fieldIndex(QStringLiteral("DEL")), row.del);
    t.setLogical(t.fieldIndex(QStringLiteral("PRT")), row.prt);
    t.setLogical(t.fieldIndex(QStringLiteral("SYS")), row.sys);
    t.setLogical(t.fieldIndex(UserField::Stat), row.stat);
}

} // namespace gw
