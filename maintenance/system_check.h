#pragma once
// The system check and repair of a data folder ("시스템점검"), without its
// dialog. It knows no table by itself: the caller registers every table
// with its opener, creator and converter, and the routines of the postal
// codes, the COIN and TIME tables and the MONTH folder.
//
// Normal check: every index file is deleted and rebuilt by the table's
// opener, and every table is packed.
// Both checks first hold every table they work on; while any one is
// missing or open on another workstation nothing is touched (no index
// deleted, nothing copied or packed) and every such table is named.
// Detailed check: every table is copied into a safety folder
// OLD<YYMMDDHHMMSS> (a new folder each time, never overwritten; each copy
// is read back and compared), tables whose structure differs from what the
// creator makes now (or all, with "full") are recreated and refilled from
// their copies by their converters, then the normal check runs. Should
// anything fail while tables are recreated, every table already touched is
// put back from its copy and named in the message.

#include "maintenance/maint_common.h"
#include "maintenance/maint_table_hold.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace gw {

class DataTable;

// The built-in families the check handles besides the registered tables.
struct SystemCheckRoutines {
    // POSTCODE.DBF of the data folder.
    std::function<void(DataTable &, const QString &dataFolder)> openPostCode;
    std::function<bool(DataTable &, const QString &path)> createPostCode;
    std::function<void(DataTable &newTable, DataTable &oldTable)> convertPostCode;
    // COIN/DB<account>.DBF: opened with the six-character account id.
    std::function<void(DataTable &, const QString &dataFolder, const QString &account)> openCoin;
    std::function<bool(DataTable &, const QString &path)> createCoin;
    std::function<void(DataTable &newTable, DataTable &oldTable)> convertCoin;
    // TIME/QN<nnnn>.DBF: opened by its own file name (leading zeros kept).
    std::function<void(DataTable &, const QString &dataFolder, const QString &fileName)> openSchedule;
    std::function<bool(DataTable &, const QString &path)> createSchedule;
    std::function<void(DataTable &newTable, DataTable &oldTable)> convertSchedule;
    // MONTH folder hooks: template check, pack of one file, creator, converter.
    std::function<void(DataTable &)> ensureMonthTemplate;
    std::function<void(DataTable &, const QString &fileName)> packMonth;
    std::function<bool(DataTable &, const QString &path)> createMonth;
    std::function<void(DataTable &newTable, DataTable &oldTable)> convertMonth;
};

// The process-wide name of the current safety folder ("OLD" + stamp), set
// when the check dialog is shown; ShowConvertProblem names it.
QString &OldFolderStamp();
QString NewOldFolderStamp(const QString &dataFolder);

// The conversion-problem message of the check (old memo texts not carried
// over, or the numbers left blank when lostValues lists them), naming the
// safety folder; installed as the converters' report while a detailed
// check runs.
void ShowSystemCheckConvertProblem(const QString &area, const QStringList &lostValues = {});

class SystemCheck {
public:
    QString dataFolder;
    QList<MaintTableEntry> tables;      // check order; first empty entry ends
    SystemCheckRoutines routines;
    bool withPostCode = false;          // "우편번호검사"
    bool full = false;                  // "전체자료적용"
    QString safetyFolderName;           // "OLD..." (NewOldFolderStamp when empty)

    // Label and progress (position, maximum) of the step in progress.
    std::function<void(const QString &label, int position, int maximum)> progress;

    bool runNormal();
    bool runDetailed();

    QStringList failedFiles;            // missing or not exclusive, in order found
    QList<bool> sameStructure;          // per registered position
    QStringList restoredTables;         // put back after an error part-way
    QString errorMessage;               // the error that stopped a phase

    QString safetyFolder() const;       // full path

private:
    struct Folder;
    void fail(const QString &name);
    void step(const QString &label);
    QList<MaintTableEntry> registered() const;
    QList<Folder> listFolders() const;
    // Holds every table the check works on (the postal codes when asked
    // for, the registered tables, every listed folder table) before any
    // file is touched; each missing (when missingFails) or busy one is a
    // failure. False, with nothing held, unless every hold was had.
    bool holdEverything(const QList<MaintTableEntry> &regs, const QList<Folder> &folders,
                        bool missingFails, const QString &registeredLabel,
                        const QString &folderLabel);
    void packTable(const QString &path);
    bool makeFolders(const QStringList &relative);
    bool recreateAndRefill(const QList<MaintTableEntry> &regs, const QList<Folder> &folders,
                           const QString &work);
    // Every table stays held from the start of a check until it ends (a
    // detailed check's holds carry over into the normal check after it).
    TableHolds m_holds;
    int m_position = 0;
    int m_maximum = 0;
};

// Texts of the check's result messages.
QString SystemCheckFailureMessage(const QString &dataFolder, const QStringList &failed);
QString SystemCheckDoneMessage(const QString &dataFolder, bool detailed);

} // namespace gw
