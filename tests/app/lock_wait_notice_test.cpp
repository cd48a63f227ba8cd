// Another workstation keeps the customer's record locked (a second process
// stopped in the middle of its write) while this one saves it: the wait
// cursor shows at once, and after a while a question whether to wait on.
// "아니오" ends the wait long before the lock time-out, writes nothing and
// keeps the entry; "예" waits until the other lets go, then saves. GWM.DBF
// read back by python3-dbfread.
#include "customers/form_gwmain.h"

#include "engine/engine_settings.h"
#include "foundation/lock_wait_notice.h"
#include "foundation/txedit.h"
#include "tests/support/customer_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

const QString kLockMessage = QStringLiteral("다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오.");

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
            beforeAnswer();
        return ScriptedPrompts::question(caption, text);
    }
    std::function<void()> beforeAnswer;
    Qt::CursorShape cursorAtQuestion = Qt::BlankCursor;
};

class LockWaitNoticeTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        appendRows(OpenCustomerTable, {{{"GWM05", "         1"}, {"GWM01", "홍길동"}}});
        gwdb::EngineSettings::setLockTimeoutMs(20000);
    }
    void TearDown() override
    {
        gwdb::EngineSettings::setLockTimeoutMs(60000);
        CustomerFixture::TearDown();
    }
    QString storedName() { return records(QStringLiteral("GWM.DBF")).at(0).toObject().value("GWM01").toString(); }
};

} // namespace

TEST_F(LockWaitNoticeTest, ASaveWaitingForAnotherWorkstationAsksAndNoKeepsTheEntry)
{
    struct Case {
        bool waitOn;
        const char *storedName, *mode;
        QStringList messages;
    };
    const Case cases[] = {
        {false, "홍길동", "자료수정", {kLockMessage}},
        {true, "김에이", "자료조회", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.waitOn ? "wait on" : "give up");
        WaitAnswers answers;
        NoticeSeen notice(300);
        TFormGWMain form;
        form.show();
        form.findChild<QPushButton *>(QStringLiteral("SpeedButtonRep"))->click();
        auto *name = form.findChild<TxEdit *>(QStringLiteral("xEdit01"));
        name->SetText(QStringLiteral("김에이"));

        QProcess other;   // holds record 1 until its input closes
        other.start(QStringLiteral(GW_TEST_BINARY_DIR "/app_record_holder"), {data + QStringLiteral("GWM.DBF"), "1"});
        ASSERT_TRUE(other.waitForReadyRead(10000));
        ASSERT_EQ(other.readLine().trimmed(), QByteArray("ready"));
        if (c.waitOn) {
            answers.answerYes();
            answers.beforeAnswer = [&] {
                other.closeWriteChannel();
                other.waitForFinished(10000);
            };
        } else {
            answers.answerNo();
        }
        QElapsedTimer clock;
        clock.start();
        form.findChild<QPushButton *>(QStringLiteral("BitBtnSaveOK"))->click();
        EXPECT_LT(clock.elapsed(), 10000);
        other.closeWriteChannel();
        other.waitForFinished(10000);

        EXPECT_EQ(answers.questions(), QStringList{LockWaitNotice::question()});
        EXPECT_EQ(notice.cursorWhileWaiting, Qt::WaitCursor);
        EXPECT_EQ(answers.cursorAtQuestion, Qt::ArrowCursor);
        EXPECT_EQ(overrideShape(), Qt::ArrowCursor);
        EXPECT_EQ(answers.messages(), c.messages);
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QString::fromUtf8(c.mode));
        EXPECT_EQ(name->Text(), QStringLiteral("김에이"));
        EXPECT_EQ(storedName(), QString::fromUtf8(c.storedName));
    }
}
