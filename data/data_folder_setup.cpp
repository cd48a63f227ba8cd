/*
 * Builds a data folder's missing tables from the table registry and hands that routine to the
 * folder initialiser.
 */
#include "data/data_folder_setup.h"

#include "core/data_folder_initializer.h"
#include "core/paths.h"
#include "data/tables_registry.h"
#include "data/tables_support.h"
#include "engine/engine_error.h"

namespace gw {

void CreateMissingTables(const QString &folder)
{
    // Compared by address below, so the book is held back from the loop and added once.
    const TableFile *postCode = &PostCodeTableFile();
    QList<const TableFile *> files;
    for (const TableFile *f : AllTableFiles()) {
        if (f != postCode)
            files.append(f);
    }
    files.append(postCode);
    for (const TableFile *f : files) {
        const QString dir = f->subFolder.isEmpty() ? WithTrailingSlash(folder)
                                                   : EnsureFolder(folder, f->subFolder);
        // An empty dir means the folder failed; the throw ends the loop, and tables made before it
        // stay.
        if (dir.isEmpty() || !CreateFamilyStructureIfMissing(*f->family, dir + f->fileName))
            throw gwdb::EngineError(gwdb::ErrorKind::IoError,
                                    QStringLiteral("자료 화일을 만들 수 없습니다: ") + dir + f->fileName);
    }
}

void RegisterDataFolderSetup()
{
    DataFolderInitializer::add(QStringLiteral("tables"), CreateMissingTables);
}

} // namespace gw
