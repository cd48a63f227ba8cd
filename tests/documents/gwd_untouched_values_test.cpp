// A trading party whose texts another program stored with leading blanks:
// while this window changes one field, a second process on the same data
// folder changes another or one of those: nobody is asked, both changes are
// kept, and what nobody touched is stored exactly as it was. GWD.DBF read
// back raw by python3-dbfread.
#include "documents/gwd_main.h"

#include "tests/documents/doc_fixture.h"
#include "tests/support/second_process.h"
#include "tests/support/stored_values.h"

using namespace gw;
using namespace gw::test;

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
