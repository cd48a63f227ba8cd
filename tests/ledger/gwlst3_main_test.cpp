// The fixed monthly items of a book driven by keys: the day and kind rules
// on leaving, the stored layout (day "%2d", flag "N", marked), delete, an
// edit that finds the item changed by another holder; and the cash book's
// button that opens them for its own book.
#include "ledger/gwlst2_main.h"
#include "ledger/gwlst3_main.h"

#include "engine/table.h"
#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"

#include <QDialog>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

// The form is opened for the book key of nine blanks and a 7, ten characters in all; the blanks
// belong to the key and come back in the stored item.
class FixedItems : public LedgerFixture {
protected:
    void TearDown() override
    {
        form.reset();
        LedgerFixture::TearDown();
    }
    void open()
    {
        form = std::make_unique<TFormGWLST3Main>();
        // The key is given before start(), so the form starts on this book. ASSERT_TRUE in a
        // helper needs a void return, as open() has.
        form->BookKey = QStringLiteral("         7");
        ASSERT_TRUE(form->start());
        form->show();
        window = form.get();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    // Relies on the focus moving on after each type(), so the order of the calls is the order of
    // the panel's fields; an empty text passes a field without filling it.
    void addItem(const QString &day, const QString &kind, const QString &summary, const QString &amount)
    {
        press(Qt::Key_F2);
        type(day);
        type(kind);
        type(summary);
        type(QString());   // details
        type(amount);
        press(Qt::Key_F12);
    }
    QJsonArray items() { return sortedBy(records(QStringLiteral("GWLST3.DBF")), "GWLST02"); }

    std::unique_ptr<TFormGWLST3Main> form;
};

} // namespace

TEST_F(FixedItems, DayAndKindRulesAndTheStoredItem)
{
    open();
    press(Qt::Key_F2);
    // 0 and 32 lie just outside the days 1 to 31, and both come back as 01. The focus is set in
    // each pass because typing a day moves it on.
    for (const QString day : {QStringLiteral("0"), QStringLiteral("32")}) {
        edit("xEdit02")->setFocus();
        type(day);
        EXPECT_EQ(edit("xEdit02")->Text(), QStringLiteral("01")) << day.toStdString();
    }
    // No focus is set here: 7 goes into the kind, where the loop left the focus, and comes back as
    // 1.
    type(QStringLiteral("7"));
    EXPECT_EQ(edit("xEdit03")->Text(), QStringLiteral("1"));
    press(Qt::Key_Escape);

    addItem(QStringLiteral("15"), QStringLiteral("2"), QStringLiteral("회비"), QStringLiteral("50000"));
    addItem(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("월세"), QStringLiteral("300000"));
    QJsonArray rows = items();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(text(rows, 0, "GWLST02"), QStringLiteral(" 5"));   // sorts before 15
    EXPECT_EQ(text(rows, 0, "GWLST01"), QStringLiteral("         7"));
    EXPECT_EQ(text(rows, 0, "GWLST04"), QStringLiteral("N"));
    EXPECT_EQ(text(rows, 0, "GWLST40"), QStringLiteral("√"));
    // The kind picks the field of the amount: kind 1 puts 300000 in GWLST26 and leaves GWLST27 at
    // 0, kind 2 puts 50000 in GWLST27.
    EXPECT_EQ(number(rows, 0, "GWLST26"), 300000);
    EXPECT_EQ(number(rows, 0, "GWLST27"), 0);
    EXPECT_EQ(number(rows, 1, "GWLST27"), 50000);

    prompts.answerYes();
    press(Qt::Key_F4);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions()[0].startsWith(QStringLiteral("거래일자 : ")));
    EXPECT_EQ(items().size(), 1);
}

TEST_F(FixedItems, TheCashBookOpensItsOwnBooksItems)
{
    TFormGWLST2Main book;
    book.BookKey = QStringLiteral("         7");
    ASSERT_TRUE(book.start(2024, 5));
    book.show();
    QString key;
    // Runs while the dialog is up and copies the key out for the check after the click. If the
    // dialog holds no such form, the key stays empty and that check fails.
    prompts.answerDialog([&key](QDialog *d) {
        if (auto *items = d->findChild<TFormGWLST3Main *>())
            key = items->BookKey;
        return int(QDialog::Rejected);
    });
    book.findChild<QPushButton *>(QStringLiteral("SpeedButtonFixed"))->click();
    EXPECT_EQ(key, QStringLiteral("         7"));
}

TEST_F(FixedItems, TheItemsOpenCentredOnTheCashBook)
{
    TFormGWLST2Main book;
    ASSERT_TRUE(book.start(2024, 5));
    book.show();
    book.move(40, 30);
    QPoint centre;
    prompts.answerDialog([&centre](QDialog *d) {
        centre = d->geometry().center();
        return int(QDialog::Rejected);
    });
    book.findChild<QPushButton *>(QStringLiteral("SpeedButtonFixed"))->click();
    // The distance is |dx| + |dy|, so 2 allows one pixel each way, as halving an odd width or
    // height can give.
    EXPECT_LE((centre - book.geometry().center()).manhattanLength(), 2)
        << centre.x() << "," << centre.y() << " / " << book.geometry().center().x() << ","
        << book.geometry().center().y();
}

TEST_F(FixedItems, AnItemChangedByAnotherHolderDuringTheEditIsNotOverwritten)
{
    open();
    addItem(QStringLiteral("15"), QStringLiteral("2"), QStringLiteral("dues"), QStringLiteral("50000"));
    press(Qt::Key_F3);
    // Another holder of the table changes the item's summary meanwhile.
    gwdb::Table other;
    other.open(data + QStringLiteral("GWLST3.DBF"));
    // The edit was begun while the summary was still "dues", so this write makes the stored item
    // differ from what the form started with. Record 1 is the one item added above.
    other.editRecord(1, [&] { other.setText(other.fieldIndexOrThrow(u"GWLST05"), QByteArrayLiteral("rent")); });
    other.close();
    press(Qt::Key_Return);   // kind
    edit("xEdit05")->selectAll();
    type(QStringLiteral("mine"));
    // Answering no keeps "rent" in the table while the panel still holds "mine", which is why the
    // second F12 can store it without typing it again.
    prompts.answerNo();
    press(Qt::Key_F12);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions()[0].startsWith(QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.")));
    EXPECT_EQ(text(items(), 0, "GWLST05"), QStringLiteral("rent"));
    press(Qt::Key_F12);   // asked and answered: saved knowingly
    EXPECT_EQ(text(items(), 0, "GWLST05"), QStringLiteral("mine"));
}
