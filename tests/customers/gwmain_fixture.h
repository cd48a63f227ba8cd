#pragma once
// A temporary data folder with the customer table (GWM.DBF, its 78 fields
// and 38 tags), the call log, the event log and the two ledgers, and the
// customer forms' openers registered over it. Scripted prompts answer.

#include "cp949.h"
#include "customer_data.h"
#include "dbfread.h"
#include "scripted_prompts.h"
#include "session.h"
#include "table_framework.h"
#include "test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace gw::test {

inline gwdb::FieldDef C(const char *n, int w) { return {QLatin1String(n), 'C', w, 0}; }
inline gwdb::FieldDef N(const char *n, int w) { return {QLatin1String(n), 'N', w, 0}; }
inline gwdb::FieldDef M(const char *n) { return {QLatin1String(n), 'M', 10, 0}; }
inline gwdb::FieldDef L(const char *n) { return {QLatin1String(n), 'L', 1, 0}; }

inline TableDescription customerDescription()
{
    TableDescription d;
    d.fileName = QStringLiteral("GWM.DBF");
    d.maxFieldCount = 200;
    d.fields = {C("GWM01", 10), C("GWM02", 22), C("GWM03", 4), C("GWM04", 10), C("GWM05", 10),
                C("GWM06", 2), C("GWM07", 10), C("GWM08", 14), C("GWM09", 14), M("GWM10"),
                C("GWM12", 14), C("GWM14", 14), M("GWM15"), C("GWM17", 7), C("GWM18", 34),
                C("GWM19", 20), C("GWM20", 20), C("GWM21", 7), C("GWM22", 40), C("GWM23", 40),
                C("GWM24", 30), C("GWM25", 14), C("GWM26", 14), C("GWM27", 14), C("GWM27B", 14),
                C("GWM28", 14), C("GWM31", 7), C("GWM32", 40), C("GWM33", 40), C("GWM34", 14),
                C("GWM34B", 14), C("GWM35", 14), C("GWM39", 1), M("GWM41"), M("GWM43"),
                C("GWM50", 10), L("GWM50X"), C("GWM50LUN", 10), C("GWM51", 10), L("GWM51X"),
                C("GWM51LUN", 10), C("GWM52", 10), L("GWM52X"), C("GWM52LUN", 10), N("GWM55", 10),
                N("GWM56", 10), N("GWM57", 10), N("GWM58", 10), N("GWM59", 10), C("GWM65", 91),
                C("GWM66", 100), C("GWM70", 10), C("GWM71", 10), L("GWM75"), L("GWM76"),
                L("GWM80"), C("GWM81", 12), C("GWM82", 16), C("GWM83", 12), C("GWM84", 12),
                C("GWM85", 16), C("GWM86", 16), M("GWM88"), C("GWM99", 10), C("CID12", 13),
                C("CID27", 13), C("CID27B", 13), C("CID34", 13), C("CID34B", 13), C("CID35", 13),
                C("CID28", 13), C("CID12N", 4), C("CID27N", 4), C("CID27BN", 4), C("CID34N", 4),
                C("CID34BN", 4), C("CID35N", 4), C("CID28N", 4)};
    auto tag = [](const char *n, bool desc = false) {
        return gwdb::TagDef{QByteArray(n), QByteArray(n), QByteArray(), desc};
    };
    auto filled = [](const char *n) {
        return gwdb::TagDef{QByteArray(n), QByteArray(n), QByteArray("!EMPTY(") + n + ")", false};
    };
    for (const char *n : {"GWM01", "GWM04", "GWM05", "GWM06", "GWM07", "GWM08", "GWM09", "GWM17", "GWM19",
                          "GWM20", "GWM21", "GWM24", "GWM26", "GWM31"})
        d.tags << tag(n);
    for (const char *n : {"GWM55", "GWM56", "GWM57"})
        d.tags << tag(n, true);
    for (const char *n : {"GWM70", "GWM99", "GWM80"})
        d.tags << tag(n);
    for (const char *n : {"GWM50LUN", "GWM51LUN", "GWM52LUN", "CID12", "CID34", "CID27", "CID34B", "CID27B",
                          "CID35", "CID28", "CID12N", "CID34N", "CID27N", "CID34BN", "CID27BN", "CID35N", "CID28N"})
        d.tags << filled(n);
    d.tags << gwdb::TagDef{QByteArray("TAG"), QByteArray("DELETED()"), QByteArray(), false};
    d.orderAfterOpen = 1;
    return d;
}

