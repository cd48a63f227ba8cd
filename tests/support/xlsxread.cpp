#include "tests/support/xlsxread.h"

#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

namespace {

const char *kScript = R"PY(
import json, sys
try:
    import openpyxl
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        rows.append([None if c.value is None else {'v': c.value, 't': c.data_type} for c in row])
    print(json.dumps({'ok': True, 'rows': rows}, default=str))
except Exception as e:
    print(json.dumps({'ok': False, 'error': type(e).__name__ + ': ' + str(e)}))
)PY";

} // namespace

QJsonObject readXlsx(const QString &path)
{
    QProcess proc;
    proc.start(QStringLiteral(GW_PYTHON3), {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    if (!proc.waitForFinished(120000)) {
        proc.kill();
        return {{"ok", false}, {"error", "python3 did not finish"}};
    }
    const QByteArray out = proc.readAllStandardOutput();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return {{"ok", false},
                {"error", QStringLiteral("no JSON from python3: ") + QString::fromUtf8(out)
                              + QString::fromUtf8(proc.readAllStandardError())}};
    return doc.object();
}

} // namespace testsupport
