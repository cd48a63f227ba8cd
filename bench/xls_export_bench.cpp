// Excel export speed: 65,000 records of a table (code, name, phone, address,
// two amounts, a memo) exported through the "XLS 파일 저장" dialog (its walk
// over the table cursor and its cell writing), against libxlsxwriter alone
// writing the same cells from UTF-8 texts and numbers held in memory (the
// peer: the writer's own cost), in the same run.
//
// The peer runs with both of the writer's storage modes (a shared-string
// table, and constant memory with inline strings, which a reader sees as the
// same cells) and the faster one counts. The dialog runs twice: in record
// order (the goal's figure), and with a filter every record passes, where
// it walks the table's cursor as for a list in a tag order or with a
// filter. Each walk's reading (record images, memo texts) is also timed
// alone, without cells.
// The sides take turns `repeat` times (default 3); each one's best time
// counts.
//
//   xls_export_bench [repeat]

#include "bench/bench_support.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/form_dbf_to_xls.h"
#include "foundation/form_dbf_to_xls_walk.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <xlsxwriter.h>

using namespace gw;

namespace {

constexpr int kRows = 65000;

// Answers the save dialog with one file name; every other prompt "yes".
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

// The peer's input: the cells as UTF-8, ready for the writer.
struct Utf8Row {
    QByteArray code, name, phone, address, memo;
    double amount, count;
};

double best(int repeat, const std::function<void()> &work)
{
    double ms = 0;
    for (int i = 0; i < repeat; ++i) {
        const auto t = gwbench::Clock::now();
        work();
        const double took = gwbench::msSince(t);
        ms = i == 0 ? took : std::min(ms, took);
    }
    return ms;
}

void writeDirect(const QString &path, const QString &tmpdir, bool constantMemory,
                 const std::vector<Utf8Row> &rows)
{
    const QByteArray dir = tmpdir.toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = const_cast<char *>(dir.constData());
    lxw_workbook *book = workbook_new_opt(path.toLocal8Bit().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const char *captions[] = {"CODE", "NAME", "PHONE", "ADDR", "AMOUNT", "CNT", "MEMO"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), captions[c], nullptr);
    for (int i = 0; i < kRows; ++i) {
        const Utf8Row &r = rows[size_t(i)];
        const lxw_row_t row = lxw_row_t(i + 1);
        worksheet_write_string(sheet, row, 0, r.code.constData(), nullptr);
        worksheet_write_string(sheet, row, 1, r.name.constData(), nullptr);
        worksheet_write_string(sheet, row, 2, r.phone.constData(), nullptr);
        worksheet_write_string(sheet, row, 3, r.address.constData(), nullptr);
        worksheet_write_number(sheet, row, 4, r.amount, nullptr);
        worksheet_write_number(sheet, row, 5, r.count, nullptr);
        worksheet_write_string(sheet, row, 6, r.memo.constData(), nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        std::fprintf(stderr, "libxlsxwriter failed\n");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    qputenv("GWCRM_HOME", dir.path().toLocal8Bit());
    const QString folder = dir.path() + QStringLiteral("/");

    std::vector<Row> rows;
    std::vector<Utf8Row> utf8;
    rows.reserve(kRows);
    utf8.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows.push_back({QString::number(i + 1).rightJustified(10, QLatin1Char('0')),
                        QStringLiteral("고객%1").arg(i), QStringLiteral("010-%1").arg(1000000 + i),
                        QStringLiteral("서울시 강남구 역삼동 %1번지").arg(i % 900),
                        QStringLiteral("참고 사항 %1").arg(i), double(i * 100), double(i % 50)});
        const Row &r = rows.back();
        utf8.push_back({r.code.toUtf8(), r.name.toUtf8(), r.phone.toUtf8(), r.address.toUtf8(),
                        r.memo.toUtf8(), r.amount, r.count});
    }

    gwdb::Table::create(folder + QStringLiteral("BENCH.DBF"),
                        {{"CODE", 'C', 10}, {"NAME", 'C', 20}, {"PHONE", 'C', 14}, {"ADDR", 'C', 40},
                         {"AMOUNT", 'N', 12}, {"CNT", 'N', 5}, {"MEMO", 'M', 10}});
    DataTable table;
    table.setFolder(folder);
    table.setTableName(QStringLiteral("BENCH.DBF"));
    table.open();
    gwdb::Table &t = table.table();
    t.runBatch([&] {
        for (const Row &r : rows)
            t.appendRecord([&] {
                t.setText(0, cp949::encode(r.code));
                t.setText(1, cp949::encode(r.name));
                t.setText(2, cp949::encode(r.phone));
                t.setText(3, cp949::encode(r.address));
                t.setNumber(4, r.amount);
                t.setNumber(5, r.count);
                t.setMemo(6, cp949::encode(r.memo));
            });
    });
    table.cursor().first();

    // A filter every record passes: the walk then moves the table's
    // cursor, as for a list in a tag order or with a filter.
    const gwdb::Condition everyRecord = gwdb::Condition::compare("CNT", gwdb::CompareOp::GreaterEqual, 0);
    auto setFiltered = [&](bool on) {
        if (on)
            table.cursor().setFilter(everyRecord);
        else
            table.cursor().clearFilter();
    };

    // The reading alone, no cells: record images and memo texts as the
    // dialog's walk takes them.
    const QList<int> memoFields = {t.fieldIndex(u"MEMO")};
    auto readingMs = [&](bool filtered) {
        setFiltered(filtered);
        const double ms = best(repeat, [&] {
            ExportWalk walk(table.cursor(), memoFields);
            qint64 bytes = 0;
            for (walk.first(); !walk.atEnd(); walk.next())
                bytes += walk.image().size() + walk.memo(memoFields[0]).size();
            if (bytes == 0)
                std::fprintf(stderr, "walk read nothing\n");
        });
        setFiltered(false);
        return ms;
    };
    const double readMs = readingMs(false);
    const double filteredReadMs = readingMs(true);

    BenchPrompts prompts;
    prompts.file = folder + QStringLiteral("dialog.xlsx");
    auto dialogRun = [&](bool filtered) {
        setFiltered(filtered);
        table.cursor().first();
        setPrompts(&prompts);
        const double ms = best(1, [&] {
            TFormDBFtoXLS form;
            form.Table = &table;
            form.IniName = QStringLiteral("BENCH");
            form.FieldNames = {"CODE", "NAME", "PHONE", "ADDR", "AMOUNT", "CNT", "MEMO"};
            form.Captions = form.FieldNames;
            form.show();
            form.confirm();
        });
        setPrompts(nullptr);
        setFiltered(false);
        return ms;
    };
    // The dialog and the two peers take turns, so that a busy moment of the
    // machine falls on all of them alike.
    double dialogMs = 0, filteredMs = 0, sharedMs = 0, inlineMs = 0;
    for (int round = 0; round < repeat; ++round) {
        const double dialog = dialogRun(false);
        const double shared = best(1, [&] {
            writeDirect(folder + QStringLiteral("shared.xlsx"), dir.path(), false, utf8);
        });
        const double inlined = best(1, [&] {
            writeDirect(folder + QStringLiteral("inline.xlsx"), dir.path(), true, utf8);
        });
        const double filtered = dialogRun(true);
        dialogMs = round == 0 ? dialog : std::min(dialogMs, dialog);
        filteredMs = round == 0 ? filtered : std::min(filteredMs, filtered);
        sharedMs = round == 0 ? shared : std::min(sharedMs, shared);
        inlineMs = round == 0 ? inlined : std::min(inlineMs, inlined);
    }
    const double directMs = std::min(sharedMs, inlineMs);
    auto ratio = [&](double ms) { return directMs > 0 ? ms / directMs : 0.0; };

    std::printf("export of %d records x 7 columns (best of %d)\n", kRows, repeat);
    std::printf("  dialog, record order                   %9.1f ms\n", dialogMs);
    std::printf("    its reading alone (records, memos)   %9.1f ms\n", readMs);
    std::printf("  dialog, a filter every record passes   %9.1f ms\n", filteredMs);
    std::printf("    its reading alone (cursor, memos)    %9.1f ms\n", filteredReadMs);
    std::printf("  libxlsxwriter, shared strings          %9.1f ms\n", sharedMs);
    std::printf("  libxlsxwriter, constant memory         %9.1f ms\n", inlineMs);
    std::printf("  ratio dialog / libxlsxwriter at best   %9.2f\n", ratio(dialogMs));
    std::printf("  ratio with the filter                  %9.2f\n", ratio(filteredMs));
    return 0;
}
