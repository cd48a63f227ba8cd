#pragma once
// What the lock-wait tests of the program share: another workstation that
// holds one record of a table (app_record_holder, a second process), and
// the wait's question in a real modal box during which the program's
// events run.
#include "tests/support/modal_questions.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace gw::test {

// Another workstation: holds record recno of the .DBF until let go.
class OtherWorkstation {
public:
    OtherWorkstation(const QString &dbf, int recno)
    {
        m_process.start(QStringLiteral(GW_TEST_BINARY_DIR "/app_record_holder"), {dbf, QString::number(recno)});
        EXPECT_TRUE(m_process.waitForReadyRead(10000));
        EXPECT_EQ(m_process.readLine().trimmed(), QByteArray("ready"));
    }
    ~OtherWorkstation() { letGo(); }
    void letGo()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

// The question in a real modal box; once it is up its event loop runs
// `whileUp`, as a command, a desk refresh or a caller's notice would run.
// Messages are noted, not shown.
class QuestionWithEvents : public ModalQuestions {
public:
    bool question(const QString &caption, const QString &text) override
    {
        QTimer::singleShot(0, [this] {
            boxWasUp = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
            if (whileUp)
                whileUp();
        });
        return ModalQuestions::question(caption, text);
    }
    int information(const QString &caption, const QString &text) override
    {
        return ScriptedPrompts::information(caption, text);
    }
    std::function<void()> whileUp;
    bool boxWasUp = false;
};

} // namespace gw::test
