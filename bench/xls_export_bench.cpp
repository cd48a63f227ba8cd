// Excel export speed: 65,000 records of a table (code, name, phone, address,
// two amounts, a memo) exported through the "XLS 파일 저장" dialog (its walk
// over the table cursor and its cell writing), against writing the same
// cells straight through libxlsxwriter from memory in the same run (the
// peer: the writer's own cost). Prints both times and the ratio.

#include "bench/bench_support.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "data/table_framework.h"
#include "foundation/form_dbf_to_xls.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

using namespace gw;

namespace {

constexpr int kRows = 65000;

// Answers the save dialog with one file name; every other prompt "no".
class BenchPrompts : public Prompts {
public:
    QString file;
    int information(const QString &, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        return 1;
    }
    bool question(const QString &, const QString &) override { return true; }
    QString openFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, const QString &, bool) override
    {
        return file;
    }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
    int execDialog(QDialog *) override { return 0; }
};

struct Row {
    QString code, name, phone, address, memo;
    double amount, count;
};

} // namespace

using gwbench::msSince;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("GWCRM_HOME", dir.path().toLocal8Bit());
    const QString folder = dir.path() + QStringLiteral("/");

    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back({QString::number(i + 1).rightJustified(10, QLatin1Char('0')),
                        QStringLiteral("고객%1").arg(i), QStringLiteral("010-%1").arg(1000000 + i),
                        QStringLiteral("서울시 강남구 역삼동 %1번지").arg(i % 900),
                        QStringLiteral("참고 사항 %1").arg(i), double(i * 100), double(i % 50)});

    gwdb::Table::create(folder + QStringLiteral("BENCH.DBF"),
                        {{"CODE", 'C', 10}, {"NAME", 'C', 20}, {"PHONE", 'C', 14}, {"ADDR", 'C', 40},
                         {"AMOUNT", 'N', 12}, {"CNT", 'N', 5}, {"MEMO", 'M', 10}});
    DataTable table;
    table.setFolder(folder);
    table.setTableName(QStringLiteral("BENCH.DBF"));
    table.open();
    gwdb::Table &t = table.table();
    for (const Row &r : rows) {
        t.appendBlank();
        t.setText(0, cp949::encode(r.code));
        t.setText(1, cp949::encode(r.name));
        t.setText(2, cp949::encode(r.phone));
        t.setText(3, cp949::encode(r.address));
        t.setNumber(4, r.amount);
        t.setNumber(5, r.count);
        t.setMemo(6, cp949::encode(r.memo));
        t.unlock();
    }
    table.cursor().first();

    BenchPrompts prompts;
    prompts.file = folder + QStringLiteral("dialog.xlsx");
    setPrompts(&prompts);
    const auto t0 = std::chrono::steady_clock::now();
    {
        TFormDBFtoXLS form;
        form.Table = &table;
        form.IniName = QStringLiteral("BENCH");
        form.FieldNames = {"CODE", "NAME", "PHONE", "ADDR", "AMOUNT", "CNT", "MEMO"};
        form.Captions = form.FieldNames;
        form.show();
        form.confirm();
    }
    const double dialogMs = msSince(t0);
    setPrompts(nullptr);

    const auto t1 = std::chrono::steady_clock::now();
    {
        lxw_workbook *book = workbook_new((folder + QStringLiteral("direct.xlsx")).toLocal8Bit().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        const char *captions[] = {"CODE", "NAME", "PHONE", "ADDR", "AMOUNT", "CNT", "MEMO"};
        for (int c = 0; c < 7; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), captions[c], nullptr);
        for (int i = 0; i < kRows; ++i) {
            const Row &r = rows[i];
            const lxw_row_t row = lxw_row_t(i + 1);
            worksheet_write_string(sheet, row, 0, r.code.toUtf8().constData(), nullptr);
            worksheet_write_string(sheet, row, 1, r.name.toUtf8().constData(), nullptr);
            worksheet_write_string(sheet, row, 2, r.phone.toUtf8().constData(), nullptr);
            worksheet_write_string(sheet, row, 3, r.address.toUtf8().constData(), nullptr);
            worksheet_write_number(sheet, row, 4, r.amount, nullptr);
            worksheet_write_number(sheet, row, 5, r.count, nullptr);
            worksheet_write_string(sheet, row, 6, r.memo.toUtf8().constData(), nullptr);
        }
        workbook_close(book);
    }
    const double directMs = msSince(t1);

    std::printf("export of %d records x 7 columns\n", kRows);
    std::printf("  dialog (table walk + cells)  %9.1f ms\n", dialogMs);
    std::printf("  libxlsxwriter from memory    %9.1f ms\n", directMs);
    std::printf("  ratio dialog / direct        %9.2f\n", directMs > 0 ? dialogMs / directMs : 0.0);
    return 0;
}
