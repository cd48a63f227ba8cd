#include "tests/support/dbfread.h"

#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

namespace {

const char *kScript = R"PY(
import json, sys
try:
    from dbfread import DBF
    path = sys.argv[1]
    raw = sys.argv[2] == '1'
    t = DBF(path, encoding='cp949', raw=raw, ignore_missing_memofile=raw,
            char_decode_errors='strict')
    fields = [{'name': f.name, 'type': f.type, 'length': f.length,
               'decimal_count': f.decimal_count} for f in t.fields]
    types = {f.name: f.type for f in t.fields}
    def conv(rec):
        out = {}
        for k, v in rec.items():
            if raw:
                ty = types[k]
                if ty in ('C', 'D'):
                    v = v.rstrip(b'\0 ').decode('cp949')
                elif ty in ('M', 'B', 'G', 'P'):
                    v = v.hex()
                else:
                    v = v.decode('latin-1')
            out[k] = v
        return out
    recs = [conv(r) for r in t.records]
    dels = [conv(r) for r in t.deleted]
    print(json.dumps({'ok': True, 'fields': fields, 'records': recs, 'deleted': dels,
                      'dbversion': t.header.dbversion,
                      'codepage': t.header.language_driver,
                      'numrecords': t.header.numrecords}, default=str))
except Exception as e:
    print(json.dumps({'ok': False, 'error': type(e).__name__ + ': ' + str(e)}))
)PY";

} // namespace

QJsonObject readDbf(const QString &dbfPath, bool raw)
{
    QProcess proc;
    proc.start(QStringLiteral(GW_PYTHON3),
               {QStringLiteral("-c"), QString::fromUtf8(kScript), dbfPath,
                raw ? QStringLiteral("1") : QStringLiteral("0")});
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
