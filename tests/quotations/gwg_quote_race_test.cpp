// Two workstations on one quotation: this one opens it for editing, another
// workstation (a second process on the same data folder, with its own
// entry form or list) saves or deletes it, then this one saves. The save
// merges: what only the other changed (a header field, a line added,
// deleted or changed) is kept, what only this one changed is written, and
// only a header field or a line changed on both sides is asked about, by
// its caption or its row (yes shows the stored quotation, no keeps the
// merged entry and the next save writes it knowingly). A delete is refused
// with its message. GWG.DBF and GWGLST.DBF read back by python3-dbfread.
#include "quotations/gwg_main.h"

#include "data/guarded_edit_texts.h"
#include "foundation/record_form.h"
#include "tests/quotations/gwg_fixture.h"
#include "tests/support/asked_after_merge.h"
#include "tests/support/second_process.h"

#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

const QString kChanged = QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.");
const QString kDeleted = QStringLiteral("다른 작업자가 이 견적서를 먼저 삭제하였습니다. 입력한 내용은 저장할 수 없습니다.");

// Typing into the entry form: "control=text" each (an empty text clears).
void TypeEntries(QWidget *form, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const qsizetype at = entry.indexOf(QLatin1Char('='));
        TypeIntoQuoteEdit(form, entry.left(at), entry.mid(at + 1));
    }
}

class QuoteEditRace : public QuoteFixture {
protected:
    // The quotation open here for editing, then the other workstation's
    // part ("delete", or what it types before its save), then this
    // workstation's typing over the form as it was loaded.
    std::unique_ptr<TFormGWGMainForm> raceWith(const QString &key, const QStringList &theirs,
                                               const QStringList &mine = {QStringLiteral("xEditGWG04=MINE"),
                                                                          QStringLiteral("EditA1=MINE1")})
    {
        auto form = OpenQuoteForm(quotes, lines, QStringLiteral("EDIT"), key);
        SecondProcess other(QStringLiteral("QuoteEditChild.SecondWorkstation"),
                            QStringList{key.trimmed()} + theirs);
        EXPECT_TRUE(other.finish()) << other.output().constData();
        TypeEntries(form.get(), mine);
        return form;
    }
    QString storeThree() { return store(QStringLiteral("갑"), {line("A", 1, 2500), line("B", 1, 2500), line("C", 1, 2500)}); }
    void save(TFormGWGMainForm *form) { QTest::keyClick(FocusedIn(form), Qt::Key_F12); }
    QString header(const QString &key, const char *name)
    {
        for (const auto &r : records(QStringLiteral("GWG.DBF")))
            if (r.toObject().value(QStringLiteral("GWG01")).toString().trimmed() == key.trimmed())
                return r.toObject().value(QLatin1String(name)).toString().trimmed();
        return QStringLiteral("<none>");
    }
    QString client(const QString &key) { return header(key, "GWG04"); }
    // The key's lines in file order: "item:mark:quantity:price:amount".
    QStringList stored(const QString &key)
    {
        QStringList out;
        for (const auto &r : records(QStringLiteral("GWGLST.DBF"))) {
            const QJsonObject o = r.toObject();
            if (o.value(QStringLiteral("LST01")).toString().trimmed() != key.trimmed())
                continue;
            QStringList values;
            for (const char *name : {"LST_A", "LST_X", "LST_B", "LST_D", "LST_E"})
                values << o.value(QLatin1String(name)).toString().trimmed();
            out << values.join(QLatin1Char(':'));
        }
        return out;
    }
    QString text(QWidget *form, const char *name) { return form->findChild<TxEdit *>(QLatin1String(name))->Text(); }

    DataTable quotes;
    DataTable lines;
};

} // namespace

