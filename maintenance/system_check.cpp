/*
 * Checks and repairs the tables of a data folder in two ways. runNormal deletes the indexes, lets
 * the openers build them again and packs the tables. runDetailed copies the tables into a dated
 * safety folder, compares structures unless full is set, then builds new tables in TMP, refills
 * them from the copies and swaps them in through recreateAndRefill. Both first lock their tables
 * with holdEverything and report through failedFiles and errorMessage. A successful detailed run
 * leaves its holds in m_holds for the normal run after it, which drops them at its end.
 */
#include "maintenance/system_check.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/gw_error.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "data/table_catalog.h"
#include "data/table_framework.h"
#include "engine/index.h"
#include "maintenance/file_copy.h"
#include "maintenance/maint_table_hold.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace gw {

namespace {

// Both runs walk these folders in this order. DATA is listed and copied like the others, but
// recreateAndRefill has no creator or converter for it.
const QStringList kSubFolders = {QStringLiteral("COIN"), QStringLiteral("TIME"),
                                 QStringLiteral("DATA"), QStringLiteral("MONTH")};
const QString kPostCode = QStringLiteral("POSTCODE.DBF");

// The data folder of the check running (for the conversion-problem message).
QString &checkDataFolder()
{
    // Set by runDetailed; while it is empty the message falls back to the server folder.
    static QString folder;
    return folder;
}

// Names starting with "사본" (copy) mark tables that the detailed check holds and copies but neither
// compares nor recreates.
bool isCopyName(const QString &name)
{
    return name.trimmed().startsWith(QStringLiteral("사본"));
}

// An empty text passes too, so callers must check the length themselves, as runNormal does for the
// TIME names.
bool digitsOrBlanks(const QString &text)
{
    for (QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char(' ')))
            return false;
    return true;
}

void removeIndexOf(const QString &folder, const QString &tableFile)
{
    RemoveFileIfPresent(FileInFolder(folder, IndexFileName(tableFile)));
}

void openTableFile(DataTable &t, const QString &folder, const QString &name, gwdb::OpenMode mode)
{
    t.setFolder(folder);
    t.setTableName(name);
    t.open(mode);
}

} // namespace

// One subfolder as found when a run starts: sub is the fixed name used in messages and
// comparisons, path is what FindPath gave for it, files are the .DBF names in it.
struct SystemCheck::Folder {
    QString sub;
    QString path;
    QStringList files;
};

QString &OldFolderStamp()
{
    static QString stamp;
    return stamp;
}

