/*
 * Passes the script text to the interpreter with -c and reads the result from standard output
 * alone; failures come back as an ordinary object.
 */
#include "tests/support/python_json.h"

#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

QJsonObject runPythonJson(const char *script, const QStringList &arguments)
{
    QProcess proc;
    proc.start(QStringLiteral(GW_PYTHON3), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    // Also false when the interpreter could not be started, so that case gives the same error.
    if (!proc.waitForFinished(120000)) {
        proc.kill();
        return {{"ok", false}, {"error", "python3 did not finish"}};
    }
    const QByteArray out = proc.readAllStandardOutput();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &err);
    // An array parses without error, hence the isObject test.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return {{"ok", false},
                {"error", QStringLiteral("no JSON from python3: ") + QString::fromUtf8(out)
                              + QString::fromUtf8(proc.readAllStandardError())}};
    return doc.object();
}

} // namespace testsupport
