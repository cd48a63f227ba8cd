#pragma once
// Runs a Python script with Debian's python3 (GW_PYTHON3) and reads the one
// JSON object it prints; {"ok": false, "error": ...} when it did not finish
// or printed no JSON. The independent file readers of the tests use it.

#include <QJsonObject>
#include <QStringList>

namespace testsupport {

QJsonObject runPythonJson(const char *script, const QStringList &arguments);

} // namespace testsupport
