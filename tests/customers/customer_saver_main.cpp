// Another workstation saving new customers:
//   customers_saver DATAFOLDER COUNT PAUSE
//       opens GWM.DBF of the data folder, prints "ready", waits for a line
//       on standard input, then appends COUNT customers with AppendCustomer
//       (each the next free code), PAUSE milliseconds apart as a clerk's
//       saves are, and prints "done".
#include "core/cp949.h"
#include "customers/customer_records.h"
#include "data/table_catalog.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "engine/table.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const int count = std::stoi(argv[2]);
    const int pause = std::stoi(argv[3]);
    try {
        gw::DataTable gwm;
        gw::OpenTableFile(gwm, gw::CustomerTableFile(), QString::fromLocal8Bit(argv[1]));
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        for (int i = 0; i < count; ++i) {
            QString code;
            gw::AppendCustomer(gwm, code, [i](gwdb::Table &t) {
                t.setText(t.fieldIndexOrThrow(u"GWM01"), cp949::encode(QStringLiteral("저장%1").arg(i)));
            });
            QThread::msleep(pause);
        }
    } catch (const std::exception &e) {
        std::printf("error %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
