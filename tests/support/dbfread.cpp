#include "tests/support/dbfread.h"

#include "tests/support/python_json.h"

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
    return runPythonJson(kScript, {dbfPath, raw ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace testsupport
