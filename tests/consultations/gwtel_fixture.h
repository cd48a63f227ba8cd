#pragma once
// A temporary data folder with every table, scripted prompts, a set clock,
// and helpers to append rows and read tables back with python3-dbfread;
// with the consultation desk over it for the desk's own tests.

#include "tests/support/data_folder_fixture.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "foundation/record_form.h"
#include "consultations/gwtel_main.h"
#include "tests/support/focused.h"

#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace gw::test {

class ConsultFixture : public DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 25, 31)); });
        RecordForm::setRightChecker({});
    }
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        setClock({});
    }




};

// The consultation desk over that folder, driven by keys into its focused
// control; closed with the test.
class ConsultDeskFixture : public ConsultFixture {
protected:
    void TearDown() override
    {
        form.reset();
        ConsultFixture::TearDown();
    }
    void open()
    {
        form = std::make_unique<TFormGWTelMain>();
        form->show();
        ASSERT_TRUE(form->tablesOpen());
    }
    void press(Qt::Key key) { QTest::keyClick(FocusedIn(form.get()), key); }
    QString caption() { return form->findChild<QGroupBox *>(QStringLiteral("GroupBoxMain"))->title(); }
    QTableView *grid() { return form->findChild<QTableView *>(QStringLiteral("DBGridGWT")); }

    std::unique_ptr<TFormGWTelMain> form;
};

} // namespace gw::test
