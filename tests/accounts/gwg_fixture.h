#pragma once
// Shared set-up of the quotation tests: stored quotations and their lines,
// read back through python3-dbfread.

#include "accounts/gwg_quote.h"
#include "data/tables_accounts.h"
#include "data/query_routines.h"
#include "tests/accounts/krd_fixture.h"

namespace gw::test {

class QuoteFixture : public WaybillFixture {
protected:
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
};

} // namespace gw::test
