#pragma once
// A temporary data folder with every table, scripted prompts, a set clock,
// and helpers to append rows and read tables back with python3-dbfread.

#include "tests/support/data_folder_fixture.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "foundation/record_form.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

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

} // namespace gw::test
