#pragma once
// A temporary data folder initialised by the data layer (every table of the
// system), and descriptions of the tables the tests append rows to.
// Scripted prompts answer.

#include "core/cp949.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace gw::test {

class CustomerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        data = folders.dataFolder();
        // The data layer's own creators and (by default) openers.
        CreateMissingTables(data);
        session().clearCidPopupHolds();
    }

    // Appends rows of (field, text) pairs to a table of the data folder.
    void appendRows(void (*open)(DataTable &), const QList<QList<QPair<QString, QString>>> &rows)
    {
        DataTable t;
        open(t);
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
        const QJsonObject o = testsupport::readDbf(data + file, true);
        EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << o.value(QStringLiteral("error")).toString().toStdString();
        return o.value(deleted ? QStringLiteral("deleted") : QStringLiteral("records")).toArray();
    }

    TestFolders folders;
    ScriptedPrompts prompts;
    QString data;
};

} // namespace gw::test
