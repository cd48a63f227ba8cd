#pragma once
// The lists the maintenance dialogs are handed: each registered table file
// ("GWM.DBF/SMT" for a table with a memo file) with its opener, creator and
// converter, in the order the checks run.

#include "data/table_catalog.h"

#include <QStringList>

namespace gw {

struct TableRegistration {
    QString file;              // "GWM.DBF/SMT", "QNWITH.DBF"
    TableOpener opener = nullptr;
    TableCreator creator = nullptr;
    TableConverter converter = nullptr;
    const TableFile *table = nullptr;
};

// The system check's eighteen positions.
const QList<TableRegistration> &SystemCheckRegistrations();
// The delete-all command's seventeen entries (pick lists and the postal-code
// book are not among them and survive), each with its opener.
const QList<TableRegistration> &DeleteAllRegistrations();
// The backup's eighteen table files.
QStringList BackupTableFiles();

// The system check's MONTH folder hooks.
struct MonthFolderHooks {
    bool (*ensureTemplate)(DataTable &table) = nullptr;
    bool (*pack)(DataTable &table, const QString &fileName) = nullptr;
    TableCreator creator = nullptr;
    TableConverter converter = nullptr;
};
MonthFolderHooks MonthHooks();

// Every table file the system keeps in a data folder (the registered ones,
// the postal-code book and the COIN, TIME and MONTH templates).
const QList<const TableFile *> &AllTableFiles();

// The registration name of a table file: its file name, with "/SMT" when it
// has memo fields.
QString RegistrationName(const TableFile &file);

} // namespace gw
