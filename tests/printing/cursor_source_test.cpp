// Reports over the engine: a table cursor in index-free natural order with a
// deleted record, and a query result, each printed from the current record.
#include "engine/cursor.h"
#include "engine/table.h"
#include "printing/cursor_source.h"
#include "printing/preview_file.h"
#include "tests/printing/print_fixture.h"

using namespace printing;
using namespace printing::test;

namespace {

// Builds a four-record CUST table and returns its path. The records are numbered 1 to 4 in the
// order of the list, and number 3 carries the deletion mark, so a walk that honours the mark sees
// 1, 2 and 4. The table is closed again before returning, and each test reads the file through its
// own handle.
QString makeCustomers(const QString &folder)
{
    const QString path = folder + QStringLiteral("CUST.DBF");
    gwdb::Table::create(path, {{"GWM01", 'C', 10, 0}});
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Shared);
    for (const char *name : {"김철수", "이영희", "지운이", "Park"}) {
        t.appendBlank();
        // The names are UTF-8 in the source but stored as cp949 bytes, which is why the expected
        // previews are encoded the same way.
        t.setText(t.fieldIndex(u"GWM01"), cp949::encode(QString::fromUtf8(name)));
        t.post();
        if (QString::fromUtf8(name) == QStringLiteral("지운이"))
            t.markDeleted();
        t.unlock();
    }
    t.close();
    return path;
}

} // namespace

class EngineSources : public PrintTest {};

TEST_F(EngineSources, CursorReportFromCurrentRecordSkipsDeletedAndRestores)
{
    gwdb::Table table;
    table.open(makeCustomers(folders.dataFolder()), gwdb::OpenMode::Shared);
    gwdb::Cursor cursor(table);
    // Starting at record 2 leaves out 김철수. With the range 현재이하 the report prints record 2, skips
    // the deleted 3 and ends with 4.
    cursor.go(2);
    CursorSource source(cursor);
    // Goes up in the begin hook and down in the end hook. The body copies it, so 1 there and 0
    // after Run show that each hook ran and the body came between them.
    int held = 0;
    source.onBeginReport = [&] { ++held; };
    source.onEndReport = [&] { --held; };

    TxDBReport report;
    report.ReportName = QStringLiteral("CUR");
    report.Table = &source;
    report.FreeTarget = true;
    int heldDuringRun = 0;
    report.OnBody = [&] {
        heldDuringRun = held;
        report.Prt->PrintAt(report.Prt->CurrentRow + 1, 1, cursor.text("GWM01"));
    };
    // Both dialog answers are set up before Run, because the dialogs come up while it is running.
    answerSetup(QStringLiteral("BitBtnScr"), [](QDialog *d) { setBox(d, "ComboBoxTarget", QStringLiteral("현재이하")); });
    answerPreview();
    report.Run();
    EXPECT_EQ(readPreviewRecords(previewFilePath()),
              (QList<QByteArray>{".TopPage", cp949::encode(QStringLiteral("이영희")), "Park", ".EndPage"}));
    EXPECT_EQ(heldDuringRun, 1);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(cursor.recno(), 2u);
}

TEST_F(EngineSources, QueryReportWalksTheRowsInOrder)
{
    makeCustomers(folders.dataFolder());
    gwdb::SqlConnection sql(folders.dataFolder());
    const gwdb::SqlResult rows = sql.query(QStringLiteral("SELECT GWM01 FROM CUST ORDER BY GWM01 DESC"));
    QueryResultSource query(rows);
    // Moves off the first row on purpose: the report must still print from row 1 and then put the
    // query back on row 2.
    query.goTo(2);

    TxDBReportSQL report;
    report.ReportName = QStringLiteral("QRY");
    report.Query = &query;
    report.FreeTarget = false; // fixed range: from the first row
    report.OnBody = [&] {
        report.Prt->PrintAt(report.Prt->CurrentRow + 1, 1, query.value("GWM01").toByteArray());
    };
    answerSetup(QStringLiteral("BitBtnScr"));
    answerPreview();
    report.Run();
    // Descending order puts the Hangul names before the ASCII one, and the deleted 지운이 is not
    // among the rows.
    EXPECT_EQ(readPreviewRecords(previewFilePath()),
              (QList<QByteArray>{".TopPage", cp949::encode(QStringLiteral("이영희")),
                                 cp949::encode(QStringLiteral("김철수")), "Park", ".EndPage"}));
    EXPECT_EQ(query.recordNumber(), 2);
}
