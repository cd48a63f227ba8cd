/*
 * Test rows go into the tables through DataTable and are read back through a separate program, so
 * a mistake in the table code cannot hide itself. SetUp builds the tables in the chosen folder and
 * fixes the time at 2026-03-09 14:25:31; a test then calls appendRows, runs the code under test
 * and compares through records and field. The clock and the right checker live outside the
 * fixture, so TearDown puts both back for the next test.
 */
#pragma once
// A temporary data folder with every table, scripted prompts, a set clock,
// and helpers to append rows and read tables back with python3-dbfread.

#include "core/clock.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "foundation/record_form.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace gw::test {

class ConsultFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        data = folders.dataFolder();
        CreateMissingTables(data);
        // The session is not a member of the fixture, so holds from an earlier test could still be
        // there.
        session().clearCidPopupHolds();
        setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 25, 31)); });
        RecordForm::setRightChecker({});
    }
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        setClock({});
    }

    // Appends rows of (field, text) pairs to a table of the data folder.
    void appendRows(void (*open)(DataTable &), const QList<QList<QPair<QString, QString>>> &rows)
    {
        DataTable t;
        open(t);
        for (const auto &row : rows) {
            // The lambda fills the new record while appendRecord runs; a misspelt field name
            // throws instead of being passed over. The returned number is needed to unlock the
            // record.
            const quint32 recno = t.table().appendRecord([&] {
                for (const auto &[field, value] : row)
                    t.table().setText(t.table().fieldIndexOrThrow(field), cp949::encode(value));
            });
            t.table().unlock(recno);
        }
    }

    QJsonArray records(const QString &file, bool deleted = false)
    {
        const QJsonObject o = testsupport::readDbf(data + file, true);
        // A failed read is reported with the reader's error text, but the test goes on with the
        // array found, empty if the key is missing.
        EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << o.value(QStringLiteral("error")).toString().toStdString();
        return o.value(deleted ? QStringLiteral("deleted") : QStringLiteral("records")).toArray();
    }

    static QString field(const QJsonArray &records, int row, const char *name)
    {
        // A missing row, a missing field and a value that is no string all give an empty text.
        return records.at(row).toObject().value(QLatin1String(name)).toString();
    }

    TestFolders folders;
    ScriptedPrompts prompts;
    QString data;
};

} // namespace gw::test
