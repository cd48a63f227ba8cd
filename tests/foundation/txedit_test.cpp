#include "foundation/txedit.h"

#include "core/cp949.h"
#include "core/edit_mask.h"
#include "tests/support/scripted_prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// A small form of three edits in tab order, shown and active offscreen.
class TxEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<QDialog>();
        auto *layout = new QVBoxLayout(form.get());
        for (const char *name : {"EditFirst", "EditSecond", "EditThird"}) {
            auto *edit = new TxEdit(form.get());
            edit->setObjectName(QString::fromLatin1(name));
            layout->addWidget(edit);
        }
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QString::fromLatin1(name)); }

    // The edit, focused as when the user enters it.
    TxEdit *enter(const char *name, const QString &format = {})
    {
        TxEdit *e = edit(name);
        e->setTextFormat(format);
        e->setFocus(Qt::TabFocusReason);
        return e;
    }

    void commit(QWidget *w, const QString &text)
    {
        QInputMethodEvent ev;
        ev.setCommitString(text);
        QApplication::sendEvent(w, &ev);
    }

    void preedit(QWidget *w, const QString &text)
    {
        QInputMethodEvent ev(text, {});
        QApplication::sendEvent(w, &ev);
    }

    gw::test::ScriptedPrompts prompts;
    std::unique_ptr<QDialog> form;
};

TEST_F(TxEditTest, TypingIntoADateMask)
{
    TxEdit *e = enter("EditFirst", u("9999.99.99"));
    EXPECT_EQ(e->Text(), u("    .  .  "));
    EXPECT_EQ(e->maxLength(), 10);
    QTest::keyClicks(e, u("2024"));
    EXPECT_EQ(e->caretPosition(), 5); // jumped over the dot
    QTest::keyClicks(e, u("0105"));
    EXPECT_EQ(e->Text(), u("2024.01.05"));
    EXPECT_TRUE(e->isModified());
    EXPECT_EQ(e->caretPosition(), 10);
    QTest::keyClick(e, Qt::Key_3); // past the end: refused
    EXPECT_EQ(e->Text(), u("2024.01.05"));
}

TEST_F(TxEditTest, TypingTheLiteralJumpsToTheNextSubField)
{
    TxEdit *e = enter("EditFirst", u("9999.99.99"));
    QTest::keyClicks(e, u("20."));
    EXPECT_EQ(e->caretPosition(), 5);
    EXPECT_EQ(e->Text(), u("20  .  .  "));
    QTest::keyClicks(e, u("3."));
    EXPECT_EQ(e->caretPosition(), 8);
    QTest::keyClicks(e, u("x")); // a letter in a digit slot changes nothing
    EXPECT_EQ(e->Text(), u("20  .03.  ")); // a month of one digit ended by the dot
    EXPECT_EQ(e->caretPosition(), 8);
}

// A literal typed where the mask shows one is that literal: right after the
// caret went over it, it changes nothing; in a part holding something it
// ends the part; in a blank part it is refused, so no part is skipped.
TEST_F(TxEditTest, ALiteralTypedWhereTheMaskShowsOneIsThatLiteral)
{
    const struct {
        const char *mask, *typed, *shown;
    } cases[] = {
        {"9999.99.99", "2026.12.31", "2026.12.31"}, {"9999.99.99", "2026..12", "2026.12.  "},
        {"9999.99.99", ".2026", "2026.  .  "},      {"9999.99.99", "2026.1.5", "2026.01.5 "},
        {"9999.99", "2026.07", "2026.07"},          {"99:99", "09:30", "09:30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        edit("EditFirst")->SetText(QString()); // a date of the case before, left in part, goes unchecked
        edit("EditSecond")->setFocus();
        TxEdit *e = enter("EditFirst", u(c.mask));
        e->SetText(QString());
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e, u(c.typed));
        EXPECT_EQ(e->Text(), u(c.shown));
    }
    // The caret put on the month by hand: the literal skips a month that
    // holds digits, never a blank one.
    TxEdit *e = enter("EditFirst", u("9999.99.99"));
    e->SetText(u("2026.03.04"));
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(e, Qt::Key_Right);
    ASSERT_EQ(e->caretPosition(), 5);
    QTest::keyClicks(e, u("."));
    EXPECT_EQ(e->caretPosition(), 8);
    e->SetText(u("2026.  .04"));
    QTest::keyClick(e, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(e, Qt::Key_Right);
    QTest::keyClicks(e, u("."));
    EXPECT_EQ(e->caretPosition(), 5);
}

TEST_F(TxEditTest, CaretMovesOverSlotsAndDeleteBlanks)
{
    TxEdit *e = enter("EditFirst", u("###-##########"));
    QTest::keyClicks(e, u("0101"));
    EXPECT_EQ(e->Text(), u("010-1         "));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->Text(), u("010-          "));
    EXPECT_EQ(e->caretPosition(), 4);
    QTest::keyClick(e, Qt::Key_Left);
    EXPECT_EQ(e->caretPosition(), 2); // skips the dash
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_EQ(e->Text(), u("01 -          "));
    EXPECT_EQ(e->caretPosition(), 2);
    QTest::keyClick(e, Qt::Key_Right);
    EXPECT_EQ(e->caretPosition(), 4);
    QTest::keyClick(e, Qt::Key_Home);
    EXPECT_EQ(e->caretPosition(), 0);
    QTest::keyClick(e, Qt::Key_Backspace); // nothing before the first slot
    EXPECT_EQ(e->Text(), u("01 -          "));
    QTest::keyClick(e, Qt::Key_End);
    EXPECT_EQ(e->caretPosition(), 14);
    EXPECT_FALSE(e->hasSelectedText());
}

