#pragma once
// Shared set-up of the quotation tests: stored quotations and their lines,
// read back through python3-dbfread.

#include "quotations/gwg_main_form.h"
#include "quotations/gwg_quote.h"
#include "data/tables_accounts.h"
#include "data/query_routines.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "engine/table.h"
#include "foundation/txedit.h"
#include "tests/support/data_folder_fixture.h"
#include "tests/support/focused.h"

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace gw::test {

// The quotation table standing on key and its lines in their order, as a
// print takes them.
inline void OpenQuoteForPrint(DataTable &quotes, DataTable &lines, const QString &key)
{
    OpenQuoteTable(quotes);
    SeekKey(quotes, QStringLiteral("GWG01"), key, true);
    OpenQuoteLineTable(lines);
    lines.cursor().setOrder(0);
}

// The entry form on the quotation key (none for "ADD"), shown and active.
inline std::unique_ptr<TFormGWGMainForm> OpenQuoteForm(DataTable &quotes, DataTable &lines, const QString &mode,
                                                       const QString &key = {})
{
    if (!quotes.isOpen()) {
        OpenQuoteTable(quotes);
        OpenQuoteLineTable(lines);
    }
    if (!key.isEmpty())
        SeekKey(quotes, QStringLiteral("GWG01"), key, true);
    auto form = std::make_unique<TFormGWGMainForm>();
    form->QuoteTable = &quotes;
    form->LineTable = &lines;
    form->Mode = mode;
    form->QuoteKey = key;
    form->show();
    QApplication::setActiveWindow(form.get());
    return form;
}

// Types text into the named edit as a user does (focus, select all, keys).
inline void TypeIntoQuoteEdit(QWidget *form, const QString &name, const QString &text)
{
    auto *e = form->findChild<TxEdit *>(name);
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(FocusedIn(form), Qt::Key_Backspace);
    QTest::keyClicks(FocusedIn(form), text);
    QTest::keyClick(FocusedIn(form), Qt::Key_Tab);
}

class QuoteFixture : public DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        setClock([this] { return now; });
        DataFolderInitializer::run(data);
    }
    void TearDown() override
    {
        setClock({});
        DataFolderFixture::TearDown();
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

    // Stores a quotation under a new key; returns the key.
    QString store(const QString &client, const QList<QuoteLine> &lines, qint64 amount = 0)
    {
        DataTable quotes;
        OpenQuoteTable(quotes);
        DataTable lineTable;
        OpenQuoteLineTable(lineTable);
        Quote q;
        q.date = QStringLiteral("2026.12.01");
        q.client = client;
        q.amount = amount;
        q.lines = lines;
        SaveQuote(quotes, lineTable, q, true);
        return q.key;
    }

    static QuoteLine line(const QString &item, qint64 quantity, qint64 price, bool marked = true)
    {
        QuoteLine l;
        l.marked = marked;
        l.item = item;
        l.quantity = quantity;
        l.price = price;
        l.amount = quantity * price;
        return l;
    }

    // Item names of the key's lines in file order ("" when none).
    QStringList items(const QString &key)
    {
        QStringList out;
        for (const auto &r : records(QStringLiteral("GWGLST.DBF"))) {
            const QJsonObject o = r.toObject();
            if (o.value(QStringLiteral("LST01")).toString() == key.trimmed()
                || o.value(QStringLiteral("LST01")).toString() == key)
                out << o.value(QStringLiteral("LST_A")).toString() + QLatin1Char(':')
                           + o.value(QStringLiteral("LST_X")).toString();
        }
        return out;
    }

    QDateTime now{QDate(2026, 12, 17), QTime(10, 15, 0)};
};

} // namespace gw::test
