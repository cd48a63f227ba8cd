/*
 * Decides whether a login is needed, checks IDs and passwords against the users table and hands
 * the resulting name and rights to the session. RunLogin reads the shared switch and picks the
 * dialog or grants everything; CheckLogin goes through the whole table and, on success, writes the
 * workstation's copy, the last ID and the session. The password functions work through withUser
 * instead, which stops at the first record with the ID.
 */
#include "foundation/users.h"

#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "foundation/form_pass.h"
#include "foundation/form_pass_ok.h"
#include "foundation/form_pass_user.h"
#include "foundation/owner_info.h"
#include "foundation/password_hash.h"
#include "foundation/users_table.h"

#include <QFileInfo>
#include <QSet>

namespace gw {

namespace {

const QString kServer = QStringLiteral("SERVER");
const QString kPass = QStringLiteral("PASS");

IniFile sharedIni()
{
    return IniFile(SharedUserIniPath());
}

// Writes into the shared settings of a data folder that exists: a
// configured folder found missing (an unmounted share) gets nothing, not
// even its LOG folder.
void writeShared(const QString &key, bool value)
{
    const QString data = GetServerFolder();
    if (!QFileInfo(data).isDir())
        return;
    EnsureFolder(data, QStringLiteral("LOG"));
    sharedIni().writeBool(kServer, key, value);
}

IniFile ownIni()
{
    EnsureProgramLogFolder();
    return IniFile(ProgramUserIniPath());
}

void writeOwnRights(const QSet<QString> &rights, const QString *name)
{
    // Writes a value for each right code, 0 included, so nothing of the previous user's rights
    // stays behind: with only ADD and PRT in the set, those two become 1 and the others 0. A null
    // name leaves the stored USERNAME alone.
    ownIni().update([&](IniDocument &doc) {
        if (name)
            doc.setValue(kPass, QStringLiteral("USERNAME"), *name);
        for (const QString &code : Session::rightCodes())
            doc.setValue(kPass, code, rights.contains(code) ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    });
}

QSet<QString> rightsOf(const UserRow &row)
{
    // STAT is left out because it is no right: it says whether the account may log in, and
    // CheckLogin tests it separately.
    QSet<QString> rights;
    if (row.add) rights << QStringLiteral("ADD");
    if (row.rep) rights << QStringLiteral("REP");
    if (row.del) rights << QStringLiteral("DEL");
    if (row.prt) rights << QStringLiteral("PRT");
    if (row.sys) rights << QStringLiteral("SYS");
    return rights;
}

// Runs f on the first record whose ID (trailing blanks ignored) is id; false
// when none.
template <typename F>
bool withUser(const QString &id, F f)
{
    DataTable table;
    OpenUserTable(table);
    gwdb::Table &t = table.table();
    // Record numbers start at 1 and still count deleted records, hence the test in the loop. The
    // table lives only as long as this call, so f must copy out what it needs.
    for (quint32 n = 1; n <= t.recordCount(); ++n) {
        t.go(n);
        if (!t.isDeleted() && TrimRight(cp949::decode(t.text(t.fieldIndex(UserField::Id)))) == id) {
            f(t);
            return true;
        }
    }
    return false;
}

} // namespace

bool LoginsRequired()
{
    // A missing setting reads as false, so no login is asked for until the switch has been
    // written.
    return IniFile(SharedUserIniPath()).readBool(kServer, QStringLiteral("PASSUSER"), false);
}

void SetLoginsRequired(bool on)
{
    writeShared(QStringLiteral("PASSUSER"), on);
}

QString LastLoginId()
{
    return ReadStringSetting(kPass, QStringLiteral("USERID"), QString()).toLower();
}

bool RunLogin(bool atStartup)
{
    const IniFile shared = sharedIni();
    const bool required = shared.readBool(kServer, QStringLiteral("PASSUSER"), false);
    if (atStartup) {
        if (!required) {
            writeOwnRights(QSet<QString>(Session::rightCodes().begin(), Session::rightCodes().end()), nullptr);
            session().setLoginsOff();
            return true;
        }
        TFormPassOk form;
        form.setBoxStates(shared.readBool(kServer, QStringLiteral("DISPID"), true),
                          shared.readBool(kServer, QStringLiteral("DISPPASS"), false));
        const int result = prompts().execDialog(&form);
        // The box states are saved whatever the result, so they are kept even when the dialog is
        // cancelled.
        writeShared(QStringLiteral("DISPID"), form.showIdChecked());
        writeShared(QStringLiteral("DISPPASS"), form.showPassChecked());
        return result == QDialog::Accepted;
    }
    if (!required || CheckUserRight(QStringLiteral("SYS"), false)) {
        TFormPassUser form;
        prompts().execDialog(&form);
    } else {
        TFormPass form;
        prompts().execDialog(&form);
    }
    return true;
}

// Several records may hold the same ID, and the last active one whose password matches wins. If
// record 2 matches and record 5 has the same ID with another password, the login succeeds with
// record 2's rights while message holds record 5's verdict, so callers must go by the return
// value.
bool CheckLogin(const QString &id, const QString &password, QString &message)
{
    DataTable table;
    OpenUserTable(table);
    gwdb::Table &t = table.table();
    bool success = false;
    UserRow winner;
    for (quint32 n = 1; n <= t.recordCount(); ++n) {
        t.go(n);
        if (t.isDeleted())
            continue;
        const UserRow row = ReadUserRow(t);
        // A blank ID never matches, so a row without an ID cannot be logged into.
        if (row.id != id || row.id.isEmpty())
            continue;
        // The password is tested before STAT, so only someone who knows it learns that the account
        // is disabled.
        if (!VerifyPassword(password, row.passHash)) {
            message = QStringLiteral("암호를 정확하게 입력해주십시오.");
        } else if (row.stat) {
            winner = row;
            success = true;
            message.clear();
        } else {
            message = QStringLiteral("사용중지된 아이디/암호 입니다.\r관리자 확인요망.");
        }
    }
    // winner is a copy, so the table can be closed before the settings and the session are
    // written.
    table.close();
    if (success) {
        const QSet<QString> rights = rightsOf(winner);
        writeOwnRights(rights, &winner.name);
        WriteStringSetting(kPass, QStringLiteral("USERID"), id);
        session().setUser(winner.name, rights, false);
    }
    return success;
}

bool UserHasPassword(const QString &id)
{
    bool has = false;
    withUser(id, [&](gwdb::Table &t) { has = !ReadUserRow(t).passHash.isEmpty(); });
    return has;
}

bool CheckUserPassword(const QString &id, const QString &password)
{
    bool ok = false;
    withUser(id, [&](gwdb::Table &t) { ok = VerifyPassword(password, ReadUserRow(t).passHash); });
    return ok;
}

bool SetUserPassword(const QString &id, const QString &newPassword)
{
    // Hashed before the table is opened, so the record lock is not held during the hashing.
    const QString hash = HashPassword(newPassword);
    bool written = false;
    withUser(id, [&](gwdb::Table &t) {
        t.editRecord(t.recno(), [&] {
            // Under the lock: the record still holds that ID (another
            // workstation's user dialog may have given the row to another).
            UserRow row = ReadUserRow(t);
            if (t.isDeleted() || row.id != id)
                return;
            // The row was read afresh under the lock, so writing it back whole changes the hash
            // and keeps the other fields as they are now.
            row.passHash = hash;
            WriteUserRow(t, row);
            written = true;
        });
    });
    // withUser's own result would not do: it is true once a record was found, even if the check
    // under the lock then gave up.
    return written;
}

} // namespace gw