// The other workstation: the list's delete of the quotation, or the entry
// form on it with what the parent gives typed in ("control=text") and
// saved with F12.
TEST(QuoteEditChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    session().setLoginsOff();
    RecordForm::setRightChecker([](const QString &) { return true; });
    const QString key = QStringLiteral("%1").arg(args.value(0), 10);
    if (args.value(1) == QLatin1String("delete")) {
        TFormGWGMain list;
        list.show();
        list.grid()->setFocus();
        prompts.answerYes();
        QTest::keyClick(FocusedIn(&list), Qt::Key_F4);
        EXPECT_EQ(prompts.questions().size(), 1);
    } else {
        DataTable quotes, lines;
        auto form = OpenQuoteForm(quotes, lines, QStringLiteral("EDIT"), key);
        TypeEntries(form.get(), args.mid(1));
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    RecordForm::setRightChecker({});
}

// Different lines, lines added and deleted, or the header there and a line
// here: the later save goes through without a question and stores both
// sides' changes; the quoted amount is the sum of the lines as stored.
TEST_F(QuoteEditRace, ChangesToDifferentPartsAreBothStoredWithoutAQuestion)
{
    struct Case {
        const char *what;
        QStringList theirs;
        QStringList mine;
        QString client;
        QString contact;
        QStringList lines;
        QString amount;
    };
    const Case cases[] = {
        {"different lines",
         {QStringLiteral("EditD2=4000")},
         {QStringLiteral("EditB1=3")},
         QStringLiteral("갑"),
         QString(),
         {QStringLiteral("A:Y:3:2500:7500"), QStringLiteral("B:Y:1:4000:4000"), QStringLiteral("C:Y:1:2500:2500")},
         QStringLiteral("14000")},
        {"lines added and deleted on both sides",
         {QStringLiteral("EditA2="), QStringLiteral("EditA4=D"), QStringLiteral("EditD4=100")},
         {QStringLiteral("EditA1="), QStringLiteral("EditD3=4000"), QStringLiteral("EditA4=E"), QStringLiteral("EditD4=10")},
         QStringLiteral("갑"),
         QString(),
         {QStringLiteral("C:Y:1:4000:4000"), QStringLiteral("D:Y:1:100:100"), QStringLiteral("E:Y:1:10:10")},
         QStringLiteral("4110")},
        {"the header there, a line and another header field here",
         {QStringLiteral("xEditGWG04=THEIRS")},
         {QStringLiteral("EditD1=4000"), QStringLiteral("xEditGWG05=MINE")},
         QStringLiteral("THEIRS"),
         QStringLiteral("MINE"),
         {QStringLiteral("A:Y:1:4000:4000"), QStringLiteral("B:Y:1:2500:2500"), QStringLiteral("C:Y:1:2500:2500")},
         QStringLiteral("9000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const QString key = storeThree();
        auto form = raceWith(key, c.theirs, c.mine);
        save(form.get());
        EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('/').toStdString();
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(client(key), c.client);
        EXPECT_EQ(header(key, "GWG05"), c.contact);
        EXPECT_EQ(stored(key), c.lines);
        EXPECT_EQ(header(key, "GWG10"), c.amount);
    }
}

// A line (or a header field) changed on both sides: the save writes
// nothing and the question names it by its row (or its caption); no keeps
// the merged entry, this edit's values in the other's quotation, and the
// next save writes this edit's line and keeps the other's other changes.
TEST_F(QuoteEditRace, ALineChangedOnBothSidesIsNamedAndNoThenSavesThisEditsLine)
{
    struct Case {
        const char *what;
        QStringList theirs;
        QStringList mine;
        QString named;
        QStringList shown;   // "control=text" on screen after no
        QString client;
        QString contact;
        QStringList lines;
        QString amount;
    };
    const Case cases[] = {
        {"the same line, the other's other changes kept",
         {QStringLiteral("EditA2=THEIRS2"), QStringLiteral("EditD3=4000"), QStringLiteral("xEditGWG05=THEIRS"),
          QStringLiteral("EditA4=D")},
         {QStringLiteral("EditA2=MINE2"), QStringLiteral("EditB1=5"), QStringLiteral("EditA5=E")},
         QStringLiteral("2번 품목 품명"),
         {QStringLiteral("EditA2=MINE2"), QStringLiteral("EditD3=4,000"), QStringLiteral("xEditGWG05=THEIRS"),
          QStringLiteral("EditA4=D"), QStringLiteral("EditA5=E")},
         QStringLiteral("갑"),
         QStringLiteral("THEIRS"),
         {QStringLiteral("A:Y:5:2500:12500"), QStringLiteral("MINE2:Y:1:2500:2500"), QStringLiteral("C:Y:1:4000:4000"),
          QStringLiteral("D:Y:1:0:0"), QStringLiteral("E:Y:1:0:0")},
         QStringLiteral("19000")},
        {"a header field and a line",
         {QStringLiteral("xEditGWG04=THEIRS"), QStringLiteral("EditB2=2")},
         {QStringLiteral("xEditGWG04=MINE"), QStringLiteral("EditB2=3"), QStringLiteral("EditA3=")},
         QStringLiteral("거래처명, 2번 품목 수량"),
         {QStringLiteral("xEditGWG04=MINE"), QStringLiteral("EditA3=")},
         QStringLiteral("MINE"),
         QString(),
         {QStringLiteral("A:Y:1:2500:2500"), QStringLiteral("B:Y:3:2500:7500")},
         QStringLiteral("10000")},
        {"deleted here, changed there",
         {QStringLiteral("EditD2=4000")},
         {QStringLiteral("EditA2=")},
         QStringLiteral("2번 품목"),
         {QStringLiteral("EditA2=")},
         QStringLiteral("갑"),
         QString(),
         {QStringLiteral("A:Y:1:2500:2500"), QStringLiteral("C:Y:1:2500:2500")},
         QStringLiteral("5000")},
        {"changed here, deleted there",
         {QStringLiteral("EditA2=")},
         {QStringLiteral("EditD2=4000")},
         QStringLiteral("2번 품목"),
         {QStringLiteral("EditA2=B"), QStringLiteral("EditD2=4,000")},
         QStringLiteral("갑"),
         QString(),
         {QStringLiteral("A:Y:1:2500:2500"), QStringLiteral("C:Y:1:2500:2500"), QStringLiteral("B:Y:1:4000:4000")},
         QStringLiteral("9000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const QString key = storeThree();
        auto form = raceWith(key, c.theirs, c.mine);
        const QStringList theirs = stored(key);
        const QString theirClient = client(key);
        prompts.answerNo();
        save(form.get());
        ASSERT_EQ(prompts.questions().size(), 1);
        const QString question = prompts.questions().at(0);
        EXPECT_TRUE(question.startsWith(kChanged)) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("함께 변경된 항목 : ") + c.named + QLatin1Char('\r')))
            << question.toStdString();
        // Nothing of this save written; the merged entry on screen.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(stored(key), theirs);
        EXPECT_EQ(client(key), theirClient);
        for (const QString &shown : c.shown) {
            const qsizetype at = shown.indexOf(QLatin1Char('='));
            EXPECT_EQ(text(form.get(), shown.left(at).toLatin1().constData()).trimmed(), shown.mid(at + 1))
                << shown.toStdString();
        }

        save(form.get());
        EXPECT_EQ(prompts.questions().size(), 1);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(client(key), c.client);
        EXPECT_EQ(header(key, "GWG05"), c.contact);
        EXPECT_EQ(stored(key), c.lines);
        EXPECT_EQ(header(key, "GWG10"), c.amount);
    }
}

// A line of 2 x 10,000 whose unit price is changed here while the other
// workstation saves its own change of the same line. The line's amount and
// the quoted amount follow from the inputs: a line merges input by input,
// its amount worked out again from the merged quantity and price. A
// quantity changed there only is merged without a question (also when both
// sides' amounts came out the same); the unit price changed on both sides
// is asked about by its row and caption, and after No the save stores this
// price with the other's quantity and the amounts that follow from both.
TEST_F(QuoteEditRace, ALineTakesBothSidesInputsAndItsAmountFollowsThem)
{
    struct Case {
        const char *what;
        QStringList theirs;
        QString asked;   // empty: no question
        QStringList lines;
        QString amount;
    };
    const Case cases[] = {
        {"the same amount on both sides", {QStringLiteral("EditB1=4")}, {},
         {QStringLiteral("A:Y:4:20000:80000"), QStringLiteral("B:Y:1:2500:2500")}, QStringLiteral("82500")},
        {"different amounts", {QStringLiteral("EditB1=3")}, {},
         {QStringLiteral("A:Y:3:20000:60000"), QStringLiteral("B:Y:1:2500:2500")}, QStringLiteral("62500")},
        {"the unit price on both sides", {QStringLiteral("EditD1=30000"), QStringLiteral("EditB1=3")},
         QStringLiteral("1번 품목 단가"),
         {QStringLiteral("A:Y:3:20000:60000"), QStringLiteral("B:Y:1:2500:2500")}, QStringLiteral("62500")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const QString key = store(QStringLiteral("갑"), {line("A", 2, 10000), line("B", 1, 2500)});
        auto form = raceWith(key, c.theirs, {QStringLiteral("EditD1=20000")});
        prompts.answerNo();
        save(form.get());
        ASSERT_TRUE(AskedAfterMerge(prompts.questions(), c.asked));
        if (!c.asked.isEmpty()) {
            // The merged entry: this price, the other's quantity, the amounts of both.
            EXPECT_EQ(text(form.get(), "EditB1").trimmed(), QStringLiteral("3"));
            EXPECT_EQ(text(form.get(), "EditD1").trimmed(), QStringLiteral("20,000"));
            EXPECT_EQ(text(form.get(), "EditE1").trimmed(), QStringLiteral("60,000"));
            EXPECT_EQ(text(form.get(), "xEditGWG10").trimmed(), QStringLiteral("62,500"));
            save(form.get());
            EXPECT_EQ(prompts.questions().size(), 1);
        }
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(stored(key), c.lines);
        EXPECT_EQ(header(key, "GWG10"), c.amount);
    }
}

// A quotation given another key meanwhile (its header rewritten on the
// same data folder) is refused with what happened to it, never said to be
// deleted; nothing is written.
TEST_F(QuoteEditRace, AQuotationReKeyedMeanwhileIsRefusedAsReKeyed)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 10)});
    auto form = OpenQuoteForm(quotes, lines, QStringLiteral("EDIT"), key);
    {
        DataTable other;
        OpenQuoteTable(other);
        gwdb::Table &t = other.table();
        t.editRecord(1, [&] { t.setText(t.fieldIndexOrThrow(u"GWG01"), QByteArray("        99")); });
        other.close();
    }
    TypeEntries(form.get(), {QStringLiteral("xEditGWG04=MINE")});
    save(form.get());
    EXPECT_EQ(prompts.messages(), QStringList{guardtext::GoneMessage(GoneReason::Rekeyed)});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(client(QStringLiteral("99")), QStringLiteral("갑"));
}

TEST_F(QuoteEditRace, YesShowsTheStoredQuotation)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 10), line("B", 2, 10)});
    auto form = raceWith(key, {QStringLiteral("EditA2=THEIRS2")});
    TypeIntoQuoteEdit(form.get(), QStringLiteral("EditA2"), QStringLiteral("MINE2"));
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
    auto form = raceWith(key, {QStringLiteral("delete")});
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