TEST_F(TxEditTest, EscRestoresAModifiedMaskAndOnlyThenClosesTheDialog)
{
    TxEdit *e = edit("EditFirst");
    e->setTextFormat(u("9999.99.99"));
    e->SetText(u("2024.01.05"));
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, u("1999"));
    EXPECT_EQ(e->Text(), u("1999.01.05"));
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->Text(), u("2024.01.05"));
    EXPECT_FALSE(e->isModified());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
    QTest::keyClick(e, Qt::Key_Escape); // unmodified: the dialog's cancel
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
}

TEST_F(TxEditTest, NumberModeFormatsOnLeavingAndLimitsDigitsToSlots)
{
    TxEdit *e = enter("EditFirst", u("9,999,999"));
    QTest::keyClicks(e, u("1234567abc"));
    EXPECT_EQ(e->text(), u("1234567abc"));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->Text(), u("1,234,567"));

    e->setFocus(Qt::TabFocusReason); // selects all; typing replaces
    QTest::keyClicks(e, u("123456789"));
    EXPECT_EQ(e->text(), u("1234567")); // two digits too many refused, none dropped
    edit("EditSecond")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e->Text(), u("1,234,567"));

    e->SetText(u("-500"));
    EXPECT_EQ(e->Text(), u("     -500"));
    e->SetText(u("12345"));
    EXPECT_EQ(e->Text(), u("   12,345"));
    e->SetText(QString());
    EXPECT_EQ(e->Text(), u("         "));
}

