/*
 * Runs a small openpyxl script in Python on the workbook and hands its JSON answer back.
 */
#include "tests/support/xlsxread.h"

#include "tests/support/python_json.h"

namespace testsupport {

namespace {

// The import sits inside the try, so a missing openpyxl also comes back as ok false; default=str
// turns values JSON lacks, such as dates, into text.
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
    return runPythonJson(kScript, {path});
}

} // namespace testsupport
