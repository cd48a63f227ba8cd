// Another workstation keeps the customer's record locked (a second process
// stopped in the middle of its write) while this one saves it: the wait
// cursor shows at once, and after a while a question whether to wait on.
// "아니오" ends the wait long before the lock time-out, writes nothing, says
// nothing more and keeps the entry; "예" waits on and asks again after a
// further while, and saves once the other lets go. While the question is on
// screen a write that another command starts to the same table is refused.
// GWM.DBF read back by python3-dbfread.
#include "customers/form_gwmain.h"

#include "core/action.h"
#include "engine/engine_settings.h"
#include "engine/locks.h"
#include "foundation/lock_wait_notice.h"
#include "foundation/txedit.h"
#include "tests/app/lock_wait_support.h"
#include "tests/support/customer_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using namespace gw;
using namespace gw::test;

namespace {

Qt::CursorShape overrideShape()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

// The program's notice, noting the cursor the wait shows before it asks.
class NoticeSeen : public LockWaitNotice {
public:
    using LockWaitNotice::LockWaitNotice;
    bool keepWaiting(qint64 waitedMs) override
    {
        if (!m_noted) {
            m_noted = true;
            cursorWhileWaiting = overrideShape();
        }
        return LockWaitNotice::keepWaiting(waitedMs);
    }
    Qt::CursorShape cursorWhileWaiting = Qt::ArrowCursor;

private:
    bool m_noted = false;
};

// Answers as queued; notes the cursor the question is shown with and may
// let the other workstation go on first.
class WaitAnswers : public ScriptedPrompts {
public:
    bool question(const QString &caption, const QString &text) override
    {
        cursorAtQuestion = overrideShape();
        if (beforeAnswer)
            beforeAnswer(int(questions().size()) + 1);
        return ScriptedPrompts::question(caption, text);
    }
    std::function<void(int question)> beforeAnswer;
    Qt::CursorShape cursorAtQuestion = Qt::BlankCursor;
};

class LockWaitNoticeTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        // The form opens on the last code: record 1.
        appendRows(OpenCustomerTable, {{{"GWM05", "         2"}, {"GWM01", "홍길동"}},
                                       {{"GWM05", "         1"}, {"GWM01", "을순이"}}});
        gwdb::EngineSettings::setLockTimeoutMs(20000);
    }
    void TearDown() override
    {
        gwdb::EngineSettings::setLockTimeoutMs(60000);
        CustomerFixture::TearDown();
    }
    QString storedName(int row) { return field(records(QStringLiteral("GWM.DBF")), row, "GWM01"); }
    // Record 1 in the form, in edit with a new name typed.
    void editFirst(TFormGWMain &form)
    {
        form.show();
        form.findChild<QPushButton *>(QStringLiteral("SpeedButtonRep"))->click();
        form.findChild<TxEdit *>(QStringLiteral("xEdit01"))->SetText(QStringLiteral("김에이"));
    }
    void save(TFormGWMain &form) { form.findChild<QPushButton *>(QStringLiteral("BitBtnSaveOK"))->click(); }
    QString mode(TFormGWMain &form) { return form.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }
};

} // namespace

TEST_F(LockWaitNoticeTest, ASaveWaitingForAnotherWorkstationAsksAgainUntilNoOrTheRecordIsFree)
{
    struct Case {
        const char *name;
        QList<bool> answers;
        int letGoBefore;   // the other lets go before this question is answered (0: never)
        const char *storedName, *mode;
    };
    const Case cases[] = {
        {"no", {false}, 0, "홍길동", "자료수정"},
        {"yes, asked again, no", {true, false}, 0, "홍길동", "자료수정"},
        {"yes", {true}, 1, "김에이", "자료조회"},
        {"yes, asked again, yes", {true, true}, 2, "김에이", "자료조회"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WaitAnswers answers;
        NoticeSeen notice(300, 300);
        TFormGWMain form;
        editFirst(form);
        OtherWorkstation other(data + QStringLiteral("GWM.DBF"), 1);
        for (bool yes : c.answers)
            yes ? answers.answerYes() : answers.answerNo();
        answers.beforeAnswer = [&](int question) {
            if (question == c.letGoBefore)
                other.letGo();
        };
        QElapsedTimer clock;
        clock.start();
        save(form);
        EXPECT_LT(clock.elapsed(), 10000);
        other.letGo();

        EXPECT_EQ(answers.questions(), QStringList(c.answers.size(), LockWaitNotice::question()));
        EXPECT_TRUE(answers.unanswered().isEmpty());
        EXPECT_EQ(notice.cursorWhileWaiting, Qt::WaitCursor);
        EXPECT_EQ(answers.cursorAtQuestion, Qt::ArrowCursor);
        EXPECT_EQ(overrideShape(), Qt::ArrowCursor);
        EXPECT_EQ(answers.messages(), QStringList());   // "아니오" says nothing more
        EXPECT_EQ(mode(form), QString::fromUtf8(c.mode));
        EXPECT_EQ(form.findChild<TxEdit *>(QStringLiteral("xEdit01"))->Text(), QStringLiteral("김에이"));
        EXPECT_EQ(storedName(0), QString::fromUtf8(c.storedName));
    }
}

TEST_F(LockWaitNoticeTest, AWriteToTheTableWhileTheQuestionIsOnScreenIsRefused)
{
    QuestionWithEvents modal;
    NoticeSeen notice(300, 300);
    TFormGWMain form;
    editFirst(form);
    OtherWorkstation other(data + QStringLiteral("GWM.DBF"), 1);
    modal.answerYes();
    bool secondDone = false;
    modal.whileUp = [&] {
        // Another command writes the second customer through its own open
        // of the table.
        secondDone = RunAction([&] {
            DataTable t;
            OpenCustomerTable(t);
            gwdb::Table &table = t.table();
            table.editRecord(2, [&] { table.setText(table.fieldIndexOrThrow(u"GWM01"), cp949::encode(QStringLiteral("을순이2"))); });
        });
        other.letGo();
    };
    save(form);

    EXPECT_TRUE(modal.boxWasUp);
    ASSERT_EQ(modal.boxes().size(), 1);
    EXPECT_EQ(modal.boxes().at(0).text, QString(LockWaitNotice::question()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    EXPECT_FALSE(secondDone);
    EXPECT_EQ(modal.messages(), QStringList{gwdb::locks::heldMessage()});
    EXPECT_EQ(mode(form), QStringLiteral("자료조회"));
    const QJsonArray stored = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(field(stored, 0, "GWM01"), QStringLiteral("김에이"));
    EXPECT_EQ(field(stored, 1, "GWM01"), QStringLiteral("을순이"));
    EXPECT_EQ(field(stored, 0, "GWM05").trimmed(), QStringLiteral("2"));
    EXPECT_EQ(field(stored, 1, "GWM05").trimmed(), QStringLiteral("1"));
}
