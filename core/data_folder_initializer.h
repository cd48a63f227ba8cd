#pragma once
// Creating the tables of a new data folder. The table layer registers one
// step per table family (the creators); the start-up and the data-folder
// dialog run them when a folder is to be initialised. A folder is only ever
// initialised on a workstation that is not a network client, and a
// configured folder found empty is reported, never initialised silently:
// that choice is the caller's, this registry only runs the steps.

#include <QString>
#include <functional>

namespace gw {

class DataFolderInitializer {
public:
    using Step = std::function<void(const QString &dataFolder)>;

    // Adds a step (run in the order added). name identifies it; adding a
    // name again replaces that step. A step creates only what is missing in
    // the folder and never replaces an existing table.
    static void add(const QString &name, Step step);
    static void remove(const QString &name);
    static bool hasSteps();
    static void clear();

    // Creates folder when missing and runs every step on it (folder ends
    // with '/'). A step's exception stops the run and is passed on.
    static void run(const QString &folder);
};

// True when folder is missing or holds no entry at all.
bool IsFolderEmpty(const QString &folder);

// True when folder holds the postal-code table POSTCODE.DBF (any case), the
// mark of a usable data folder.
bool HoldsDatabase(const QString &folder);

// The message for a data folder that is wrong or holds no database.
QString WrongDataFolderMessage(const QString &folder);

enum class DataFolderStart { Ready, Initialised, Wrong };

// The start-up check of the data folder (GetServerFolder()): a folder that
// holds the database is Ready; the default data folder (ServerName blank,
// that is the program folder) of a workstation that is not a network client
// is initialised (Initialised); any other folder without the database is
// reported through ShowInfoMessage and left alone (Wrong). A step's
// exception is passed on.
DataFolderStart PrepareDataFolder();

} // namespace gw