inline TableDescription callLogDescription()
{
    TableDescription d;
    d.fileName = QStringLiteral("CIDLOG.DBF");
    d.fields = {C("DATE", 10), C("TIME", 8), C("EXT", 5), C("COM", 5), C("TEL", 14), C("DURATION", 8),
                L("NULL"), C("STAT", 8), C("OPNAME", 10), C("DBNAME", 8), C("CODE", 10), M("MEMO"),
                M("MEMO88"), M("NAME"), C("CODE2", 10), M("MEMO2")};
    return d;
}

inline TableDescription eventLogDescription()
{
    TableDescription d;
    d.fileName = QStringLiteral("QNEVENT.DBF");
    d.fields = {C("QNEVENT01", 10), C("QNEVENT02", 5), C("QNEVENT03", 3), C("QNEVENT04", 4),
                C("QNEVENT05", 10), C("QNEVENT06", 10)};
    return d;
}

inline TableDescription ledgerDescription(const char *file, int keyWidth)
{
    TableDescription d;
    d.fileName = QLatin1String(file);
    d.fields = {C("GWLST01", keyWidth), C("GWLST02", 10), C("GWLST05", 30)};
    d.tags = {gwdb::TagDef{QByteArray("GWLST01"), QByteArray("GWLST01+GWLST02"), QByteArray(), false}};
    return d;
}

class CustomerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        data = folders.dataFolder();
        for (const TableDescription &d : {customerDescription(), callLogDescription(), eventLogDescription(),
                                          ledgerDescription("GWLST.DBF", 11), ledgerDescription("GWLST2.DBF", 10)})
            ASSERT_TRUE(CreateDescribedStructure(d, data + d.fileName));
        CustomerDataAccess access;
        const QString folder = data;
        access.openCustomers = [folder](DataTable &t) { OpenDescribedTable(t, customerDescription(), folder); };
        access.openCallLog = [folder](DataTable &t) { OpenDescribedTable(t, callLogDescription(), folder); };
        access.openEventLog = [folder](DataTable &t) { OpenDescribedTable(t, eventLogDescription(), folder); };
        access.openReceivables = [folder](DataTable &t) {
            OpenDescribedTable(t, ledgerDescription("GWLST.DBF", 11), folder);
        };
        access.openCashBook = [folder](DataTable &t) {
            OpenDescribedTable(t, ledgerDescription("GWLST2.DBF", 10), folder);
        };
        SetCustomerDataAccess(access);
        session().cidPopupEnabled = true;
    }
    void TearDown() override { SetCustomerDataAccess({}); }

    // Appends rows of (field, text) pairs to a table of the data folder.
    void appendRows(const TableDescription &d, const QList<QList<QPair<QString, QString>>> &rows)
    {
        DataTable t;
        OpenDescribedTable(t, d, data);
        for (const auto &row : rows) {
            const quint32 recno = t.table().appendBlank();
            for (const auto &[field, value] : row)
                t.table().setText(t.table().fieldIndexOrThrow(field), cp949::encode(value));
            t.table().unlock(recno);
        }
        t.close();
    }

    QJsonArray records(const QString &file, bool deleted = false)
    {
        const QJsonObject o = testsupport::readDbf(data + file, file == QLatin1String("GWM.DBF")
                                                                   || file == QLatin1String("CIDLOG.DBF"));
        EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << o.value(QStringLiteral("error")).toString().toStdString();
        return o.value(deleted ? QStringLiteral("deleted") : QStringLiteral("records")).toArray();
    }

    TestFolders folders;
    ScriptedPrompts prompts;
    QString data;
};

} // namespace gw::test
