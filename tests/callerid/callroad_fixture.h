#pragma once
// A data folder with the system's tables and a few customers for the caller
// road tests, and readers for the call log.
#include "callerid/caller_match.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace gw::test {

struct CustomerRow {
    QString code, name, company, mobile, office, home, notes;
};

// Writes one customer with its phone keys (digits of each phone).
inline void addCustomer(DataTable &gwm, const CustomerRow &row)
{
    gwdb::Table &t = gwm.table();
    t.appendBlank();
    auto put = [&](const char *f, const QString &v) {
        if (!v.isEmpty())
            t.setText(t.fieldIndex(QString::fromLatin1(f)), cp949::encode(v));
    };
    put("GWM05", row.code.rightJustified(10, u' '));
    put("GWM01", row.name);
    put("GWM24", row.company);
    put("GWM12", row.mobile);
    put("CID12", row.mobile);
    put("GWM27", row.office);
    put("CID27", row.office);
    put("GWM34", row.home);
    put("CID34", row.home);
    if (!row.notes.isEmpty())
        t.setMemo(t.fieldIndex(QStringLiteral("GWM88")), cp949::encode(row.notes));
    t.post();
    t.unlock();
}

class CallRoadData {
public:
    explicit CallRoadData(int edition = 1)
    {
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        session().edition = edition;
        session().clearCidPopupHolds();
        session().resetCustomerFieldCaptions();
    }
    ~CallRoadData()
    {
        session().edition = 1;
        session().clearCidPopupHolds();
    }
    void addCustomers(const QList<CustomerRow> &rows)
    {
        DataTable gwm;
        OpenCustomerTable(gwm);
        for (const auto &r : rows)
            addCustomer(gwm, r);
        gwm.close();
    }
    QString callLogPath() const { return folders.dataFolder() + QStringLiteral("CIDLOG.DBF"); }
    // Rows of the call log as python-dbfread reads them (memo fields as
    // their block pointers).
    QJsonArray callLogRows() const
    {
        return testsupport::readDbf(callLogPath(), true).value("records").toArray();
    }
    // A memo of the n-th (0-based) call-log row, read through the engine.
    QString callLogMemo(int row, const char *field) const
    {
        DataTable log;
        OpenCallLogTable(log);
        log.cursor().setOrder(0);
        log.cursor().first();
        for (int i = 0; i < row; ++i)
            log.cursor().next();
        return cp949::decode(log.cursor().memo(field));
    }

    TestFolders folders;
    ScriptedPrompts prompts;
};

} // namespace gw::test
