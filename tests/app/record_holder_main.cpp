// Another workstation holding a record:
//   app_record_holder TABLE RECNO   opens TABLE shared, locks record RECNO,
//                                   prints "ready" and keeps the lock until
//                                   its standard input closes (or a line
//                                   arrives); "error ..." when it cannot.
#include "engine/table.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    gwdb::Table table;
    try {
        table.open(QString::fromLocal8Bit(argv[1]), gwdb::OpenMode::Shared);
        table.lockRecord(quint32(std::stoul(argv[2])));
    } catch (const std::exception &e) {
        std::printf("error %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    table.unlock();
    table.close();
    return 0;
}