TEST_F(TxEditTest, KoreanCommitsAreCutAtTheByteLimitOnSyllableBoundaries)
{
    TxEdit *e = enter("EditFirst");
    e->setMaxLength(5);
    preedit(e, u("ㄱ"));
    commit(e, u("가나다"));
    EXPECT_EQ(e->Text(), u("가나"));
    EXPECT_EQ(cp949::byteLength(e->Text()), 4);
    commit(e, u("라"));     // two bytes, only one left
    EXPECT_EQ(e->Text(), u("가나"));
    QTest::keyClicks(e, u("ab"));
    EXPECT_EQ(e->Text(), u("가나a"));
    e->selectAll();
    commit(e, u("홍길동전"));  // the selection is replaced
    EXPECT_EQ(e->Text(), u("홍길"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(TxEditTest, CharactersOutsideCp949AreRefusedWithAMessage)
{
    TxEdit *e = enter("EditFirst");
    commit(e, u("가😀"));
    EXPECT_EQ(e->Text(), QString());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().contains(u("입력할 수 없는 문자")));

    TxEdit *masked = enter("EditSecond", u("cccc"));
    commit(masked, u("😀"));
    QApplication::clipboard()->setText(u("a😀"));
    masked->paste();
    EXPECT_EQ(masked->Text(), u("    "));
    EXPECT_EQ(prompts.messages().size(), 3);
}

TEST_F(TxEditTest, KoreanIntoMaskSlots)
{
    TxEdit *e = enter("EditFirst", u("ccc-9"));
    commit(e, u("가"));
    EXPECT_EQ(e->caretPosition(), 2);
    commit(e, u("나")); // needs two slots, only one left before the dash
    EXPECT_EQ(e->Text(), u("가 - "));
    QTest::keyClicks(e, u("x"));
    EXPECT_EQ(e->Text(), u("가x- "));
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClicks(e, u("z")); // overwrites half a syllable: the rest is blanked
    EXPECT_EQ(e->Text(), u("z x- "));
}

TEST_F(TxEditTest, PasteLaysTextIntoSlotsAndKeepsLimits)
{
    TxEdit *phone = enter("EditFirst", u("###-##########"));
    QApplication::clipboard()->setText(u("01012345678"));
    QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(phone->Text(), u("010-12345678  "));
    EXPECT_EQ(phone->caretPosition(), 12);

    TxEdit *date = enter("EditSecond", u("9999.99.99"));
    QApplication::clipboard()->setText(u("2024.1x.05"));
    date->paste();
    EXPECT_EQ(date->Text(), u("2024.1 .05")); // the refused letter leaves a blank

    TxEdit *plain = enter("EditThird");
    plain->setMaxLength(7);
    QApplication::clipboard()->setText(u("가나다라\r\n둘째 줄"));
    plain->paste();
    EXPECT_EQ(plain->Text(), u("가나다"));

    plain->setTextFormat(u("99,999"));
    plain->SetText(QString());
    plain->selectAll();
    QApplication::clipboard()->setText(u("1,234,567"));
    plain->paste();
    EXPECT_EQ(plain->text(), u("1,234,5")); // five digit slots
}

TEST_F(TxEditTest, StoredValuesAreLaidIntoTheMask)
{
    TxEdit *e = edit("EditFirst");
    e->setTextFormat(u("###-##########"));
    struct Case {
        const char *value;
        const char *shown;
    } cases[] = {
        {"010-1234-5678", "010-1234-5678 "},
        {"123-4567", "123-4567      "},
        {"01012345678", "010-12345678  "}, // kept without dashes: slot by slot
        {"", "   -          "},
    };
    for (const auto &c : cases) {
        e->SetText(u(c.value));
        EXPECT_EQ(e->Text(), u(c.shown)) << c.value;
    }
    // The mask routine itself keeps its documented sub-field result.
    EXPECT_EQ(editmask::LayValueIntoMask("###-##########", "01012345678", ' '), QByteArray("010-          "));

    e->setTextFormat(u("9999.99.99"));
    e->SetText(u("20240105"));
    EXPECT_EQ(e->Text(), u("2024.01.05"));
    e->SetText(u("2024.1.5"));
    EXPECT_EQ(e->Text(), u("2024.1 .5 "));
    e->Clear();
    EXPECT_EQ(e->Text(), u("    .  .  "));

    e->setTextFormat(u("99:99"));
    e->SetText(u("1230"));
    EXPECT_EQ(e->Text(), u("12:30"));
}

TEST_F(TxEditTest, EnterAndArrowsMoveTheFocus)
{
    TxEdit *first = enter("EditFirst");
    TxEdit *second = edit("EditSecond");
    TxEdit *third = edit("EditThird");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_EQ(form->focusWidget(), third);
    QTest::keyClick(third, Qt::Key_Up);
    EXPECT_EQ(form->focusWidget(), second);

    second->setKeyArrow(false);
    second->setKeyEnter(false);
    QTest::keyClick(second, Qt::Key_Down);
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(form->focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Enter);
    EXPECT_EQ(form->focusWidget(), second);
}

TEST_F(TxEditTest, RequiredSlotsAreValidatedOnEnter)
{
    TxEdit *e = enter("EditFirst", u("00-00"));
    QTest::keyClicks(e, u("12"));
    QTest::keyClick(e, Qt::Key_Return);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), u("Invalid input value.  Use escape key to abandon changes"));
    EXPECT_EQ(form->focusWidget(), e);
    EXPECT_EQ(e->caretPosition(), 3);
    QTest::keyClicks(e, u("34"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(form->focusWidget(), edit("EditSecond"));
    EXPECT_EQ(e->Text(), u("12-34"));
}

TEST_F(TxEditTest, LeavingAnUnfilledRequiredSlotKeepsTheFocus)
{
    TxEdit *e = enter("EditFirst", u("00-00"));
    QTest::keyClicks(e, u("1"));
    edit("EditSecond")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == e; }, 2000));
    EXPECT_EQ(e->caretPosition(), 1);
    EXPECT_EQ(e->Text(), u("1 -  "));
    QTest::keyClick(e, Qt::Key_Escape); // abandons the changes
    EXPECT_EQ(e->Text(), u("  -  "));
    edit("EditSecond")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->focusWidget(), edit("EditSecond"));
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(TxEditTest, CommitsIntoADateMaskAndClicksSelectOneCharacter)
{
    TxEdit *e = enter("EditFirst", u("9999.99.99"));
    commit(e, u("20240105"));
    EXPECT_EQ(e->Text(), u("2024.01.05"));
    e->SetText(QString());
    e->selectAll();
    commit(e, u("이천"));  // Hangul in digit slots: refused, nothing changes
    EXPECT_EQ(e->Text(), u("    .  .  "));
    EXPECT_TRUE(prompts.messages().isEmpty());

    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
    EXPECT_EQ(e->caretPosition(), 0);
    EXPECT_EQ(e->selectedText(), u(" ")); // the caret is a one-character selection
    QTest::keyClicks(e, u("19"));
    EXPECT_EQ(e->Text(), u("19  .  .  "));
}

} // namespace

