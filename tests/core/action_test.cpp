/*
 * Checks how gw::RunAction and gw::guarded turn exceptions thrown by an action into messages and a
 * return value. Each test puts up a ScriptedPrompts before the action runs, lets a lambda or a
 * button click throw or succeed, and then reads from that object what was shown. RunAction answers
 * true after a normal end and false after an exception, whether or not a message appeared.
 */
#include "core/action.h"
#include "core/gw_error.h"
#include "tests/support/scripted_prompts.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

using gw::test::ScriptedPrompts;

namespace {

struct EngineLikeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

TEST(ActionHandler, EachKindOfExceptionBecomesExactlyOneMessage)
{
    struct Case {
        std::function<void()> action;
        QString expected;
    };
    const Case cases[] = {
        {[] { throw gw::UserError(QStringLiteral("자료가 없습니다.")); }, QStringLiteral("자료가 없습니다.")},
        {[] { throw EngineLikeError("테이블을 열 수 없습니다: GWM.DBF"); },
         QStringLiteral("테이블을 열 수 없습니다: GWM.DBF")},
        {[] { throw 42; }, QStringLiteral("알 수 없는 오류가 발생하여 작업을 중단합니다.")},
    };
    for (const Case &c : cases) {
        // Created anew for each case, so the count of one below covers this action alone.
        ScriptedPrompts prompts;
        bool after = false;
        EXPECT_FALSE(gw::RunAction([&] {
            c.action();
            after = true;
        }));
        EXPECT_FALSE(after);
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.shown().front().caption, QStringLiteral("정보"));
        EXPECT_EQ(prompts.messages(), QStringList{c.expected});
    }
}

TEST(ActionHandler, ActionThatSucceedsShowsNothing)
{
    ScriptedPrompts prompts;
    int runs = 0;
    EXPECT_TRUE(gw::RunAction([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST(ActionHandler, GuardedSlotKeepsExceptionOutOfTheEventLoop)
{
    ScriptedPrompts prompts;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &button,
                     gw::guarded([] { throw gw::UserError(QStringLiteral("저장할 수 없습니다.")); }));
    // The second click shows that the connection still works after the first exception and that
    // the message comes again.
    button.click();
    button.click();
    EXPECT_EQ(prompts.messages(),
              (QStringList{QStringLiteral("저장할 수 없습니다."), QStringLiteral("저장할 수 없습니다.")}));
}

// An exception that the layer raising it names as the user's own stop (he
// would not wait for another workstation) ends the action without a word;
// every other one is still shown.
TEST(ActionHandler, AnExceptionNamedUnspokenEndsTheActionWithoutAMessage)
{
    struct GivenUp : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // The filter sees the exception as std::exception, so the dynamic_cast is what tells GivenUp
    // from other runtime errors.
    gw::setUnspokenErrors([](const std::exception &e) { return dynamic_cast<const GivenUp *>(&e) != nullptr; });
    ScriptedPrompts prompts;
    EXPECT_FALSE(gw::RunAction([] { throw GivenUp("다른 사용자가 사용 중인 자료입니다."); }));
    EXPECT_FALSE(gw::RunAction([] { throw EngineLikeError("테이블 파일이 없습니다: GWM.DBF"); }));
    // The filter is set through a free function and would stay in force for later tests if it were
    // not cleared here.
    gw::setUnspokenErrors({});
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("테이블 파일이 없습니다: GWM.DBF")});
}
