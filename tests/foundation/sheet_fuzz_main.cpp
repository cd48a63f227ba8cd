// Damaged-file run of the sheet readers, built with AddressSanitizer and
// UndefinedBehaviorSanitizer. The committed workbooks of two spreadsheet
// programs (.xls, .xlsx) are mutated and cut short case by case and read as
// the import reads them; every case must end in rows or "not a sheet",
// never a crash, a sanitizer report or a hang (each case has a time limit).
// Before the random cases, crafted files check the limits: deep markup in
// a cell, a member that expands past what a sheet can need, a grid past its
// cell limit, row numbers and shared-string indexes that do not fit, and a
// compound file whose sector chains loop.
//
//   sheet_fuzz [CASES [SEED]]    defaults 150 and 1; the environment
//                                variables GW_FUZZ_CASES and GW_FUZZ_SEED
//                                set them too (a long run by hand:
//                                GW_FUZZ_CASES=100000 sheet_fuzz)
#include "core/gw_error.h"
#include "foundation/sheet_reader.h"
#include "tests/support/fuzz_child.h"
#include "tests/support/file_bytes.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include <zip.h>

using namespace gw;

namespace {

constexpr int kCaseSeconds = 10;
constexpr int kBatch = 100;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "sheet_fuzz: %s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

using testsupport::readAll;


using Members = QList<std::pair<QString, QByteArray>>;

Members unzip(const QString &path)
{
    Members out;
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        fail("a fixture does not open");
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        QByteArray data(qsizetype(st.size), '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.append({QString::fromUtf8(st.name), data});
    }
    zip_discard(z);
    return out;
}

// Writes members as a zip (deflated quickly).
void rezip(const QString &path, const Members &members)
{
    QFile::remove(path);
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        fail("cannot write a zip");
    for (const auto &[name, data] : members) {
        zip_source_t *s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(z) != 0)
        fail("cannot close a zip");
}

void damage(QByteArray &b, std::mt19937 &rng)
{
    if (b.isEmpty())
        return;
    const auto at = [&](qsizetype limit) { return qsizetype(rng() % quint32(qMax<qsizetype>(1, qMin(limit, b.size())))); };
    switch (rng() % 6) {
    case 0:
        for (int i = 0, n = 1 + int(rng() % 8); i < n; ++i)
            b[at(b.size())] = char(rng());
        break;
    case 1:   // the container's header and first sectors
        b[at(1600)] = char(rng());
        break;
    case 2: {   // a count, size, offset or sector number at an extreme
        static const quint32 extremes[] = {0u, 1u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu};
        const qsizetype pos = at(b.size() - 4) & ~qsizetype(1);
        const quint32 v = extremes[rng() % 7];
        for (int i = 0; i < 4 && pos + i < b.size(); ++i)
            b[pos + i] = char((v >> (8 * i)) & 0xFF);
        break;
    }
    case 3: {   // a length one off
        const qsizetype pos = at(b.size());
        b[pos] = char(quint8(b[pos]) + (rng() % 2 ? 1 : -1));
        break;
    }
    case 4:   // cut short
        b.truncate(at(b.size()));
        break;
    default: {   // a piece repeated or removed
        const qsizetype pos = at(b.size());
        const qsizetype len = qMin<qsizetype>(b.size() - pos, 1 + rng() % 200);
        if (rng() % 2)
            b.insert(pos, b.mid(pos, len));
        else
            b.remove(pos, len);
        break;
    }
    }
}

// --- crafted files -----------------------------------------------------------

const QByteArray kStrings = R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>이름</t></si><si><t>홍길동</t></si></sst>)";

QByteArray sheetXml(const QByteArray &rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
           + rows + "</sheetData></worksheet>";
}

Members craftedBook(const QByteArray &sheet)
{
    return {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}, {QStringLiteral("xl/sharedStrings.xml"), kStrings}};
}

void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

