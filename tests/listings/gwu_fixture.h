#pragma once
// The listing windows over a temporary data folder: edition 3, a stub clock,
// every right unless a test takes one away, GWU.DBF read back by dbfread.

#include "core/clock.h"
#include "core/session.h"
#include "data/tables_service.h"
#include "foundation/record_form.h"
#include "tests/support/customer_fixture.h"
#include "tests/support/focused.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSet>
#include <QTest>

namespace gw::test {

class ListingFixture : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        session().edition = 3;
        setClock([this] { return now; });
        RecordForm::setRightChecker([this](const QString &code) { return !refused.contains(code); });
    }
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        setClock({});
        session().edition = 1;
        CustomerFixture::TearDown();
    }

    // Appends listings of (field, text) pairs (memo fields GWU12 / GWU13 as memos).
    void appendListings(const QList<QList<QPair<QString, QString>>> &rows)
    {
        DataTable t;
        OpenListingTable(t);
        for (const auto &row : rows) {
            const quint32 recno = t.table().appendBlank();
            for (const auto &[f, v] : row) {
                const int i = t.table().fieldIndexOrThrow(f);
                if (f == QLatin1String("GWU12") || f == QLatin1String("GWU13"))
                    t.table().setMemo(i, cp949::encode(v));
                else
                    t.table().setText(i, cp949::encode(v));
            }
            t.table().unlock(recno);
        }
        t.close();
    }


    QDateTime now{QDate(2026, 3, 14), QTime(10, 20, 30)};
    QSet<QString> refused;
};

} // namespace gw::test
