// Two workstations on one quotation: this one opens it for editing, another
// workstation (a second process on the same data folder, with its own
// entry form or list) saves or deletes it, then this one saves. Nothing is
// written over the other's work without asking: a change made there is
// asked about (yes shows the stored quotation, no keeps the entry and the
// next save writes it knowingly), a delete is refused with its message.
// GWG.DBF and GWGLST.DBF read back by python3-dbfread.
#include "quotations/gwg_main.h"

#include "foundation/record_form.h"
#include "tests/quotations/gwg_fixture.h"
#include "tests/support/second_process.h"

#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

const QString kChanged = QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.");
const QString kDeleted = QStringLiteral("다른 작업자가 이 견적서를 먼저 삭제하였습니다. 입력한 내용은 저장할 수 없습니다.");

class QuoteEditRace : public QuoteFixture {
protected:
    // The quotation open here for editing, then the other workstation's
    // part: "client" or "item" typed over and saved, or "delete".
    std::unique_ptr<TFormGWGMainForm> raceWith(const QString &key, const char *what)
    {
        auto form = OpenQuoteForm(quotes, lines, QStringLiteral("EDIT"), key);
        SecondProcess other(QStringLiteral("QuoteEditChild.SecondWorkstation"), {QLatin1String(what), key.trimmed()});
        EXPECT_TRUE(other.finish()) << other.output().constData();
        // This workstation's entry over the form as it was loaded.
        TypeIntoQuoteEdit(form.get(), QStringLiteral("xEditGWG04"), QStringLiteral("MINE"));
        TypeIntoQuoteEdit(form.get(), QStringLiteral("EditA1"), QStringLiteral("MINE1"));
        return form;
    }
    void save(TFormGWGMainForm *form) { QTest::keyClick(FocusedIn(form), Qt::Key_F12); }
    QString client(const QString &key)
    {
        for (const auto &r : records(QStringLiteral("GWG.DBF")))
            if (r.toObject().value(QStringLiteral("GWG01")).toString().trimmed() == key.trimmed())
                return r.toObject().value(QStringLiteral("GWG04")).toString();
        return QStringLiteral("<none>");
    }
    QString text(QWidget *form, const char *name) { return form->findChild<TxEdit *>(QLatin1String(name))->Text(); }

    DataTable quotes;
    DataTable lines;
};

} // namespace

// The other workstation: the entry form on the quotation with the client
// or the second row's item typed over and saved, or the list's delete.
TEST(QuoteEditChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    session().setLoginsOff();
    RecordForm::setRightChecker([](const QString &) { return true; });
    const QString key = QStringLiteral("%1").arg(args.value(1), 10);
    if (args.value(0) == QLatin1String("delete")) {
        TFormGWGMain list;
        list.show();
        list.grid()->setFocus();
        prompts.answerYes();
        QTest::keyClick(FocusedIn(&list), Qt::Key_F4);
        EXPECT_EQ(prompts.questions().size(), 1);
    } else {
        DataTable quotes, lines;
        auto form = OpenQuoteForm(quotes, lines, QStringLiteral("EDIT"), key);
        if (args.value(0) == QLatin1String("client"))
            TypeIntoQuoteEdit(form.get(), QStringLiteral("xEditGWG04"), QStringLiteral("THEIRS"));
        else
            TypeIntoQuoteEdit(form.get(), QStringLiteral("EditA2"), QStringLiteral("THEIRS2"));
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    RecordForm::setRightChecker({});
}

// A change saved elsewhere to the header or to a line alone: this save
// writes nothing and asks; no keeps the entry, and the next save stores it.
TEST_F(QuoteEditRace, AChangeSavedElsewhereIsAskedAboutAndNoThenSavesKnowingly)
{
    struct Case {
        const char *what;
        QString client;        // stored after the other's save
        QStringList items;
    };
    const Case cases[] = {
        {"client", QStringLiteral("THEIRS"), {QStringLiteral("A:Y"), QStringLiteral("B:Y")}},
        {"item", QStringLiteral("갑"), {QStringLiteral("A:Y"), QStringLiteral("THEIRS2:Y")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const QString key = store(QStringLiteral("갑"), {line("A", 1, 10), line("B", 2, 10)});
        auto form = raceWith(key, c.what);
        prompts.answerNo();
        save(form.get());
        ASSERT_EQ(prompts.questions().size(), 1);
        EXPECT_TRUE(prompts.questions().at(0).startsWith(kChanged)) << prompts.questions().at(0).toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(client(key), c.client);
        EXPECT_EQ(items(key), c.items);
        EXPECT_EQ(text(form.get(), "xEditGWG04"), QStringLiteral("MINE"));

        save(form.get());
        EXPECT_EQ(prompts.questions().size(), 1);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(client(key), QStringLiteral("MINE"));
        EXPECT_EQ(items(key), (QStringList{QStringLiteral("MINE1:Y"), QStringLiteral("B:Y")}));
    }
}

TEST_F(QuoteEditRace, YesShowsTheStoredQuotation)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 10), line("B", 2, 10)});
    auto form = raceWith(key, "item");
    TypeIntoQuoteEdit(form.get(), QStringLiteral("EditA3"), QStringLiteral("MINE3"));
    prompts.answerYes();
    save(form.get());
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(items(key), (QStringList{QStringLiteral("A:Y"), QStringLiteral("THEIRS2:Y")}));
    // The stored quotation on screen, this entry dropped, row 3 empty again.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(text(form.get(), "xEditGWG04"), QStringLiteral("갑"));
    EXPECT_EQ(text(form.get(), "EditA1"), QStringLiteral("A"));
    EXPECT_EQ(text(form.get(), "EditA2"), QStringLiteral("THEIRS2"));
    EXPECT_EQ(text(form.get(), "EditA3"), QString());
    // Saved from there, without a question.
    save(form.get());
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(items(key), (QStringList{QStringLiteral("A:Y"), QStringLiteral("THEIRS2:Y")}));
}

TEST_F(QuoteEditRace, AQuotationDeletedMeanwhileIsRefused)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 10), line("B", 2, 10)});
    auto form = raceWith(key, "delete");
    ASSERT_TRUE(records(QStringLiteral("GWG.DBF")).isEmpty());
    save(form.get());
    EXPECT_EQ(prompts.messages(), QStringList{kDeleted});
    EXPECT_TRUE(prompts.questions().isEmpty());
    // The entry stays until the user leaves it; nothing comes back.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(text(form.get(), "xEditGWG04"), QStringLiteral("MINE"));
    EXPECT_TRUE(records(QStringLiteral("GWG.DBF")).isEmpty());
    EXPECT_TRUE(records(QStringLiteral("GWGLST.DBF")).isEmpty());
    const QJsonArray deleted = records(QStringLiteral("GWG.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(field(deleted, 0, "GWG01"), QStringLiteral("<삭제자료>"));
    EXPECT_EQ(field(deleted, 0, "GWG04"), QStringLiteral("갑"));
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}
