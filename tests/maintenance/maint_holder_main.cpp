// Another workstation, for the maintenance tests.
//   maint_table_holder TABLE            opens TABLE shared, prints "ready" and
//                                       keeps it open until its standard input
//                                       closes (or a line arrives)
//   maint_table_holder --try TABLE      one short attempt to open TABLE shared:
//                                       prints "ready" or "error ..." and ends
//   maint_table_holder --append TABLE TEXT
//                                       appends a record whose first field is
//                                       TEXT, prints "ready" or "error ..."
//   maint_table_holder --letters        prints the program-name letters the
//                                       backup and restore dialogs use

#include "engine/engine_settings.h"
#include "engine/table.h"
#include "maintenance/maint_common.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    if (mode == "--letters") {
        std::printf("%s\n", gw::ProgramNameLetters().toUtf8().constData());
        return 0;
    }
    const bool once = mode == "--try" || mode == "--append";
    if (once && argc < 3)
        return 2;
    if (once) {
        gwdb::EngineSettings::setLockTimeoutMs(200);
        gwdb::EngineSettings::setLockRetryMs(20);
    }
    gwdb::Table table;
    try {
        table.open(QString::fromLocal8Bit(argv[once ? 2 : 1]), gwdb::OpenMode::Shared);
        if (mode == "--append") {
            table.appendBlank();
            table.setText(0, QByteArray(argc > 3 ? argv[3] : ""));
            table.post();
            table.unlock();
        }
    } catch (const std::exception &e) {
        std::printf("error %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    if (once)
        return 0;
    std::string line;
    std::getline(std::cin, line);
    table.close();
    return 0;
}
