// A trading party and a statement line that another program stored in another form than the
// lines window writes it (a month of one digit, texts with leading blanks):
// while this window changes the line's quantity, the lines window of a
// second process on the same data folder changes one of those values.
// Nobody is asked, both changes are kept, what nobody touched is stored as
// it was, and the amounts follow the inputs as stored. GWDL.DBF read back by
// python3-dbfread. The same for a party whose texts begin with blanks,
// changed here and by a second process storing into GWD.DBF.
#include "documents/gwd_list.h"
#include "documents/gwd_main.h"


#include "tests/documents/doc_fixture.h"
#include "tests/support/second_process.h"
#include "tests/support/stored_values.h"

using namespace gw;
using namespace gw::test;

namespace {

struct Case {
    const char *party;
    // The other window's typing (DocLineChild: "edit=text").
    QStringList theirs;
    // The line as stored afterwards: day, month, item, size.
    const char *day;
    const char *month;
    const char *item;
    const char *size;
};

const Case kCases[] = {
    {"1", {QStringLiteral("xEdit12=06")}, "06", "3", " 볼펜", "  A4"},
    {"2", {QStringLiteral("xEdit13=연필")}, "05", "3", "연필", "  A4"},
    {"3", {QStringLiteral("xEdit11=04")}, "05", "04", " 볼펜", "  A4"},
    {"4", {QStringLiteral("xEdit14=B5")}, "05", "3", " 볼펜", "B5"},
};

class UntouchedLine : public DocFixture {
protected:
    void TearDown() override
    {
        form.reset();
        party.close();
        DocFixture::TearDown();
    }
    void open(const QString &key)
    {
        form.reset();
        party.close();
        OpenDocumentTable(party);
        party.cursor().setOrder(QByteArrayLiteral("GWD01"));
        party.cursor().seek(cp949::encode(key));
        form = std::make_unique<TFormGWDocList>();
        form->PartyKey = key;
        form->PartyTable = &party;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    DataTable party;
    std::unique_ptr<TFormGWDocList> form;
};

} // namespace

TEST_F(UntouchedLine, ValuesInAnotherFormStayAsStoredAndAnothersChangeOfThemIsKept)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.party);
        prompts.clear();
        const QString key = QStringLiteral("%1").arg(QLatin1String(c.party), 10);
        addParty(key, QStringLiteral("가나상사"));
        appendRows(OpenDocumentLineTable,
                   {{{"LST01", key}, {"LST02", QStringLiteral("         1")}, {"LST10", QStringLiteral("2026")},
                     {"LST11", QStringLiteral("3")}, {"LST12", QStringLiteral("05")}, {"LST13", QStringLiteral(" 볼펜")},
                     {"LST14", QStringLiteral("  A4")}, {"LST15", QStringLiteral("1000")}, {"LST16", QStringLiteral("2")},
                     {"LST17", QStringLiteral("2000")}, {"LST18", QStringLiteral("10")}, {"LST19", QStringLiteral("200")}}});
        open(key);
        press(form.get(), Qt::Key_F3);
        ASSERT_EQ(mode(form.get()), QStringLiteral("자료수정"));
        typeInto(form->edit("xEdit16"), QStringLiteral("3"));
        {
            SecondProcess other(QStringLiteral("DocLineChild.SecondWorkstation"), QStringList{QLatin1String(c.party)} + c.theirs);
            ASSERT_TRUE(other.finish()) << other.output().constData();
        }
        press(form.get(), Qt::Key_F12);
        EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
        EXPECT_EQ(prompts.questions(), QStringList());
        EXPECT_EQ(prompts.messages(), QStringList());
        for (const QJsonValue &r : records(QStringLiteral("GWDL.DBF"))) {
            if (field(r, "LST01") != key)
                continue;
            EXPECT_EQ(field(r, "LST11"), QString::fromUtf8(c.month));
            EXPECT_EQ(field(r, "LST12"), QString::fromUtf8(c.day));
            EXPECT_EQ(field(r, "LST13"), QString::fromUtf8(c.item));
            EXPECT_EQ(field(r, "LST14"), QString::fromUtf8(c.size));
            EXPECT_EQ(field(r, "LST16"), QStringLiteral("3"));
            EXPECT_EQ(field(r, "LST17"), QStringLiteral("3000"));
            EXPECT_EQ(field(r, "LST19"), QStringLiteral("300"));
        }
    }
}

namespace {

class UntouchedParty : public DocFixture {
protected:
    void TearDown() override
    {
        form.reset();
        DocFixture::TearDown();
    }
    std::unique_ptr<TFormDocMain> form;
};

} // namespace

// The other workstation: FIELD=value pairs stored into party 1 in one write.
TEST(UntouchedPartyChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    DataTable gwd;
    OpenDocumentTable(gwd);
    StorePairs(gwd.table(), 1, args);
}

TEST_F(UntouchedParty, TextsWithLeadingBlanksStayAsStoredAndAnothersChangeOfThemIsKept)
{
    const StoredFields stored = {{"GWD01", QStringLiteral("         1")}, {"GWD03", QStringLiteral(" 가나상사")},
                        {"GWD04", QStringLiteral("  홍길동")},     {"GWD05", QStringLiteral(" 서울 중구")},
                        {"GWD12", QStringLiteral(" 1111111111")}};
    const QStringList cases[] = {
        {QStringLiteral("GWD10=문구")},
        {QStringLiteral("GWD03=다라상사")},
        {QStringLiteral("GWD04=김대표")},
        {QStringLiteral("GWD12=222-22-22222")},
    };
    for (const QStringList &theirs : cases) {
        SCOPED_TRACE(theirs.join(' ').toStdString());
        prompts.clear();
        form.reset();
        {
            // The party as stored, again for each case.
            DataTable gwd;
            OpenDocumentTable(gwd);
            gwdb::Table &t = gwd.table();
            if (t.recordCount() == 0)
                t.unlock(t.appendBlank());
            t.editRecord(1, [&] {
                for (const char *cleared : {"GWD06", "GWD10"})
                    t.setText(t.fieldIndexOrThrow(QString::fromLatin1(cleared)), QByteArray());
                for (const auto &[name, value] : stored)
                    t.setText(t.fieldIndexOrThrow(name), cp949::encode(value));
            });
        }
        form = std::make_unique<TFormDocMain>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        press(form.get(), Qt::Key_F3);
        ASSERT_EQ(mode(form.get()), QStringLiteral("자료수정"));
        form->edit("xEdit06")->SetText(QStringLiteral("2층"));
        {
            SecondProcess other(QStringLiteral("UntouchedPartyChild.SecondWorkstation"), theirs);
            ASSERT_TRUE(other.finish()) << other.output().constData();
        }
        press(form.get(), Qt::Key_F12);
        EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
        EXPECT_EQ(prompts.questions(), QStringList());
        EXPECT_EQ(prompts.messages(), QStringList());
        QHash<QString, QString> expected = ValuesAfter(stored, theirs);
        expected.insert(QStringLiteral("GWD06"), QStringLiteral("2층"));
        ExpectStoredAs(data + QStringLiteral("GWD.DBF"), 0, expected);
        EXPECT_EQ(records(QStringLiteral("GWD.DBF")).size(), 1);
    }
}