void craftedCases(const QString &folder, const QByteArray &soundXls)
{
    QElapsedTimer clock;
    clock.start();
    auto lap = [&](const char *what) {
        if (std::getenv("GW_FUZZ_VERBOSE"))
            std::fprintf(stderr, "%s: %lld ms\n", what, static_cast<long long>(clock.restart()));
    };
    const QString path = folder + QStringLiteral("/crafted.xlsx");
    auto readBook = [&](const Members &m, SheetGrid &grid) {
        rezip(path, m);
        return ReadXlsxWorkbook(path, grid);
    };

    {   // 20,000 nested elements in one cell: no recursion, no stack overflow
        QByteArray deep = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
        deep += QByteArray("<a>").repeated(20000) + "x" + QByteArray("</a>").repeated(20000);
        deep += "</t></is></c></row>";
        SheetGrid grid;
        check(readBook(craftedBook(sheetXml(deep)), grid) && grid.takeRows() == SheetRows{{QStringLiteral("x")}},
              "deep markup did not read");
    }
    lap("deep");
    {   // a sheet member expanding past what a sheet within the limits needs
        QByteArray huge = sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>").chopped(24);
        huge.reserve(162 * 1024 * 1024);
        huge.append(161 * 1024 * 1024, ' ');
        huge.append("</sheetData></worksheet>");
        SheetGrid grid;
        check(!readBook(craftedBook(huge), grid), "an oversized sheet member was read");
    }
    lap("member");
    {   // cells far right on many rows: the grid keeps only the columns asked for
        QByteArray rows;
        for (int r = 1; r <= 3000; ++r)
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
                    + "\"><v>1</v></c><c r=\"XFD" + QByteArray::number(r) + "\"><v>2</v></c></row>";
        SheetGrid grid(11);
        check(readBook(craftedBook(sheetXml(rows)), grid), "a wide sheet did not read");
        const SheetRows got = grid.takeRows();
        check(got.size() == 3000 && got[0] == QStringList{QStringLiteral("1")}, "a cell right of the bound was kept");
        // The whole width asked for on as many rows passes a cell limit.
        SheetGrid wide(kSheetMaxColumns, 100000);
        QByteArray full;
        for (int r = 1; r <= 3000; ++r)
            full += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"IV" + QByteArray::number(r) + "\"><v>2</v></c></row>";
        check(!readBook(craftedBook(sheetXml(full)), wide) && wide.tooLarge(), "a sheet past the cell limit read");
    }
    lap("wide");
    for (const char *row : {"-2147483648", "0", "1048577", "2147483648", "x"}) {   // bad row numbers
        SheetGrid grid;
        check(!readBook(craftedBook(sheetXml(QByteArray("<row r=\"") + row + "\"><c r=\"A1\"><v>1</v></c></row>")), grid),
              "a bad row number read");
    }
    for (const char *index : {"x", "-1", "2", "4294967296", "1e3", ""}) {   // bad string indexes
        SheetGrid grid;
        const QByteArray rows = QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>") + index
                                + "</v></c></row>";
        check(readBook(craftedBook(sheetXml(rows)), grid), "a sheet with a bad string index did not read");
        const SheetRows got = grid.takeRows();
        check(got.size() == 1 && got[0] == QStringList{QStringLiteral("홍길동")}, "a bad string index showed a string");
        check(grid.unreadCells() == QList<SheetCellRef>{{0, 1}}, "a bad string index was not reported");
    }
    lap("numbers");
    {   // a compound file whose sector chains loop: every FAT entry points at itself
        QByteArray looped = soundXls;
        const quint32 fatSector = qFromLittleEndian<quint32>(looped.constData() + 0x4C);
        const qsizetype at = (qsizetype(fatSector) + 1) * 512;
        for (quint32 i = 0; i < 128 && at + 4 * i + 4 <= looped.size(); ++i)
            qToLittleEndian<quint32>(i, looped.data() + at + 4 * i);
        SheetGrid grid;
        check(!ReadXlsWorkbook(looped, grid), "a looping chain read");
    }
}

// --- random cases -------------------------------------------------------------

struct Sound {
    QList<QByteArray> xls;
    QList<Members> xlsx;
};

void runCase(const QString &folder, const Sound &sound, quint64 seed, int c)
{
    std::mt19937 rng(quint32(seed * 1000003u + quint64(c)));
    SheetGrid grid(int(1 + rng() % 40));
    if (c % 2 == 0) {
        QByteArray b = sound.xls[qsizetype(rng() % quint32(sound.xls.size()))];
        for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i)
            damage(b, rng);
        ReadXlsWorkbook(b, grid);
        if (c % 10 == 0) {   // the whole road, CSV fallback included
            const QString path = folder + QStringLiteral("/case.xls");
            testsupport::writeAllOrExit(path, b);
            try {
                ReadSheetFile(path, 20);
            } catch (const UserError &) {
            }
        }
    } else {
        Members m = sound.xlsx[qsizetype(rng() % quint32(sound.xlsx.size()))];
        for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i)
            damage(m[qsizetype(rng() % quint32(m.size()))].second, rng);
        const QString path = folder + QStringLiteral("/case.xlsx");
        rezip(path, m);
        if (rng() % 8 == 0) {
            QByteArray z = readAll(path);
            damage(z, rng);
            testsupport::writeAllOrExit(path, z);
        }
        try {
            ReadSheetFile(path, 20);
        } catch (const UserError &) {
        }
    }
    grid.takeRows();
}

} // namespace

int main(int argc, char **argv)
{
    const int cases = int(test::FuzzSetting(argc, argv, 1, "GW_FUZZ_CASES", 150));
    const quint64 seed = test::FuzzSetting(argc, argv, 2, "GW_FUZZ_SEED", 1);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 3;
    Sound sound;
    const QDir fixtures(QStringLiteral(GW_SHEET_FIXTURES));
    for (const QString &name : fixtures.entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name))
        sound.xls << readAll(fixtures.filePath(name));
    for (const QString &name : fixtures.entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
        sound.xlsx << unzip(fixtures.filePath(name));
    if (sound.xls.isEmpty() || sound.xlsx.isEmpty())
        fail("no fixtures");
    // Every fixture reads as it is.
    for (const QByteArray &b : std::as_const(sound.xls)) {
        SheetGrid grid;
        check(ReadXlsWorkbook(b, grid), "a sound .xls did not read");
    }

    test::FuzzChildren children("sheet_fuzz", seed);
    children.run([&] { craftedCases(dir.path(), sound.xls.first()); }, 60);
    children.runCases(cases, kBatch, kCaseSeconds, [&](int c) { runCase(dir.path(), sound, seed, c); });
    std::printf("sheet_fuzz: crafted files and %d cases, seed %llu: no crash or hang\n", cases,
                static_cast<unsigned long long>(seed));
    return 0;
}
