#pragma once
// Shared set-up of the waybill tests: stamped customers in GWM.DBF, the
// waybill settings in KRMAIN.INI, the shipped templates under sys and a
// fixed clock.

#include "waybills/krd_settings.h"
#include "waybills/krd_templates.h"
#include "core/clock.h"
#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "data/tables_service.h"
#include "engine/condition.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "engine/table.h"
#include "printing/print_host.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/data_folder_fixture.h"

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

namespace gw::test {

using Fields = QList<QPair<QString, QString>>;

// A data folder with every table of the system and scripted prompts.
using AccountsFixture = DataFolderFixture;

class WaybillFixture : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        setClock([this] { return now; });
        RegisterWaybillTemplates();
        DataFolderInitializer::run(data);
    }
    void TearDown() override
    {
        setClock({});
        AccountsFixture::TearDown();
    }

    // Customers, each stamped with kStamp unless its GWM99 is given.
    void addCustomers(const QList<Fields> &rows)
    {
        DataTable t;
        OpenCustomerTable(t);
        gwdb::Table &tb = t.table();
        for (const Fields &row : rows) {
            const quint32 recno = tb.appendBlank();
            tb.setText(tb.fieldIndexOrThrow(u"GWM99"), kStamp);
            for (const auto &[field, value] : row) {
                const int i = tb.fieldIndexOrThrow(field);
                if (tb.field(i).type == 'M')
                    tb.setMemo(i, cp949::encode(value));
                else
                    tb.setText(i, cp949::encode(value));
            }
            tb.unlock(recno);
        }
    }

    // The customer table filtered to the stamp, at its first customer.
    void openSource(DataTable &t)
    {
        OpenCustomerTable(t);
        t.cursor().setOrder(0);
        t.cursor().setFilter(gwdb::Condition::compare("GWM99", gwdb::CompareOp::Equal, kStamp));
        t.cursor().first();
    }

    void setSettings(const QList<QPair<QString, QString>> &values)
    {
        IniFile ini(KrMainIniPath());
        for (const auto &[k, v] : values)
            ini.writeString(QStringLiteral("SET"), k, v);
    }

    // The next print dialog writes a text file.
    void answerTextFile(const QString &out)
    {
        prompts.answerDialog([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        prompts.answerFile(out);
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int waybillRows() { return int(records(QStringLiteral("KRDEXT.DBF")).size()); }

    static inline const QByteArray kStamp = "6C17101500";
    QDateTime now{QDate(2026, 12, 17), QTime(10, 15, 0)};
};

} // namespace gw::test
