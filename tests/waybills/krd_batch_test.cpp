// The waybill batch: rows copied from the selected customers (address,
// phone, name and fee rules) under a key of their own, and deleted again.
#include "waybills/krd_batch.h"

#include "tests/waybills/krd_fixture.h"

using namespace gw;
using namespace gw::test;

namespace {

// Each copy opens both tables afresh, so a second one starts again at the first stamped customer.
// Rows of earlier batches stay in the file, so tests that copy twice pick theirs by the key in
// KRD11.
class WaybillBatch : public WaybillFixture {
protected:
    // Copies the stamped customers and returns the batch rows in file order.
    QJsonArray copy(const WaybillChoices &choices, QString *key = nullptr)
    {
        DataTable source;
        openSource(source);
        DataTable waybills;
        OpenWaybillTable(waybills);
        const QString k = CopyWaybillBatch(waybills, source.cursor(), choices);
        if (key)
            *key = k;
        // The copy must walk the source to its end, which shows that no selected customer was left
        // unread.
        EXPECT_TRUE(source.cursor().eof());
        return records(QStringLiteral("KRDEXT.DBF"));
    }

    // The notes (memo KRD36) of every row, through the engine.
    QStringList notes()
    {
        DataTable t;
        OpenWaybillTable(t);
        t.cursor().setOrder(0);
        QStringList out;
        for (bool ok = t.cursor().first(); ok; ok = t.cursor().next())
            out << cp949::decode(t.cursor().memo("KRD36"));
        return out;
    }

    static QString field(const QJsonValue &row, const char *name)
    {
        // Going through QVariant gives numbers as text too, where QJsonValue::toString would give
        // an empty string.
        return row.toObject().value(QLatin1String(name)).toVariant().toString();
    }

    // Four customers with home and office, DM marks "0" to "3".
    void addDmCustomers()
    {
        // Home and office differ in phone, postcode and both address lines, so a value taken from
        // the wrong side shows. The mobile is the same for all four.
        QList<Fields> rows;
        for (const char *dm : {"0", "1", "2", "3"}) {
            rows.append({{"GWM01", QStringLiteral("고객") + QLatin1String(dm)},
                         {"GWM39", QLatin1String(dm)},
                         {"GWM12", QStringLiteral("010-1111-2222")},
                         {"GWM31", QStringLiteral("111-111")},
                         {"GWM32", QStringLiteral("자택 주소 ")},
                         {"GWM33", QStringLiteral("자택 번지")},
                         {"CID34", QStringLiteral("0211112222")},
                         {"GWM21", QStringLiteral("222-222")},
                         {"GWM22", QStringLiteral("직장 주소")},
                         {"GWM23", QStringLiteral("직장 번지")},
                         {"CID27", QStringLiteral("0233334444")}});
        }
        addCustomers(rows);
    }
};

} // namespace

TEST_F(WaybillBatch, AddressItemsFollowTheDmMarks)
{
    addDmCustomers();
    // Address item -> home (H) or office (O) for DM marks 0, 1, 2, 3.
    const struct {
        // Item 2 takes the office only for mark 1, and item 3 takes the home only for mark 2;
        // items 0 and 1 ignore the mark.
        int item;
        const char *expected;
    } cases[] = {{0, "HHHH"}, {1, "OOOO"}, {2, "HOHH"}, {3, "OOHO"}};
    QString previous;
    for (const auto &c : cases) {
        // Batches are not deleted between cases, so the file grows from 4 to 16 rows; the later
        // clock gives each batch a new time stamp to build its key from.
        now = now.addSecs(1);
        WaybillChoices choices;
        choices.address = c.item;
        QString key;
        const QJsonArray all = copy(choices, &key);
        QString got;
        for (const QJsonValue &row : all) {
            if (field(row, "KRD11") != key)
                continue;
            // The address line decides which side was chosen, and the phone, postcode and second
            // line must then agree with it. A two-digit area code is padded to three places, hence
            // the space before 02.
            const bool office = field(row, "KRD54") == QStringLiteral("직장 주소");
            got += office ? u'O' : u'H';
            EXPECT_EQ(field(row, "KRD51"), office ? QStringLiteral(" 02-3333-4444") : QStringLiteral(" 02-1111-2222"));
            EXPECT_EQ(field(row, "KRD53"), office ? QStringLiteral("222-222") : QStringLiteral("111-111"));
            EXPECT_EQ(field(row, "KRD55"), office ? QStringLiteral("직장 번지") : QStringLiteral("자택 번지"));
            EXPECT_EQ(field(row, "KRD52"), QStringLiteral("010-1111-2222"));
            EXPECT_EQ(field(row, "KRD33"), QStringLiteral("선불"));
        }
        // One letter is added per row in customer order, so a missing or extra row fails here as
        // well as a wrong choice.
        EXPECT_EQ(got, QLatin1String(c.expected)) << "item " << c.item;
        // On the first pass previous is still empty, so this also demands a key that is not empty.
        EXPECT_NE(key, previous);
        previous = key;
    }
}

