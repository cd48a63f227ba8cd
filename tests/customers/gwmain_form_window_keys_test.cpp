// The customer form's keys as a user presses them: into the focused field.
// The shared keys work from every field (the form sees them first), and the
// Esc that closes a dialog opened from the form never acts on the form.
#include "customers/form_gwmain.h"

#include "customers/gwmain_seek.h"
#include "foundation/txedit.h"
#include "tests/support/customer_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class GwMainWindowKeys : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        form = std::make_unique<TFormGWMain>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->tablesOpen());
    }
    void TearDown() override
    {
        form.reset();
        CustomerFixture::TearDown();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    QString mode() { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }
    QWidget *focused()
    {
        QWidget *w = QApplication::focusWidget();
        return w && w->window() == form.get() ? w : form.get();
    }
    // Puts the caret into a field and types over its text there.
    void typeInto(const char *name, const QString &text)
    {
        TxEdit *e = edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        ASSERT_EQ(QApplication::focusWidget(), e);
    }
    void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    QStringList names()
    {
        QStringList all;
        for (const QJsonValue &r : records(QStringLiteral("GWM.DBF")))
            all << r.toObject().value(QStringLiteral("GWM01")).toString().trimmed();
        return all;
    }

    std::unique_ptr<TFormGWMain> form;
};

} // namespace

TEST_F(GwMainWindowKeys, SharedKeysWorkFromATextField)
{
    press(Qt::Key_F2);
    ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    typeInto("xEdit01", QStringLiteral("Kim"));
    press(Qt::Key_F2);   // save and continue, from inside the name field
    EXPECT_EQ(names(), QStringList{"Kim"});
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));

    typeInto("xEdit01", QStringLiteral("Lee"));
    press(Qt::Key_F12);  // save, from inside the name field
    EXPECT_EQ(names(), (QStringList{"Kim", "Lee"}));
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));

    press(Qt::Key_F3);
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    ASSERT_TRUE(qobject_cast<TxEdit *>(QApplication::focusWidget()));
    typeInto("xEdit01", QStringLiteral("Park"));
    press(Qt::Key_Escape);   // cancels the change, the form stays
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(names(), (QStringList{"Kim", "Lee"}));

    press(Qt::Key_F3);
    typeInto("xEdit01", QStringLiteral("Choi"));
    press(Qt::Key_F12);
    EXPECT_EQ(names(), (QStringList{"Kim", "Choi"}));
}

TEST_F(GwMainWindowKeys, EscThatClosesADialogLeavesTheFormAsItWas)
{
    press(Qt::Key_F2);
    typeInto("xEdit01", QStringLiteral("Kim"));
    press(Qt::Key_F12);
    ASSERT_EQ(names(), QStringList{"Kim"});
    struct Case {
        const char *button;
        bool editing;        // the button serves a field while entering
    };
    const Case cases[] = {{"SpeedButtonSeek", false}, {"SpeedButtonMemo", false}, {"SpeedButtonSet", false},
                          {"SpeedButtonPic", false},  {"Button04", true},        {"Button70", true},
                          {"Button18", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        if (c.editing && mode() != QStringLiteral("자료입력"))
            press(Qt::Key_F2);
        if (c.editing)
            edit("xEdit70")->SetText(QString());   // the calendar opens on a blank date
        const QString before = mode();
        prompts.clear();
        QString opened;
        prompts.answerDialog([&opened](QDialog *d) {
            opened = d->objectName();
            d->show();
            QWidget *w = QApplication::focusWidget();
            // The press closes the dialog; its release lands in the form.
            QTest::keyPress(w && w->window() == d ? w : d, Qt::Key_Escape);
            const int result = d->result();
            d->hide();
            return result;
        });
        form->findChild<QPushButton *>(QLatin1String(c.button))->click();
        QTest::keyRelease(focused(), Qt::Key_Escape);
        EXPECT_FALSE(opened.isEmpty()) << prompts.messages().join("|").toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(mode(), before);
    }
}

TEST_F(GwMainWindowKeys, AltDigitInTheSearchBoxChoosesTheSearchItem)
{
    TFormGWMainSeek seek(form.get());
    seek.show();
    seek.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&seek));
    QLineEdit *text = seek.searchEdit();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(seek.searchItem(), 2);
    EXPECT_FALSE(text->text().contains(QLatin1Char('3')));   // the digit is not typed
    seek.hide();
}
