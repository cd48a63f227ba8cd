#pragma once
// A temporary data folder holding every table of the system and scripted
// prompts, with rows appended field by field and tables read back with
// python3-dbfread: the base of the record modules' fixtures. Header only,
// so only the test folders that stand on the tables pull the tables in.

#include "core/cp949.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace gw::test {

// Appends rows of (field, text) pairs to the table open opens, each in one
// append; a memo field gets the text as its memo.
inline void AppendRows(void (*open)(DataTable &), const QList<QList<QPair<QString, QString>>> &rows)
{
    DataTable t;
    open(t);
    gwdb::Table &table = t.table();
    for (const auto &row : rows) {
        table.appendRecord([&] {
            for (const auto &[name, value] : row) {
                const int i = table.fieldIndexOrThrow(name);
                if (table.fieldType(name) == 'M')
                    table.setMemo(i, cp949::encode(value));
                else
                    table.setText(i, cp949::encode(value));
            }
        });
    }
    t.close();
}

class DataFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        data = folders.dataFolder();
        CreateMissingTables(data);
        session().clearCidPopupHolds();
    }

    // Appends rows of (field, text) pairs to a table of the data folder;
    // a memo field gets the text as its memo.
    void appendRows(void (*open)(DataTable &), const QList<QList<QPair<QString, QString>>> &rows)
    {
        AppendRows(open, rows);
    }

    // The records (or the deleted ones) of a table of the data folder as
    // python3-dbfread reads them.
    QJsonArray records(const QString &file, bool deleted = false)
    {
        const QJsonObject o = testsupport::readDbf(data + file, true);
        EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool())
            << o.value(QStringLiteral("error")).toString().toStdString();
        return o.value(deleted ? QStringLiteral("deleted") : QStringLiteral("records")).toArray();
    }

    static QString field(const QJsonArray &records, int row, const char *name)
    {
        return records.at(row).toObject().value(QLatin1String(name)).toString();
    }

    TestFolders folders;
    ScriptedPrompts prompts;
    QString data;
};

} // namespace gw::test