TEST_F(WaybillBatch, NamesPhonesFeesNotesAndWidths)
{
    const QString longCompany = QString(15, QChar(u'가'));   // 30 bytes
    // The three customers cover a company without a name, a company with a trailing space, and a
    // name and company too long together.
    addCustomers({
        {{"GWM01", QString()}, {"GWM24", QStringLiteral("상호만")}, {"CID34B", QStringLiteral("0311112222")}},
        {{"GWM01", QStringLiteral("홍길동")}, {"GWM24", QStringLiteral("대한상사 ")}},
        {{"GWM01", QStringLiteral("가나다라마")}, {"GWM24", longCompany}},
    });
    WaybillChoices choices;
    choices.fee = 1;
    choices.date = QStringLiteral("2026.12.17");
    choices.note = QStringLiteral("  취급주의  ");
    choices.feeApplied = true;
    choices.feeAmount = 3000;
    const QJsonArray rows = copy(choices);
    ASSERT_EQ(rows.size(), 3);
    // The blanks around the typed note are gone in every row.
    EXPECT_EQ(notes(), QStringList(3, QStringLiteral("취급주의")));
    // An empty name is replaced by the company even when adding the company was not chosen.
    EXPECT_EQ(field(rows[0], "KRD50"), QStringLiteral("상호만"));
    EXPECT_EQ(field(rows[0], "KRD51"), QStringLiteral("031-111-2222"));
    EXPECT_EQ(field(rows[1], "KRD50"), QStringLiteral("홍길동"));
    for (const QJsonValue &r : rows) {
        EXPECT_EQ(field(r, "KRD33"), QStringLiteral("착불"));
        EXPECT_EQ(field(r, "KRD35").trimmed(), QStringLiteral("3000"));
        EXPECT_EQ(field(r, "KRD10"), QStringLiteral("2026.12.17"));
    }

    // With the company added: "/" + company for an empty name; a name that
    // reaching 41 bytes stops before the character that does not fit.
    now = now.addSecs(1);
    choices.nameWithCompany = true;
    choices.feeApplied = false;
    choices.date.clear();
    QString key;
    // The file now holds six rows, three of them from the first copy, so the loop keeps only those
    // with the new key.
    const QJsonArray again = copy(choices, &key);
    QStringList names;
    for (const QJsonValue &r : again) {
        if (field(r, "KRD11") != key)
            continue;
        names << field(r, "KRD50");
        // The amount is still 3000 in the choices; with feeApplied off it must not reach the row.
        EXPECT_EQ(field(r, "KRD35").trimmed(), QString());
        EXPECT_EQ(field(r, "KRD10"), QString());
    }
    // In CP949 the last name takes 10 bytes, the slash 1 and the company 30, which makes 41.
    // Dropping one two-byte character leaves 14 of the 15 and 39 bytes, never half a character.
    EXPECT_EQ(names, (QStringList{QStringLiteral("/상호만"), QStringLiteral("홍길동/대한상사"), QStringLiteral("가나다라마/") + QString(14, QChar(u'가'))}));
}

TEST_F(WaybillBatch, BatchStartedWhileRowsCarryItsStampTakesAnotherKey)
{
    addCustomers({{{"GWM01", QStringLiteral("갑")}}});
    QString first;
    copy({}, &first);
    QString second;
    // The clock has not moved and the first batch's row is still in the file, so the key comes
    // from the following second.
    const QJsonArray rows = copy({}, &second);   // same second
    EXPECT_EQ(first, MakeTimeStampId(now));
    EXPECT_EQ(second, MakeTimeStampId(now.addSecs(1)));
    ASSERT_EQ(rows.size(), 2);

    // Deleting by key must take only the first batch's row and leave the second's, without any
    // message to the user.
    DeleteWaybillBatch(first);
    const QJsonArray left = records(QStringLiteral("KRDEXT.DBF"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(field(left[0], "KRD11"), second);
    EXPECT_TRUE(prompts.messages().isEmpty());
}
