#pragma once
// The reservation desk over a temporary data folder with every table, a set
// clock and scripted prompts; rows are appended to GWR.DBF / GWM.DBF by the
// data layer and read back with python3-dbfread.

#include "tests/support/data_folder_fixture.h"
#include "core/clock.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "data/tables_service.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_settings.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "tests/support/focused.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace gw::test {

class ReservationFixture : public DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        session().setLoginsOff();
        setNow(QStringLiteral("2024.05.01 10:30"));
    }
    void TearDown() override
    {
        form.reset();
        RecordForm::setRightChecker({});
        setClock({});
    }



    void setNow(const QString &text)
    {
        const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy.MM.dd HH:mm"));
        setClock([at] { return at; });
    }

    void openForm()
    {
        form = std::make_unique<TFormGWRMain>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(form->tablesOpen());
    }

    void key(int k) { QTest::keyClick(FocusedIn(form.get()), Qt::Key(k)); }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    template <class W = QWidget>
    W *control(const char *name) { return form->findChild<W *>(QLatin1String(name)); }
    QString mode() { return control<QLabel>("LabelMain")->text(); }

    // A reservation row: reception date and time, customer code, name.
    void addReservation(const QString &r03, const QString &r04, const QString &code = {},
                        const QString &name = {}, const QString &r01 = {})
    {
        appendRows(OpenReservationTable, {{{"GWR01", r01.isEmpty() ? r03 : r01}, {"GWR02", r04},
                                           {"GWR03", r03}, {"GWR04", r04}, {"GWR20", code}, {"GWR21", name}}});
    }

    // The next lookup answers "NEW" with this text in the given kind.
    void lookupAnswersNew(const QString &text, int kind = 0)
    {
        prompts.answerDialog([text, kind](QDialog *d) {
            d->findChild<QAbstractButton *>(QStringLiteral("RadioKind%1").arg(kind + 1))->click();
            d->findChild<TxEdit *>(QStringLiteral("EditSeek"))->SetText(text);
            d->findChild<QPushButton *>(QStringLiteral("BitBtnNew"))->click();
            return d->result();
        });
    }

    std::unique_ptr<TFormGWRMain> form;
};

} // namespace gw::test
