#pragma once
// The ledger tests' data folder (every table created by the data layer), a
// fixed clock on 2024.05.20, keys into a window's focused control, and
// readers of the tables through python3-dbfread.

#include "tests/support/data_folder_fixture.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "tests/support/focused.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QTest>

namespace gw::test {

class LedgerFixture : public DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 0)); });
    }
    void TearDown() override { setClock({}); }


    // Keys into the focused control of `window` (set by the test).
    QWidget *focus() { return FocusedIn(window); }
    void press(int key) { QTest::keyClick(focus(), Qt::Key(key)); }
    // Types the text into the focused field and leaves it with Enter
    // (Korean text goes in as the input method hands it over, whole).
    void type(const QString &text)
    {
        QWidget *target = focus();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(target, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(target, &commit);
        }
        press(Qt::Key_Return);
    }

    QWidget *window = nullptr;

    // The text of a field of records()[row] as python3-dbfread reads it.
    static QString text(const QJsonArray &rows, int row, const char *field)
    {
        return rows.at(row).toObject().value(QLatin1String(field)).toString();
    }
    // Numbers come back as their raw text in raw mode.
    static qint64 number(const QJsonArray &rows, int row, const char *field)
    {
        return text(rows, row, field).trimmed().toLongLong();
    }
    // Rows sorted by a key field (dbfread gives natural order).
    static QJsonArray sortedBy(QJsonArray rows, const char *field)
    {
        QList<QJsonValue> list(rows.begin(), rows.end());
        std::stable_sort(list.begin(), list.end(), [field](const QJsonValue &a, const QJsonValue &b) {
            return a.toObject().value(QLatin1String(field)).toString()
                   < b.toObject().value(QLatin1String(field)).toString();
        });
        QJsonArray out;
        for (const auto &v : list)
            out.append(v);
        return out;
    }
};

} // namespace gw::test
