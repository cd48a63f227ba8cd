#pragma once
// A data folder in use by another workstation, for the maintenance
// commands started while others run. The folder has every table the system
// keeps, a schedule table in TIME and every index built; the other
// workstation is a second process (this test program again) that keeps the
// customer table and that schedule table open the way a running program
// does and, on the parent's word, saves a customer through the index it
// opened before.

#include "core/cp949.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "data/tables_registry.h"
#include "data/tables_support.h"
#include "engine/table.h"
#include "tests/support/second_process.h"

#include <QByteArray>
#include <QString>

namespace maint_test {

inline const QString kOtherSchedule = QStringLiteral("QN0001.DBF");
inline const QByteArray kOtherCustomerCode = "OTHER01";

// Every table, TIME/QN0001.DBF and every index file of the data folder.
inline void PrepareFolderInUse(const QString &data)
{
    gw::CreateMissingTables(data);
    gw::DataTable t;
    gw::CreateScheduleStructure(t, data + QStringLiteral("TIME/") + kOtherSchedule);
    for (const gw::TableRegistration &r : gw::SystemCheckRegistrations()) {
        r.opener(t);
        t.close();
    }
    gw::OpenPostCodeTable(t);
    t.close();
    gw::OpenScheduleTableFile(t, kOtherSchedule);
    t.close();
}

// The second process's part: "ready" once its tables are open; on "save"
// one customer is appended, then "saved" (or "error <message>").
inline void OtherWorkstationKeepsTablesOpenAndSaves()
{
    gw::DataTable customers, schedule;
    gw::OpenCustomerTable(customers);
    gw::OpenScheduleTableFile(schedule, kOtherSchedule);
    gw::test::TellParent("ready");
    if (gw::test::WaitForParent() != "save")
        return;
    try {
        gwdb::Table &t = customers.table();
        t.appendRecord([&] {
            t.setText(t.fieldIndexOrThrow(u"GWM05"), kOtherCustomerCode);
            t.setText(t.fieldIndexOrThrow(u"GWM01"), cp949::encode(QStringLiteral("다른컴퓨터")));
        });
        gw::test::TellParent("saved");
    } catch (const std::exception &e) {
        gw::test::TellParent((QByteArray("error ") + e.what()).constData());
    }
}

} // namespace maint_test
