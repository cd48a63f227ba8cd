/*
 * Reads tables and memos back without going through the engine that wrote them. An embedded Python
 * script does the table reading and prints one JSON object, which the caller gets parsed. Memo
 * text takes two steps: a raw read yields the reference as hex, then memoText follows it into the
 * memo file itself.
 */
#include "tests/support/dbfread.h"

#include "tests/support/file_bytes.h"
#include "tests/support/python_json.h"

#include "core/cp949.h"

#include <QFileInfo>
#include <QtEndian>

namespace testsupport {

namespace {

// Failures come back as JSON too, with ok false. A raw read tolerates an absent memo file, and
// default=str turns values JSON cannot hold, such as dates, into text.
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

QString memoText(const QString &dbfPath, const QString &referenceHex)
{
    const QByteArray ref = QByteArray::fromHex(referenceHex.toLatin1());
    // The size test also keeps the reads at offsets 2 and 6 inside the reference; all blanks or
    // all zeros means no memo.
    if (ref.size() != 10 || ref.count(' ') == 10 || ref.count('\0') == 10)
        return {};
    const QFileInfo dbf(dbfPath);
    const QByteArray smt = readAll(dbf.path() + QLatin1Char('/') + dbf.completeBaseName() + QStringLiteral(".SMT"));
    // The block size occupies bytes 4 to 7.
    if (smt.size() < 8)
        return {};
    const auto le32 = [](const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    // Widened before multiplying so large files don't wrap at 32 bits: block 3 of 512 bytes starts
    // at 1536.
    const qint64 start = qint64(le32(ref, 6)) * le32(smt, 4);
    return cp949::decode(smt.mid(start, le32(ref, 2)));
}

} // namespace testsupport
