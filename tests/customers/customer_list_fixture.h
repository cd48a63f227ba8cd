#pragma once
// Shared set-up of the customer list tests: a data folder with every table,
// customers appended field by field, the lists shown offscreen and the
// selection stamps read back with python3-dbfread.

#include "core/clock.h"
#include "customers/form_gwmain.h"
#include "customers/form_gwmain2.h"
#include "customers/gwmain_all.h"
#include "tests/support/customer_fixture.h"
#include "tests/support/focused.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace gw::test {

using Fields = QList<QPair<QString, QString>>;

// A customer list shown with the focus in its grid.
template <typename List>
std::unique_ptr<List> showList()
{
    auto list = std::make_unique<List>();
    list->show();
    list->grid()->setFocus();
    return list;
}

// The customer record form of the edition (2: the delivery edition's),
// shown on the customer with this code (as stored).
inline std::unique_ptr<RecordForm> showCustomerForm(int edition, const QString &code)
{
    if (edition == 2) {
        auto form = std::make_unique<TFormGWMain2>();
        form->show();
        form->ShowCustomer(code, QString());
        return form;
    }
    auto form = std::make_unique<TFormGWMain>();
    form->show();
    form->ShowCustomer(code, QString());
    return form;
}

class CustomerListFixture : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        setClock([this] { return now; });
    }
    void TearDown() override
    {
        setClock({});
        CustomerFixture::TearDown();
    }

    // Writes one field of the current record by its type.
    static void put(gwdb::Table &t, const QString &field, const QString &value)
    {
        const int i = t.fieldIndexOrThrow(field);
        switch (t.fieldType(field)) {
        case 'N':
            t.setInteger(i, value.toLongLong());
            break;
        case 'L':
            t.setLogical(i, value == QLatin1String("T"));
            break;
        case 'M':
            t.setMemo(i, cp949::encode(value));
            break;
        default:
            t.setText(i, cp949::encode(value));
        }
    }

    // Appends customers; the code is right-aligned to 10 as the form stores it.
    void addCustomers(const QList<Fields> &rows, void (*open)(DataTable &) = OpenCustomerTable)
    {
        DataTable t;
        open(t);
        for (const Fields &row : rows) {
            const quint32 recno = t.table().appendBlank();
            for (const auto &[field, value] : row)
                put(t.table(), field,
                    field == QLatin1String("GWM05") ? value.rightJustified(10, QLatin1Char(' ')) : value);
            t.table().unlock(recno);
        }
        t.close();
    }

    // Code (trimmed) -> field value of every customer not deleted.
    QMap<QString, QString> column(const QString &field, const QString &file = QStringLiteral("GWM.DBF"))
    {
        QMap<QString, QString> out;
        const QJsonArray rows = records(file);
        for (const auto &r : rows) {
            const QJsonObject o = r.toObject();
            out.insert(o.value(QStringLiteral("GWM05")).toString().trimmed(), o.value(field).toString());
        }
        return out;
    }

    // The codes whose GWM99 holds key, sorted.
    QStringList stamped(const QString &key)
    {
        QStringList codes;
        const QMap<QString, QString> s = column(QStringLiteral("GWM99"));
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.value() == key)
                codes << it.key();
        codes.sort();
        return codes;
    }

    template <typename List>
    std::unique_ptr<List> openList()
    {
        return showList<List>();
    }

    static void click(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    static void key(QWidget *w, int k)
    {
        QWidget *target = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget()
                              : w;
        QTest::keyClick(target, Qt::Key(k));
    }
    static QString label(QWidget *w, const char *name)
    {
        return w->findChild<QLabel *>(QLatin1String(name))->text();
    }

    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(10, 20, 30));
};

} // namespace gw::test
