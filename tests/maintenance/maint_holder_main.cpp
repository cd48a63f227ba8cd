// Opens the table named on the command line in shared mode, prints "ready"
// and keeps it open until its standard input closes (or a line arrives).

#include "engine/table.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    gwdb::Table table;
    try {
        table.open(QString::fromLocal8Bit(argv[1]), gwdb::OpenMode::Shared);
    } catch (const std::exception &e) {
        std::printf("error %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    table.close();
    return 0;
}
