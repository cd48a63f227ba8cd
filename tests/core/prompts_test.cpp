/*
 * Sends messages, questions and dialogs through gw::prompts() while a ScriptedPrompts takes its
 * place, so no window waits for input. That object is the active one from its construction to its
 * destruction; answers are queued on it before the call that uses them, and what was shown is read
 * from it afterwards.
 */
#include "core/prompts.h"
#include "tests/support/scripted_prompts.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include "tests/support/qt_print.h"
#include <gtest/gtest.h>

using gw::test::ScriptedPrompts;

TEST(Prompts, InfoMessageFormatsValues)
{
    struct Case {
        QVariant value;
        QString shown;
    };
    // Dates lose their time, null and empty values share one placeholder, and byte arrays are
    // decoded as CP949: B0 ED B0 B4 is 고객.
    const Case cases[] = {
        {QDate(2024, 1, 5), QStringLiteral("2024.01.05")},
        {QDateTime(QDate(2023, 12, 31), QTime(13, 4)), QStringLiteral("2023.12.31")},
        {true, QStringLiteral("True")},
        {false, QStringLiteral("False")},
        {QStringLiteral("고객\r자료"), QStringLiteral("고객\r자료")},
        {QString(), QStringLiteral("[변수값 미지정]")},
        {QVariant(), QStringLiteral("[변수값 미지정]")},
        {1234, QStringLiteral("1234")},
        {1.5, QStringLiteral("1.5")},
        {QByteArray("\xB0\xED\xB0\xB4"), QStringLiteral("고객")},
        {QByteArray(), QStringLiteral("[변수값 미지정]")},
    };
    ScriptedPrompts prompts;
    for (const Case &c : cases)
        EXPECT_EQ(gw::ShowInfoMessage(c.value), 1);
    // ASSERT, since the loop below indexes messages() by the number of cases.
    ASSERT_EQ(prompts.messages().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(prompts.messages().at(i), cases[i].shown) << i;
}

TEST(Prompts, AskYesNoUsesQueuedAnswersAndRecordsUnanswered)
{
    ScriptedPrompts prompts;
    prompts.answerYes();
    prompts.answerNo();
    EXPECT_TRUE(gw::AskYesNo(QStringLiteral("삭제하시겠습니까?")));
    EXPECT_FALSE(gw::AskYesNo(QStringLiteral("저장하시겠습니까?")));
    EXPECT_TRUE(prompts.unanswered().isEmpty());
    // Both queued answers are used up; a question without one counts as No and is recorded.
    EXPECT_FALSE(gw::AskYesNo(QStringLiteral("종료하시겠습니까?")));
    EXPECT_EQ(prompts.unanswered(), QStringList{QStringLiteral("종료하시겠습니까?")});
    EXPECT_EQ(prompts.shown().front().caption, QStringLiteral("확인"));
    EXPECT_EQ(prompts.questions().size(), 3);
}

TEST(Prompts, ScriptedDialogsAndUninstall)
{
    // The inner block ends the life of the ScriptedPrompts before the last check, which compares
    // addresses.
    gw::Prompts *before = &gw::prompts();
    {
        ScriptedPrompts prompts;
        EXPECT_EQ(&gw::prompts(), &prompts);
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("TFormSample"));
        prompts.answerDialog([](QDialog *d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("TFormSample"));
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(gw::prompts().execDialog(&dialog), QDialog::Accepted);
        EXPECT_EQ(gw::prompts().execDialog(&dialog), QDialog::Rejected);
        EXPECT_EQ(prompts.unanswered(), QStringList{QStringLiteral("TFormSample")});
    }
    EXPECT_EQ(&gw::prompts(), before);
}
