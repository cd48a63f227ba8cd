// The quotation's storage when a write cannot be made: a save whose value
// does not fit its field changes nothing, and a delete that cannot be
// written leaves the header as it was, never marked and still there.
#include "tests/quotations/gwg_fixture.h"

#include "core/gw_error.h"
#include "engine/engine_error.h"

#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

class QuoteStorage : public QuoteFixture {
protected:
    Quote quote(const QString &key, const QString &client, const QList<QuoteLine> &lines)
    {
        Quote q;
        q.key = key;
        q.date = QStringLiteral("2026.12.02");
        q.client = client;
        q.lines = lines;
        return q;
    }
    // "key:client" of every stored header.
    QStringList clients()
    {
        QStringList out;
        for (const auto &r : records(QStringLiteral("GWG.DBF")))
            out << r.toObject().value(QStringLiteral("GWG01")).toString().trimmed() + QLatin1Char(':')
                       + r.toObject().value(QStringLiteral("GWG04")).toString();
        return out;
    }
    int fileRecords(const QString &file) const
    {
        return testsupport::readDbf(data + file, true).value(QStringLiteral("numrecords")).toInt();
    }
};

// Refuses the write that sets a record's delete mark.
struct RefuseDelete : gwdb::TableObserver {
    void prepareWrite(gwdb::Table &, quint32, const QByteArray &, const QByteArray &image) override
    {
        if (image.startsWith('*'))
            throw gwdb::EngineError(gwdb::ErrorKind::IoError, QStringLiteral("refused"));
    }
    void recordWritten(gwdb::Table &, quint32, const QByteArray &, const QByteArray &) override {}
    void tableRewritten(gwdb::Table &) override {}
};

// Refuses every append (a new line cannot be written).
struct RefuseAppend : gwdb::TableObserver {
    void prepareWrite(gwdb::Table &, quint32, const QByteArray &oldImage, const QByteArray &) override
    {
        if (oldImage.isEmpty())
            throw gwdb::EngineError(gwdb::ErrorKind::IoError, QStringLiteral("refused"));
    }
    void recordWritten(gwdb::Table &, quint32, const QByteArray &, const QByteArray &) override {}
    void tableRewritten(gwdb::Table &) override {}
};

} // namespace

TEST_F(QuoteStorage, ANewQuotationWhoseLinesCannotBeWrittenLeavesNoHeader)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 1)});
    DataTable quotes, lines;
    OpenQuoteTable(quotes);
    OpenQuoteLineTable(lines);
    RefuseAppend refuse;
    lines.table().addObserver(&refuse);
    Quote added = quote(QString(), QStringLiteral("을"), {line("B", 1, 1)});
    EXPECT_THROW(SaveQuote(quotes, lines, added, true), gwdb::EngineError);
    lines.table().removeObserver(&refuse);
    quotes.close();
    lines.close();

    EXPECT_EQ(clients(), QStringList{QStringLiteral("1:갑")});
    EXPECT_EQ(items(key), QStringList{QStringLiteral("A:Y")});
}

TEST_F(QuoteStorage, AValueTooWideForItsFieldChangesNothing)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 1), line("B", 1, 1)});
    DataTable quotes, lines;
    OpenQuoteTable(quotes);
    OpenQuoteLineTable(lines);

    // A third line whose quantity is wider than its N10 field (its amount
    // fits): the header and the stored lines stay as they were.
    Quote edited = quote(key, QStringLiteral("을"), {line("A2", 2, 1), line("B2", 2, 1), line("C", 10'000'000'000, 0)});
    EXPECT_THROW(SaveQuote(quotes, lines, edited, false), UserError);
    // A new quotation whose total does not fit: no header appears.
    Quote added = quote(QString(), QStringLiteral("병"), {line("D", 1, 1)});
    added.total = 1'000'000'000'000LL;
    EXPECT_THROW(SaveQuote(quotes, lines, added, true), UserError);
    quotes.close();
    lines.close();

    EXPECT_EQ(clients(), QStringList{QStringLiteral("1:갑")});
    EXPECT_EQ(fileRecords(QStringLiteral("GWG.DBF")), 1);
    EXPECT_EQ(items(key), (QStringList{QStringLiteral("A:Y"), QStringLiteral("B:Y")}));
    EXPECT_EQ(fileRecords(QStringLiteral("GWGLST.DBF")), 2);
}

TEST_F(QuoteStorage, ADeleteThatCannotBeWrittenLeavesTheHeaderUnmarked)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 1)});
    {
        DataTable quotes;
        OpenQuoteTable(quotes);
        RefuseDelete refuse;
        quotes.table().addObserver(&refuse);
        EXPECT_THROW(DeleteQuote(quotes, 1), gwdb::EngineError);
        quotes.table().removeObserver(&refuse);
    }
    EXPECT_EQ(clients(), QStringList{QStringLiteral("1:갑")});
    EXPECT_TRUE(records(QStringLiteral("GWG.DBF"), true).isEmpty());

    // Without the refusal the header goes, marked, in the same step.
    {
        DataTable quotes;
        OpenQuoteTable(quotes);
        EXPECT_TRUE(DeleteQuote(quotes, 1));
    }
    EXPECT_TRUE(clients().isEmpty());
    const QJsonArray deleted = records(QStringLiteral("GWG.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(field(deleted, 0, "GWG01"), QStringLiteral("<삭제자료>"));
    EXPECT_TRUE(items(key).isEmpty());
}
