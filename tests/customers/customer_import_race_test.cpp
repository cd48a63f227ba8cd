// A sheet import and another workstation saving new customers at the same
// time on one data folder: every customer gets a code of its own (the free
// code and the append are one step under the table's append lock on both
// sides).
#include "data/data_folder_setup.h"
#include "data/table_catalog.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "foundation/sheet_import.h"
#include "tests/support/dbfread.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace gw;

TEST(CustomerImportRace, ImportAndASaverOnAnotherWorkstationNeverShareACode)
{
    test::TestFolders folders;
    const QString data = folders.dataFolder();
    CreateMissingTables(data);
    constexpr int kImported = 1000;
    constexpr int kSaved = 150;

    QProcess saver;
    saver.start(QStringLiteral(GW_TEST_BINARY_DIR "/customers_saver"), {data, QString::number(kSaved), QStringLiteral("3")});
    ASSERT_TRUE(saver.waitForStarted(10000));
    ASSERT_TRUE(saver.waitForReadyRead(20000));
    ASSERT_EQ(saver.readLine().trimmed(), QByteArray("ready"));

    DataTable gwm;
    OpenTableFile(gwm, CustomerTableFile(), data);
    SheetRows rows;
    for (int i = 0; i < kImported; ++i)
        rows.append(QStringList{QStringLiteral("가져옴%1").arg(i)});
    SheetImportJob job;
    job.table = &gwm;
    job.keyField = QStringLiteral("GWM05");
    job.fields = QStringList{QStringLiteral("GWM01")};
    saver.write("go\n");
    ASSERT_TRUE(saver.waitForBytesWritten(10000));
    EXPECT_EQ(AppendSheetRows(job, rows), kImported);
    ASSERT_TRUE(saver.waitForFinished(120000));
    EXPECT_EQ(saver.readAll().trimmed(), QByteArray("done"));
    gwm.close();

    const QJsonObject r = testsupport::readDbf(data + QStringLiteral("GWM.DBF"), true);
    ASSERT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
    const QJsonArray records = r["records"].toArray();
    ASSERT_EQ(records.size(), kImported + kSaved);
    QSet<QString> codes;
    QStringList twice;
    for (const QJsonValue &v : records) {
        const QString code = v.toObject()["GWM05"].toString();
        if (codes.contains(code))
            twice << code;
        codes.insert(code);
    }
    EXPECT_TRUE(twice.isEmpty()) << "codes given twice: " << twice.join(QLatin1Char(',')).toStdString();
}