namespace {

// Keys typed into the focused field, then Enter: a date that names no day
// of the calendar keeps the focus and says why; one that does goes on.
TEST_F(TxEditTest, ADateThatIsNoDayIsRefusedWhereItIsTyped)
{
    const struct {
        const char *mask, *typed, *shown, *message; // message null: accepted
    } cases[] = {
        {"9999.99.99", "20260230", "2026.02.30",
         "2026.02.30 : 없는 날짜입니다.\r2026년 2월은 1일부터 28일까지 있습니다. 확인 요망"},
        {"9999.99.99", "20240229", "2024.02.29", nullptr},
        {"9999.99.99", "20230229", "2023.02.29",
         "2023.02.29 : 없는 날짜입니다.\r2023년 2월은 1일부터 28일까지 있습니다. 확인 요망"},
        {"9999.99.99", "20240431", "2024.04.31",
         "2024.04.31 : 없는 날짜입니다.\r2024년 4월은 1일부터 30일까지 있습니다. 확인 요망"},
        {"9999.99.99", "19900000", "1990.00.00", nullptr},   // a known year only
        {"9999.99.99", "20241301", "2024.13.01",
         "2024.13.01 : 없는 날짜입니다.\r월은 1월부터 12월까지 있습니다. 확인 요망"},
        {"9999.99.99", "2024", "2024.  .  ", "2024.  . : 없는 날짜입니다.\r월을 입력하십시오. 확인 요망"}, // not whole
        {"9999.99", "202413", "2024.13", "2024.13 : 없는 날짜입니다.\r월은 1월부터 12월까지 있습니다. 확인 요망"},
        {"9999.99", "202412", "2024.12", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        TxEdit *e = edit("EditFirst");
        e->SetText(QString()); // unchanged: leaving it checks nothing
        edit("EditThird")->setFocus();
        enter("EditFirst", u(c.mask));
        QTest::keyClicks(e, u(c.typed));
        EXPECT_EQ(e->Text(), u(c.shown)); // the digits land as typed
        QTest::keyClick(e, Qt::Key_Return);
        if (c.message) {
            EXPECT_EQ(prompts.messages(), QStringList{u(c.message)});
            EXPECT_EQ(form->focusWidget(), e);
        } else {
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
            EXPECT_EQ(form->focusWidget(), edit("EditSecond"));
        }
        EXPECT_EQ(e->Text(), u(c.shown));
    }
    // Leaving by Tab is refused the same way; Esc gives back the entry text.
    prompts.clear();
    TxEdit *e = enter("EditFirst", u("9999.99.99"));
    e->SetText(u("2024.01.31"));
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, u("20240231"));
    edit("EditSecond")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == e; }, 2000));
    EXPECT_EQ(e->caretPosition(), 8); // on the day
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->Text(), u("2024.01.31"));
}