QString NewOldFolderStamp(const QString &dataFolder)
{
    const QString base = QStringLiteral("OLD")
        + currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
    QString name = base;
    // A check on 5 March 2024 at 14:07:09 gives OLD240305140709; if that exists, _1 is added, then
    // _2, until the name is free.
    for (int n = 1; QFileInfo::exists(FindPath(dataFolder, name)); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

// A filled list means numbers that did not fit; an empty list means lost memo text. Both messages
// name the safety folder, where the copies of the old tables are.
void ShowSystemCheckConvertProblem(const QString &area, const QStringList &lostValues)
{
    const QString safety = QDir::toNativeSeparators(
        JoinPath(checkDataFolder().isEmpty() ? GetServerFolder() : checkDataFolder(), OldFolderStamp()));
    const QString head = QStringLiteral("사용자의 데이타베이스화일중에서 [ ") + area
        + QStringLiteral(" ] 부분에서 문제발생\r\r");
    if (!lostValues.isEmpty()) {
        // Numbers too large for their new fields were left blank.
        QString list;
        // At most 20 values are shown: 23 lost values give 20 lines and a last line counting 3
        // more.
        for (int i = 0; i < lostValues.size() && i < 20; ++i)
            list += lostValues[i] + QLatin1Char('\r');
        if (lostValues.size() > 20)
            list += QStringLiteral("... 외 %1건\r").arg(lostValues.size() - 20);
        ShowInfoMessage(head
                        + QStringLiteral("새 자료구조의 숫자 칸에 들어가지 않는 값이 있어 비워 두었습니다.\r"
                                         "------------------------------------------------------------\r")
                        + list
                        + QStringLiteral("\r원래의 값은 ") + safety
                        + QStringLiteral(" 폴더의 자료에 그대로 남아 있으니 확인하여 다시 입력하십시오."));
        return;
    }
    ShowInfoMessage(head
                    + QStringLiteral("현재 버전의 프로그램에서 인식하지 못하는 문제가 있어\r"
                                     "참고사항(메모)에 기록된 내용이 삭제되었습니다. \r\r"
                                     "만약, 참고사항(메모)에 중요한 내용이 기록되어있다면\r")
                    + safety
                    + QStringLiteral(" 폴더자체를 압축해서\r"
                                     "홈페이지-수리센터로 보내주면 복구하여 드립니다.\r\r감사합니다."));
}

QString SystemCheck::safetyFolder() const
{
    return JoinPath(dataFolder, safetyFolderName);
}

void SystemCheck::fail(const QString &name)
{
    failedFiles.append(name);
}

void SystemCheck::step(const QString &label)
{
    ++m_position;
    if (progress)
        progress(label, m_position, m_maximum);
}

QList<MaintTableEntry> SystemCheck::registered() const
{
    QList<MaintTableEntry> out;
    for (const MaintTableEntry &e : tables) {
        // The first entry with a blank name ends the list; entries after it are ignored, even when
        // filled.
        if (e.entry.trimmed().isEmpty())
            break;
        out.append(e);
    }
    return out;
}

void SystemCheck::packTable(const QString &path)
{
    gwdb::Table table;
    table.open(path, gwdb::OpenMode::Exclusive);
    // Keep the index the opener just built current through the pack.
    std::unique_ptr<gwdb::CompoundIndex> index;
    const QString nsx = gwdb::CompoundIndex::pathFor(path);
    // Only a current index is opened for the pack; with a missing or outdated one the table is
    // packed alone.
    if (QFileInfo::exists(nsx)
        && gwdb::CompoundIndex::inspect(nsx, table).state == gwdb::IndexState::Current)
        index = gwdb::CompoundIndex::open(table, nsx);
    table.pack();
    index.reset();
    table.close();
}

bool SystemCheck::makeFolders(const QStringList &relative)
{
    for (const QString &r : relative) {
        if (EnsureFolder(dataFolder, r).isEmpty()) {
            errorMessage = FolderFailedMessage(FindPath(dataFolder, r));
            return false;
        }
    }
    return true;
}

// Every table the check works on is held before any file is touched: one
// that is missing (when that is a failure) or open elsewhere is recorded,
// and all of them are tried so that the message names every one. Nothing
// else happens unless every hold was had.
bool SystemCheck::holdEverything(const QList<MaintTableEntry> &regs, const QList<Folder> &folders,
                                 bool missingFails, const QString &registeredLabel,
                                 const QString &folderLabel)
{
    // A missing file is a failure only when needed is set; a file that exists but cannot be held
    // always is.
    auto tryHold = [&](const QString &path, const QString &shown, bool needed) {
        if (!QFileInfo(path).isFile()) {
            if (needed)
                fail(shown);
        } else if (!m_holds.hold(path)) {
            fail(shown);
        }
    };
    if (withPostCode)
        tryHold(FileInFolder(dataFolder, kPostCode), kPostCode, true);
    for (const MaintTableEntry &e : regs) {
        // The normal run passes empty labels and so does not step while it takes the holds.
        if (!registeredLabel.isEmpty())
            step(registeredLabel + e.entry.trimmed());
        tryHold(FileInFolder(dataFolder, EntryTableFile(e.entry)), EntryTableFile(e.entry), missingFails);
    }
    for (const Folder &folder : folders) {
        for (const QString &name : folder.files) {
            if (!folderLabel.isEmpty())
                step(folderLabel + name);
            tryHold(JoinPath(folder.path, name), folder.sub + QLatin1Char('/') + name, missingFails);
        }
    }
    if (failedFiles.isEmpty())
        return true;
    // One failure gives up the holds already had, so a refused check does not keep other users
    // out.
    m_holds.clear();
    return false;
}

QList<SystemCheck::Folder> SystemCheck::listFolders() const
{
    QList<Folder> folders;
    for (const QString &sub : kSubFolders) {
        const QString path = FindPath(dataFolder, sub);
        folders.append({sub, path, FilesWithExtension(path, QStringLiteral("DBF"))});
    }
    return folders;
}

// Rebuilds indexes and packs tables under the holds. False comes either with names in failedFiles
// (table missing or in use) or with errorMessage from an exception; tables finished before the
// exception stay as they are then.
bool SystemCheck::runNormal()
{
    failedFiles.clear();
    errorMessage.clear();
    struct Release {
        SystemCheck *c;
        ~Release() { c->m_holds.clear(); }
    } release{this};
    const QList<Folder> folders = listFolders();
    int listed = 0;
    for (const Folder &folder : folders)
        listed += int(folder.files.size());
    // Set before the first step, since step() hands the maximum on with each position. With 20
    // folder tables and the postal code it is 99 + 20 + 1 = 120.
    m_maximum = 99 + listed + (withPostCode ? 1 : 0);
    m_position = 0;
    const QList<MaintTableEntry> regs = registered();
    if (!holdEverything(regs, folders, true, QString(), QString()))
        return false;
    try {
        if (withPostCode) {
            step(QStringLiteral("인덱스검사: ") + kPostCode);
            removeIndexOf(dataFolder, kPostCode);
            if (routines.openPostCode) {
                DataTable t;
                routines.openPostCode(t, dataFolder);
                t.close();
            }
            packTable(FileInFolder(dataFolder, kPostCode));
        }
        for (const MaintTableEntry &e : regs) {
            step(QStringLiteral("인덱스검사: ") + e.entry.trimmed());
            const QString path = FileInFolder(dataFolder, EntryTableFile(e.entry));
            // The old index goes first so that the opener builds a new one, and t is closed again
            // before packTable opens the file exclusively. Without an opener the table is packed
            // with no index.
            removeIndexOf(dataFolder, QFileInfo(path).fileName());
            if (e.opener) {
                DataTable t;
                e.opener(t, dataFolder);
                t.close();
            }
            packTable(path);
        }
        for (const Folder &folder : folders) {
            for (const QString &name : folder.files) {
                step(QStringLiteral("인덱스검사: ") + name);
                const QString path = JoinPath(folder.path, name);
                removeIndexOf(folder.path, name);
                const QString bare = QString(name).remove(QLatin1Char(' '));
                // Twelve characters without blanks fit a name such as AB202403.DBF, whose
                // characters 3 to 8 (202403) go to the routine. QNCOIN.DBF has ten and is passed
                // over.
                if (folder.sub == QLatin1String("COIN") && bare.size() == 12 && routines.openCoin) {
                    DataTable t;
                    routines.openCoin(t, dataFolder, name.mid(2, 6));
                    t.close();
                    packTable(path);
                } else if (folder.sub == QLatin1String("TIME") && name.size() == 10
                           && digitsOrBlanks(name.mid(2, 4)) && routines.openSchedule) {
                    // Reached for ten characters with digits or blanks at 3 to 6, as in
                    // AB2024.DBF. QNTIME.DBF is as long but has letters there and is passed over.
                    DataTable t;
                    routines.openSchedule(t, dataFolder, name);
                    t.close();
                    packTable(path);
                } else if (folder.sub == QLatin1String("MONTH") && routines.packMonth) {
                    // The month routine is left to do the packing itself. A DATA table matches no
                    // branch and just loses its index here.
                    DataTable t;
                    routines.packMonth(t, name);
                    t.close();
                }
            }
        }
    } catch (const std::exception &e) {
        errorMessage = exceptionMessage(e);
        return false;
    }
    return true;
}

// Works in stages, each of which must succeed before the next: hold, make folders, copy and
// verify, delete indexes, compare, recreate. The postal-code table goes through its own copy and
// rebuild before the others. False comes with failedFiles, errorMessage or both; restoredTables
// names the tables undone after a failure.
bool SystemCheck::runDetailed()
{
    failedFiles.clear();
    restoredTables.clear();
    errorMessage.clear();
    m_holds.clear();
    // The holds stay for the normal check that follows a successful run.
    struct ReleaseOnFailure {
        SystemCheck *c;
        // False until the very end, so an early return or an exception frees the tables.
        bool ok = false;
        ~ReleaseOnFailure()
        {
            if (!ok)
                c->m_holds.clear();
        }
    } releaseOnFailure{this};
    if (safetyFolderName.isEmpty())
        safetyFolderName = NewOldFolderStamp(dataFolder);
    const QString safety = safetyFolder();
    const QList<Folder> folders = listFolders();
    int listed = 0;
    for (const Folder &folder : folders)
        listed += int(folder.files.size());
    m_maximum = 4 * (99 + listed) + (withPostCode ? 3 : 0);
    m_position = 0;
    const QList<MaintTableEntry> regs = registered();
    // One flag per registered table, false meaning that it is to be recreated. With full set the
    // comparison is skipped, the flags stay false and no table is spared for having the right
    // structure.
    sameStructure = QList<bool>(regs.size(), false);

    // Check: every table must be ours alone before anything is written;
    // each stays held from here to the end of the check, so that no other
    // workstation writes into a table that is then copied, replaced or
    // refilled. A registered table that is missing is no failure here.
    if (!holdEverything(regs, folders, false, QStringLiteral("검사: "), QStringLiteral("점검: ")))
        return false;

    // Every folder the check writes into must be there before anything is
    // written; a file in the way stops the check naming the folder.
    QStringList needed = {QStringLiteral("TMP"), safetyFolderName};
    // Parents stand before their subfolders in the list: the safety folder before its COIN, TMP
    // before TMP/COIN.
    for (const QString &sub : kSubFolders)
        needed << sub << safetyFolderName + QLatin1Char('/') + sub
               << QStringLiteral("TMP/") + sub;
    if (!makeFolders(needed))
        return false;
    const QString work = FindPath(dataFolder, QStringLiteral("TMP"));
    // Converters report lost memo texts with the safety folder named.
    OldFolderStamp() = safetyFolderName;
    checkDataFolder() = dataFolder;
    // The hook is global; the destructor clears it on every way out, so later conversions
    // elsewhere do not show this message.
    struct HookScope {
        HookScope() { SetConvertProblemHook(ShowSystemCheckConvertProblem); }
        ~HookScope() { SetConvertProblemHook({}); }
    } hookScope;

    try {
        // The postal codes, when asked for, come first.
        if (withPostCode) {
            const QString path = FileInFolder(dataFolder, kPostCode);
            const QString copy = JoinPath(safety, kPostCode);
            QString error;
            // The verified copy must exist before the live table is replaced, since the converter
            // reads the old records from it.
            if (!CopyFileVerified(path, copy, &error)) {
                fail(kPostCode);
                errorMessage = error;
                return false;
            }
            removeIndexOf(dataFolder, kPostCode);
            removeIndexOf(safety, kPostCode);
            step(QStringLiteral("생성: ") + kPostCode);
            // Without both routines the table keeps its records and structure, and only its index
            // has gone.
            if (routines.createPostCode && routines.convertPostCode) {
                const QString built = JoinPath(work, kPostCode);
                DataTable scratch;
                if (!routines.createPostCode(scratch, built))
                    throw UserError(QStringLiteral("화일을 만들 수 없습니다: ") + kPostCode);
                step(QStringLiteral("추가: ") + kPostCode);
                {
                    // The inner block ends the use of both tables before installFrom locks the
                    // built file for itself.
                    DataTable nt, ot;
                    openTableFile(nt, work, kPostCode, gwdb::OpenMode::Exclusive);
                    openTableFile(ot, safety, kPostCode, gwdb::OpenMode::Shared);
                    routines.convertPostCode(nt, ot);
                }
                if (!m_holds.holdFor(path).installFrom(built, path))
                    throw UserError(QStringLiteral("화일을 바꿀 수 없습니다: ") + kPostCode);
            }
        }

        // Copies, each read back and compared; nothing in the data folder
        // changes before all of them are there.
        auto copyTable = [&](const QString &from, const QString &to, const QString &file,
                             const QString &shown) {
            // The table and its memo file are copied alike; a file that does not exist is no
            // failure, as a table need not have a memo.
            for (const QString &name : {file, MemoFileName(file)}) {
                const QString source = FileInFolder(from, name);
                if (!QFileInfo(source).isFile())
                    continue;
                QString error;
                if (!CopyFileVerified(source, JoinPath(to, QFileInfo(source).fileName()), &error)) {
                    // Recorded without stopping the loops below, so failedFiles ends up naming
                    // each table whose copy failed.
                    fail(shown);
                    errorMessage = error;
                    return;
                }
            }
        };
        for (const MaintTableEntry &e : regs) {
            step(QStringLiteral("복사: ") + e.entry.trimmed());
            const QString file = QFileInfo(FileInFolder(dataFolder, EntryTableFile(e.entry))).fileName();
            copyTable(dataFolder, safety, file, EntryTableFile(e.entry));
        }
        for (const Folder &folder : folders) {
            for (const QString &name : folder.files) {
                step(QStringLiteral("복사: ") + name);
                copyTable(folder.path, JoinPath(safety, folder.sub), name,
                          folder.sub + QLatin1Char('/') + name);
            }
        }
        // One failed copy ends the check here, before the indexes of these tables are deleted or
        // the tables replaced.
        if (!failedFiles.isEmpty())
            return false;
        for (const MaintTableEntry &e : regs) {
            removeIndexOf(dataFolder, EntryTableFile(e.entry));
            removeIndexOf(safety, EntryTableFile(e.entry));
        }
        for (const Folder &folder : folders) {
            for (const QString &name : folder.files) {
                removeIndexOf(folder.path, name);
                removeIndexOf(JoinPath(safety, folder.sub), name);
            }
        }

        // Structure comparison against what each creator makes now (the
        // current table is opened through its hold).
        if (!full) {
            for (int i = 0; i < regs.size(); ++i) {
                const MaintTableEntry &e = regs[i];
                step(QStringLiteral("구조검사: ") + e.entry.trimmed());
                const QString file = EntryTableFile(e.entry);
                // The flag stays false here, but recreateAndRefill skips these tables by the same
                // two tests.
                if (isCopyName(file) || !e.creator)
                    continue;
                const QString templ = JoinPath(work, file);
                DataTable scratch;
                // No verdict without a template: the flag stays false, and recreateAndRefill calls
                // the creator again, where a failure stops the run.
                if (!e.creator(scratch, templ))
                    continue;
                const QString current = FileInFolder(dataFolder, file);
                // A registered table that is missing keeps false as well and so gets created.
                if (QFileInfo(current).isFile()) {
                    DataTable a, b;
                    openTableFile(a, work, file, gwdb::OpenMode::Shared);
                    openTableFile(b, dataFolder, file, gwdb::OpenMode::Shared);
                    sameStructure[i] = CompareStructures(b.table(), a.table());
                }
                RemoveFileIfPresent(templ);
                RemoveFileIfPresent(JoinPath(work, MemoFileName(file)));
            }
        }

        if (!recreateAndRefill(regs, folders, work))
            return false;
    } catch (const std::exception &e) {
        errorMessage = exceptionMessage(e);
        return false;
    }
    releaseOnFailure.ok = failedFiles.isEmpty();
    return releaseOnFailure.ok;
}

// Each table to be recreated is built in the work folder (created, then
// refilled from its copy) and only then put in place of the held table,
// held before its name appears. Should anything fail, every table already
// put in place goes back to its copy.
bool SystemCheck::recreateAndRefill(const QList<MaintTableEntry> &regs, const QList<Folder> &folders,
                                    const QString &work)
{
    const QString safety = safetyFolder();
    // One table on its way from its creator to the data folder. installed tells putBack whether
    // the live table has been replaced or just work files exist.
    struct Rebuilt {
        QString live;        // in the data folder
        QString built;       // in the work folder
        QString copy;        // in the safety folder
        QString shown;       // in messages
        QString label;       // in the progress label
        std::function<void(DataTable &, DataTable &)> converter;
        bool installed = false;
    };
    QList<Rebuilt> rebuilt;
    auto removeTableFiles = [](const QString &path) {
        RemoveFileIfPresent(path);
        RemoveFileIfPresent(gwdb::Table::memoPathFor(path));
        RemoveFileIfPresent(gwdb::CompoundIndex::pathFor(path));
    };
    // Three cases: a table not yet installed only loses its work files; an installed one with a
    // copy goes back to that copy; an installed one without a copy is deleted.
    auto putBack = [&]() {
        for (const Rebuilt &r : rebuilt) {
            if (!r.installed) {
                removeTableFiles(r.built);
                continue;
            }
            if (QFileInfo(r.copy).isFile()) {
                const QFileInfo copy(r.copy);
                const QString memoCopy = FileInFolder(copy.path(), MemoFileName(copy.fileName()));
                // The copy travels through the work folder because installFrom moves its source
                // away, and the safety folder must keep its files.
                bool ok = CopyFileVerified(r.copy, r.built, nullptr);
                if (ok && QFileInfo(memoCopy).isFile())
                    ok = CopyFileVerified(memoCopy, gwdb::Table::memoPathFor(r.built), nullptr);
                if (ok)
                    m_holds.holdFor(r.live).installFrom(r.built, r.live);
            } else {
                // The table did not exist before the check.
                removeTableFiles(r.live);
            }
            // An index made for the rebuilt table would not fit the old one.
            RemoveFileIfPresent(gwdb::CompoundIndex::pathFor(r.live));
            restoredTables.append(r.shown);
        }
    };
    auto recreate = [&](const std::function<bool(DataTable &, const QString &)> &creator,
                        const QString &live, const QString &built, const QString &copy,
                        const QString &shown, const QString &label,
                        const std::function<void(DataTable &, DataTable &)> &converter) {
        // Leftovers in the work folder go first. The entry is appended before the creator runs, so
        // putBack also clears away a half-made file.
        removeTableFiles(built);
        rebuilt.append({live, built, copy, shown, label, converter, false});
        DataTable scratch;
        if (!creator(scratch, built))
            throw UserError(QStringLiteral("화일을 만들 수 없습니다: ") + shown);
    };
    auto folderOf = [&](const QString &sub) -> const Folder * {
        for (const Folder &f : folders)
            if (f.sub == sub)
                return &f;
        return nullptr;
    };

    QString working;   // the table in hand, named with an error
    try {
        for (int i = 0; i < regs.size(); ++i) {
            const MaintTableEntry &e = regs[i];
            step(QStringLiteral("생성: ") + e.entry.trimmed());
            const QString file = EntryTableFile(e.entry);
            if (isCopyName(file) || sameStructure[i] || !e.creator)
                continue;
            const QString live = FileInFolder(dataFolder, file);
            const QString name = QFileInfo(live).fileName();
            recreate(e.creator, live, JoinPath(work, name), JoinPath(safety, name), file,
                     e.entry.trimmed(), e.converter);
        }
        // Marks the border in rebuilt: indexes below it are registered tables, those from it on
        // are folder tables.
        const int registeredCount = int(rebuilt.size());
        struct FolderFamily {
            QString sub;
            std::function<bool(DataTable &, const QString &)> creator;
            std::function<void(DataTable &, DataTable &)> converter;
            QString templateName;
        };
        // Folder tables have no structure comparison and are rebuilt in each detailed run,
        // provided their family has a creator. MONTH has no template name here; its template is
        // left to ensureMonthTemplate.
        const QList<FolderFamily> families = {
            {QStringLiteral("COIN"), routines.createCoin, routines.convertCoin,
             QStringLiteral("QNCOIN.DBF")},
            {QStringLiteral("TIME"), routines.createSchedule, routines.convertSchedule,
             QStringLiteral("QNTIME.DBF")},
            {QStringLiteral("MONTH"), routines.createMonth, routines.convertMonth, QString()},
        };
        for (const FolderFamily &family : families) {
            const Folder *folder = folderOf(family.sub);
            if (!folder || !family.creator)
                continue;
            const QString workFolder = FindPath(work, family.sub);
            for (const QString &name : folder->files) {
                step(QStringLiteral("생성: ") + name);
                if (!isCopyName(name))
                    recreate(family.creator, JoinPath(folder->path, name), JoinPath(workFolder, name),
                             JoinPath(JoinPath(safety, family.sub), name),
                             family.sub + QLatin1Char('/') + name, name, family.converter);
            }
            // A missing template is made straight in the data folder, as there are no old records
            // to carry over.
            if (!family.templateName.isEmpty()
                && !QFileInfo(FileInFolder(folder->path, family.templateName)).isFile()) {
                DataTable scratch;
                family.creator(scratch, JoinPath(folder->path, family.templateName));
            }
        }
        if (routines.ensureMonthTemplate) {
            DataTable scratch;
            routines.ensureMonthTemplate(scratch);
        }

        // Starts only when each creator has succeeded, so a creator that fails leaves the tables
        // to be replaced untouched.
        for (int i = 0; i < rebuilt.size(); ++i) {
            Rebuilt &r = rebuilt[i];
            working = r.shown;
            // A registered table without a converter gets no step here; a folder table always
            // does. With 5 registered entries, index 5 is the first that steps in any case.
            const bool labelled = i >= registeredCount || r.converter;
            if (labelled)
                step(QStringLiteral("추가: ") + r.label);
            // Without a converter or an old copy the new table goes in just as its creator made
            // it.
            if (r.converter && QFileInfo(r.copy).isFile()) {
                const QFileInfo built(r.built), copy(r.copy);
                DataTable nt, ot;
                openTableFile(nt, built.path(), built.fileName(), gwdb::OpenMode::Exclusive);
                // Clears out records the creator may have put in, so that the refill does not add
                // to them.
                nt.table().zap();
                openTableFile(ot, copy.path(), copy.fileName(), gwdb::OpenMode::Shared);
                r.converter(nt, ot);
            }
            if (!m_holds.holdFor(r.live).installFrom(r.built, r.live))
                throw UserError(QStringLiteral("화일을 바꿀 수 없습니다: ") + r.shown);
            // Set only after the swap succeeded; an entry left false makes putBack spare the live
            // table.
            r.installed = true;
        }
    } catch (const std::exception &e) {
        errorMessage = working.isEmpty() ? exceptionMessage(e)
                                         : working + QStringLiteral(": ") + exceptionMessage(e);
        putBack();
        return false;
    }
    return true;
}

QString SystemCheckFailureMessage(const QString &dataFolder, const QStringList &failed)
{
    QString text = QStringLiteral("시스템점검을 중지하였습니다.\r\r화일의 생성,복사등의 작업에 "
                                  "문제가 있습니다.\r현재 프로그램이 설치된 ")
        + QDir::toNativeSeparators(dataFolder) + QStringLiteral(" 폴더를 압축하여\r")
        + SupportCentreText()
        + QStringLiteral("에 올려주세요\r\r\r다음과 같은 화일들을 찾지못하거나 다른사용자가 "
                         "사용중입니다.\r------------------------------------------------------------\r");
    // Lists at most 100 names: with 130 failures the text shows 100 and a last line counting the
    // other 30.
    for (int i = 0; i < failed.size() && i < 100; ++i)
        text += failed[i] + QLatin1Char('\r');
    if (failed.size() > 100)
        text += QStringLiteral("... 외 %1개\r").arg(failed.size() - 100);
    return text;
}

// The normal check points to the detailed one as the next step; after the detailed one the text
// asks for the data folder to be sent in.
QString SystemCheckDoneMessage(const QString &dataFolder, bool detailed)
{
    if (detailed)
        return QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 더 이상 "
                              "다른 작업을 하지 마시고\r현재 프로그램이 설치된 ")
            + QDir::toNativeSeparators(dataFolder) + QStringLiteral(" 폴더를 압축하여\r")
            + SupportCentreText() + QStringLiteral("에 올려주시기 바랍니다.");
    return QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 "
                          "[정밀검사]를 체크하고\r다시 한번 실행하십시요.\r\r손상된 자료가 발견될 "
                          "경우 삭제하므로 자료보관(BackUp)\r작업을 먼저 하십시요.");
}

} // namespace gw
