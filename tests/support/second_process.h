#pragma once
// Another workstation for race tests: this test executable run again with
// only one test of it (`--gtest_filter`), which acts as the second process
// on the same data folder (GWCRM_HOME is inherited). The child test reads
// its part from GW_SECOND (a mode and arguments separated by ','); without
// it the child test skips itself. The two sides meet on lines the child
// prints and lines the parent sends.

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace gw::test {

// The child's mode and arguments; empty when this process is no child.
inline QStringList SecondProcessArgs()
{
    const QString all = qEnvironmentVariable("GW_SECOND");
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char(','));
}

// A line to the parent (flushed at once).
inline void TellParent(const char *line)
{
    fprintf(stdout, "%s\n", line);
    fflush(stdout);
}

// Waits for a line from the parent on standard input.
inline QByteArray WaitForParent()
{
    char buffer[256] = {};
    if (!fgets(buffer, sizeof buffer, stdin))
        return {};
    return QByteArray(buffer).trimmed();
}

class SecondProcess {
public:
    SecondProcess(const QString &test, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GW_SECOND"), args.join(QLatin1Char(',')));
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    }
    ~SecondProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // True once the child printed the line.
    bool waitForLine(const QByteArray &line, int ms = 60000)
    {
        while (true) {
            while (m_process.canReadLine()) {
                const QByteArray got = m_process.readLine();
                m_output += got;
                if (got.trimmed() == line)
                    return true;
            }
            if (!m_process.waitForReadyRead(ms))
                return false;
        }
    }
    void send(const QByteArray &line) { m_process.write(line + '\n'); m_process.waitForBytesWritten(5000); }
    // True when the child ended and its test passed.
    bool finish(int ms = 120000)
    {
        // A child that has already ended makes waitForFinished answer false.
        const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
        m_output += m_process.readAll();
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    QByteArray output()
    {
        m_output += m_process.readAllStandardOutput();
        m_errors += m_process.readAllStandardError();
        return m_output + m_errors;
    }

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

} // namespace gw::test
