#pragma once
// Shared set-up of the staff tests: a data folder with every table, staff
// appended field by field, a set clock, scripted prompts, and GWN.DBF read
// back with python3-dbfread.

#include "tests/support/data_folder_fixture.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "tests/support/focused.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace gw::test {

using Fields = QList<QPair<QString, QString>>;

// Types text into a control as a keyboard does, Korean included.
inline void typeInto(QWidget *target, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown,
                            QString(ch), Qt::NoModifier);
}
// Keys into whatever holds the window's focus at each key, as a user
// types: "→" and "←" press Right and Left, other characters are typed.
inline void keysInto(QWidget *window, const QString &keys)
{
    for (const QChar ch : keys) {
        QWidget *target = FocusedIn(window);
        if (ch == QChar(u'→') || ch == QChar(u'←'))
            QTest::keyClick(target, ch == QChar(u'→') ? Qt::Key_Right : Qt::Key_Left);
        else
            typeInto(target, QString(ch));
    }
}
// Keys into the grid from its cell (row, column), then Enter.
inline void typeCell(QTableWidget *grid, int row, int column, const QString &keys)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    keysInto(grid->window(), keys);
    QTest::keyClick(FocusedIn(grid->window()), Qt::Key_Return);
    QApplication::processEvents();
}

class StaffFixture : public DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        setClock([this] { return now; });
    }
    void TearDown() override { setClock({}); }

    // Appends staff; the key is right-aligned to 10 as the form stores it.
    void addStaff(const QList<Fields> &rows)
    {
        DataTable t;
        OpenStaffTable(t);
        gwdb::Table &tb = t.table();
        for (const Fields &row : rows) {
            const quint32 recno = tb.appendBlank();
            for (const auto &[field, value] : row) {
                const int i = tb.fieldIndexOrThrow(field);
                if (tb.fieldType(field) == 'M')
                    tb.setMemo(i, cp949::encode(value));
                else
                    tb.setText(i, cp949::encode(field == QLatin1String("GWM05")
                                                    ? value.rightJustified(10, QLatin1Char(' '))
                                                    : value));
            }
            tb.unlock(recno);
        }
        t.close();
    }

    // Key (trimmed) -> field value of every staff record not deleted.
    QMap<QString, QString> column(const QString &name)
    {
        QMap<QString, QString> out;
        for (const auto &r : records(QStringLiteral("GWN.DBF"))) {
            const QJsonObject o = r.toObject();
            out.insert(o.value(QStringLiteral("GWM05")).toString().trimmed(), o.value(name).toString());
        }
        return out;
    }
    // The keys whose GWM99 holds key, sorted.
    QStringList stamped(const QString &key)
    {
        QStringList keys;
        const QMap<QString, QString> s = column(QStringLiteral("GWM99"));
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.value() == key)
                keys << it.key();
        keys.sort();
        return keys;
    }
    // (job, before, after) of the event log's staff rows.
    QStringList events()
    {
        QStringList out;
        for (const auto &r : records(QStringLiteral("QNEVENT.DBF"))) {
            const QJsonObject o = r.toObject();
            if (o.value(QStringLiteral("QNEVENT03")).toString() != QLatin1String("GWN"))
                continue;
            out << o.value(QStringLiteral("QNEVENT04")).toString() + QLatin1Char('|')
                       + o.value(QStringLiteral("QNEVENT05")).toString().trimmed() + QLatin1Char('|')
                       + o.value(QStringLiteral("QNEVENT06")).toString().trimmed();
        }
        return out;
    }

    static void click(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // A whole key into the focused control of the window.
    static void key(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(FocusedIn(w->window()), Qt::Key(k), mods);
    }
    static QString label(QWidget *w, const char *name)
    {
        return w->findChild<QLabel *>(QLatin1String(name))->text();
    }

    QDateTime now = QDateTime(QDate(2026, 3, 17), QTime(8, 57, 30));
};

} // namespace gw::test