// A part left out before a typed one is refused where the caret went over
// it; only an anniversary may leave its year out.
TEST_F(TxEditTest, ADatePartLeftOutBeforeATypedOneIsRefused)
{
    TxEdit *e = enter("EditFirst", u("9999.99.99"));
    QTest::keyClicks(e, u("2026"));
    QTest::keyClick(e, Qt::Key_Right);
    QTest::keyClick(e, Qt::Key_Right);
    QTest::keyClicks(e, u("12"));
    ASSERT_EQ(e->Text(), u("2026.  .12"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(prompts.messages(), QStringList{u("2026.  .12 : 없는 날짜입니다.\r월을 입력하십시오. 확인 요망")});
    EXPECT_EQ(form->focusWidget(), e);
    EXPECT_EQ(e->caretPosition(), 5); // on the month

    for (const bool anniversary : {false, true}) {
        SCOPED_TRACE(anniversary ? "anniversary" : "date");
        prompts.clear();
        e->setAnniversary(anniversary);
        e->SetText(QString());
        edit("EditThird")->setFocus();
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e, Qt::Key_Home);
        for (int i = 0; i < 4; ++i) // over the year
            QTest::keyClick(e, Qt::Key_Right);
        QTest::keyClicks(e, u("0512"));
        ASSERT_EQ(e->Text(), u("    .05.12"));
        QTest::keyClick(e, Qt::Key_Return);
        if (anniversary)
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
        else
            EXPECT_EQ(prompts.messages(), QStringList{u("    .05.12 : 없는 날짜입니다.\r년도를 입력하십시오. 확인 요망")});
    }
}

// An anniversary whose box says it is lunar: a day of 30 is a lunar day in
// any month. Leaving the date for its box waits for the box.
TEST_F(TxEditTest, ALunarBoxChoosesTheCalendarOfItsDate)
{
    auto *box = new QCheckBox(u("음력"), form.get());
    form->layout()->addWidget(box);
    form->layout()->activate();
    box->show();
    TxEdit *e = enter("EditFirst", u("9999.99.99"));
    e->setLunarBox(box);
    QTest::keyClicks(e, u("20240230"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(prompts.messages(), QStringList{u("2024.02.30 : 없는 날짜입니다.\r2024년 2월은 1일부터 29일까지 있습니다. 확인 요망"
                                                 "\r음력 날짜이면 '음력'에 체크하십시오.")});
    ASSERT_EQ(form->focusWidget(), e);

    prompts.clear();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); // on its indicator
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(form->focusWidget(), box);

    // Cleared again, the solar date is refused and the focus goes back.
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == e; }, 2000));

    // A lunar month has no 31st.
    prompts.clear();
    box->setChecked(true);
    e->selectAll();
    QTest::keyClicks(e, u("20240231"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(prompts.messages(),
              QStringList{u("2024.02.31 : 없는 날짜입니다.\r음력 2월은 1일부터 30일까지 있습니다. 확인 요망")});
}

// A phone entered with its preset selects what follows it. Digits typed
// there that repeat the preset are kept once; a mobile longer than
// 010-1234-5678 is refused when left.
TEST_F(TxEditTest, AWholeMobileTypedOverItsPresetKeepsThePresetOnce)
{
    const struct {
        const char *preset, *typed, *shown;
        bool refused;
    } cases[] = {
        {"01", "01012345678", "010-12345678  ", false},   // the whole number
        {"01", "012345678", "010-12345678  ", false},     // what follows the preset
        {"01", "010-1234-5678", "010--1234-5678", false}, // a "-" fills a slot as typed
        {"01", "0111234567", "011-1234567   ", false},
        {"010", "01012345678", "010-12345678  ", false},  // the listing edition's preset
        {"01", "0123456789", "010-123456789 ", true},     // one digit too many
    };
    TxEdit *e = edit("EditFirst");
    e->setTextFormat(u("###-##########"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + c.typed);
        prompts.clear();
        e->SetText(u(c.preset));
        edit("EditThird")->setFocus();
        e->setFocus(Qt::TabFocusReason);
        SelectAfterPhoneLead(e, true);
        QCoreApplication::processEvents();
        EXPECT_EQ(e->selectionStart(), 2);
        QTest::keyClicks(e, u(c.typed));
        EXPECT_EQ(e->Text(), u(c.shown));
        QTest::keyClick(e, Qt::Key_Return);
        if (c.refused) {
            EXPECT_EQ(prompts.messages(),
                      QStringList{u("휴대폰 번호가 너무 깁니다.\r휴대폰 번호는 010-1234-5678처럼 11자리까지 입력하십시오. 확인 요망")});
            EXPECT_EQ(form->focusWidget(), e);
        } else {
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
            EXPECT_EQ(form->focusWidget(), edit("EditSecond"));
        }
    }
}

} // namespace
