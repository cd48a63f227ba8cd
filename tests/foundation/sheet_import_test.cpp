// The sheet readers against files written by other programs (LibreOffice
// and Gnumeric fixtures under sheets/, xlwt for .xls, openpyxl for .xlsx,
// CSV in CP949 and UTF-8), crafted workbooks at the readers' limits, the
// cell formats and the address split, and the import form's save loop on a
// plain table.
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/session.h"
#include "data/table_framework.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "foundation/form_xls_to_dbf.h"
#include "foundation/sheet_import.h"
#include "foundation/sheet_reader.h"
#include "tests/support/dbfread.h"
#include "tests/support/focused.h"
#include "tests/support/python_json.h"
#include "tests/support/screen_fit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Runs a fixture writer; the script prints {"ok": true} when done.
void writeWith(const char *script, const QStringList &args)
{
    // The script runs to its end before this returns, so the file named in args is ready for the
    // reader. The ASSERT below needs a void function and returns from this helper alone: after a
    // failed script the calling test goes on, and its later failures follow from the one reported
    // here.
    const QJsonObject r = testsupport::runPythonJson(script, args);
    ASSERT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
}

// Five rows with three different ways to hold a phone or a blank: a number under a zero-padded
// format, a plain number, a row of None, and a text that already has its leading zero. The second
// sheet's text must not turn up in the rows read.
const char *const kWriteXlsx = R"PY(
import sys, json, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["성명", "핸드폰", "날짜"])
ws.append(["홍길동", 1012345678, datetime.date(2023, 7, 5)])
ws["B2"].number_format = "000-0000-0000"
ws.append(["김😀순", 42, 3.5])
ws.append([None, None, None])
ws.append(["끝", "01098765432", None])
wb.create_sheet("두번째")["A1"] = "not read"
wb.save(sys.argv[1])
print(json.dumps({"ok": True}))
)PY";

// The phone in row 1 is a number without a format, so its leading zero is lost for good, unlike in
// the .xlsx above. The date needs its number format: an .xls stores it as a day count, and the
// format alone marks it as a date.
const char *const kWriteXls = R"PY(
import sys, json, datetime, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("first")
ws.write(0, 0, "성명"); ws.write(0, 1, "핸드폰"); ws.write(0, 2, "날짜")
ws.write(1, 0, "홍길동"); ws.write(1, 1, 1012345678)
ws.write(1, 2, datetime.date(2023, 7, 5), xlwt.easyxf(num_format_str="YYYY-MM-DD"))
ws.write(2, 0, "이순신"); ws.write(2, 1, "010-2222-3333"); ws.write(2, 2, 12.5)
wb.add_sheet("second").write(0, 0, "not read")
wb.save(sys.argv[1])
print(json.dumps({"ok": True}))
)PY";

class SheetFiles : public ::testing::Test {
protected:
    // Joins without a separator, so programFolder() has to end in one.
    QString path(const QString &name) const { return folders.programFolder() + name; }
    QString writeBytes(const QString &name, const QByteArray &bytes) const
    {
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. The
        // QFile closes when it goes out of scope at the return, so the bytes are on disk before
        // the caller hands the path to a reader.
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    test::TestFolders folders;
};

} // namespace

TEST_F(SheetFiles, XlsxCellsReadAsTheSheetShowsThem)
{
    const QString file = path(QStringLiteral("list.xlsx"));
    writeWith(kWriteXlsx, {file});
    const SheetRows rows = ReadSheetFile(file);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], (QStringList{"성명", "핸드폰", "날짜"}));
    // The zero-padded number format gives the phone back its leading zero.
    EXPECT_EQ(rows[1], (QStringList{"홍길동", "010-1234-5678", "2023-07-05"}));
    EXPECT_EQ(rows[2], (QStringList{"김😀순", "42", "3.5"}));
    // A blank row in the middle stays as an empty list. Dropping it would shift the rows after it,
    // and with them the row numbers given in messages about cells.
    EXPECT_TRUE(rows[3].isEmpty());
    // The third cell was None: rows end at their last filled cell and are not padded to the width
    // of the heading.
    EXPECT_EQ(rows[4], (QStringList{"끝", "01098765432"}));
}

TEST_F(SheetFiles, XlsWrittenByXlwt)
{
    const QString file = path(QStringLiteral("list.xls"));
    writeWith(kWriteXls, {file});
    const SheetRows rows = ReadSheetFile(file);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"성명", "핸드폰", "날짜"}));
    // A number without a number format shows as general.
    EXPECT_EQ(rows[1], (QStringList{"홍길동", "1012345678", "2023-07-05"}));
    EXPECT_EQ(rows[2], (QStringList{"이순신", "010-2222-3333", "12.5"}));
}

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(GW_TEST_SOURCE_DIR "/sheets/") + QString::fromLatin1(name);
}

// The cells put into the spreadsheet programs' fixtures (sheets/make_sources.py),
// as the sheet shows them.
SheetRows programRows()
{
    // The column order matters beyond this table: the Excel 95 test picks columns by their
    // position here. The long texts are 14 x 300 = 4200 and 12 x 700 = 8400 characters; at two
    // bytes each both exceed the 8224 data bytes of one BIFF8 record, so an .xls has to carry them
    // across CONTINUE records.
    return {
        {"성명", "핸드폰", "전화번호", "우편주소", "상세주소", "상호", "팩스", "이메일", "비고", "구분일자",
         "주민번호", "소수", "큰수", "수식수", "수식글", "참거짓", "긴글"},
        {"홍길동", "010-1234-5678", "02-555-0001", "서울시 중구 명동2가 33-1", "101동 1001호", "㈜한빛상사 2호점",
         "031-222-3333", "hong@example.com", "Ω 단골 ※ 확인", "2023-07-05", "800101-1234567", "3.25", "2147483648",
         "6.5", "A㈜한빛상사 2호점", "TRUE", QStringLiteral("가나다라마바사아자차카타파하").repeated(300)},
        {"똠방각하", "010-1234-5678", "010-9876-5432", "부산시 해운대구\n우동 1411", "", "뷁스토어 B2", "",
         "ttom@example.com", "Kim 3층", "2023-7-15", "8001011234567", "0.5", "-42", "-40", "똠방각하님", "FALSE",
         QStringLiteral("똠뷁갂 abc 123 ").repeated(700)},
        {"갂나라 Lee123", "", "0312223333", "경기도 가평군 청평면 대성리 123-45 행복한아파트 101동", "1001호", "ABC상회",
         "", "", "", "1999-12-31", "", "1234.5", "0", "0.25", "갂나라", "TRUE"},
    };
}

} // namespace

TEST(ProgramSheets, EveryCellOfBothProgramsWorkbooks)
{
    const SheetRows want = programRows();
    for (const char *name : {"libreoffice.xls", "libreoffice.xlsx", "gnumeric.xls", "gnumeric.xlsx"}) {
        SCOPED_TRACE(name);
        // Starts with a made-up entry so that the isEmpty() check also proves that the reader
        // clears the list it is given, and not merely that it added nothing.
        QList<SheetCellRef> unread{{9, 9}};
        const SheetRows rows = ReadSheetFile(fixture(name), kSheetMaxColumns, &unread);
        EXPECT_TRUE(unread.isEmpty());
        ASSERT_EQ(rows.size(), want.size());
        for (int r = 0; r < want.size(); ++r) {
            // A row may be shorter than the wanted one, since trailing blanks can be left out, but
            // not longer. value(c) gives an empty string past the end of a row, which then matches
            // the blank wanted there.
            EXPECT_LE(rows[r].size(), want[r].size()) << "row " << r;
            for (int c = 0; c < want[r].size(); ++c)
                EXPECT_EQ(rows[r].value(c), want[r][c]) << "row " << r << " column " << c;
        }
    }
}

TEST(ProgramSheets, XlsRecordsOfEveryKindAndUnreadCellsNamed)
{
    // sheets/make_records.py: LABEL, RSTRING, MULRK, RK and NUMBER under their
    // formats, BOOLERR, every kind of FORMULA result (text in the STRING
    // record after it), an SST text split across CONTINUE with its width
    // changing, a formula result of no known kind and a BIFF2 number cell.
    QList<SheetCellRef> unread;
    const SheetRows rows = ReadSheetFile(fixture("records.xls"), kSheetMaxColumns, &unread);
    const SheetRows want = {
        {"이름", QStringLiteral("A").repeated(20) + QStringLiteral("똠뷁갂").repeated(10)},
        {"홍길동 2호점", "㈜한빛 ABC 123", "010-1234-5678", "42", "2023-07-05", "3.25", "", "000-0001-2345"},
        {"TRUE", "#DIV/0!", "6.5", "결과 text", "TRUE", "#N/A"},
        {},
        {"끝"},
    };
    EXPECT_EQ(rows, want);
    // Positions count from zero, row first. Both unread cells lie in the row that comes back empty
    // above, so a cell that cannot be read leaves a blank and is known through this list.
    EXPECT_EQ(unread, (QList<SheetCellRef>{{3, 0}, {3, 2}}));
    // The text for the user counts rows from 1 and names columns by letter: {3, 2} becomes row 4,
    // column C.
    EXPECT_EQ(DescribeSheetCells(unread), QStringLiteral("4행 A열, 4행 C열"));
}

TEST(ProgramSheets, ExcelNinetyFiveWorkbooks)
{
    // Texts as CP949 bytes under CODEPAGE 949 (sheets/make_records.py --biff5).
    EXPECT_EQ(ReadSheetFile(fixture("records95.xls")),
              (SheetRows{{"똠방각하 ㈜한빛 2호점", "010-1234-5678", "뷁 결과"}, {"갂 Ω ※"}}));
    // Gnumeric's Excel 95 file of the customer fixture: its numbers, formats
    // and formula results (its texts are in code page 1252).
    const SheetRows rows = ReadSheetFile(fixture("gnumeric95.xls"));
    const SheetRows want = programRows();
    ASSERT_EQ(rows.size(), want.size());
    // Starts at 1 because row 0 is Korean headings. The columns compared hold numbers, dates,
    // truth values and plain ASCII text, which read the same under either code page; the Korean
    // columns are left out.
    for (int r = 1; r < want.size(); ++r)
        for (int c : {1, 2, 6, 7, 9, 10, 11, 12, 13, 15})
            EXPECT_EQ(rows[r].value(c), want[r].value(c)) << "row " << r << " column " << c;
}

namespace {

// An .xlsx of a sheet's rows markup (read from the file named second) and a
// shared-string table ("이름", "홍길동").
const char *const kWriteRawXlsx = R"PY(
import sys, json, zipfile
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rows = open(sys.argv[2], encoding="utf-8").read()
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/worksheets/sheet1.xml", '<worksheet %s><sheetData>%s</sheetData></worksheet>' % (ns, rows))
    z.writestr("xl/sharedStrings.xml", '<sst %s><si><t>이름</t></si><si><t>홍길동</t></si></sst>' % ns)
print(json.dumps({"ok": True}))
)PY";

} // namespace

TEST_F(SheetFiles, CraftedXlsxCannotShowAnotherCellOrOverflow)
{
    const QString file = path(QStringLiteral("crafted.xlsx"));
    auto read = [&](const QString &rows, QList<SheetCellRef> *unread = nullptr) {
        // The rows markup goes through a file and not as an argument, because the nested text
        // below is 100,000 x 7 = 700,000 characters of tags, more than a command line takes. Each
        // call overwrites the same two files, so a result belongs to the latest call.
        writeWith(kWriteRawXlsx, {file, writeBytes(QStringLiteral("rows.xml"), rows.toUtf8())});
        return ReadSheetFile(file, kSheetMaxColumns, unread);
    };
    // A shared-string index that is no number or does not fit: the cell is
    // reported, never the first string ("이름").
    for (const char *index : {"x", "4294967296", "-1", "2"}) {
        SCOPED_TRACE(index);
        QList<SheetCellRef> unread;
        // The table holds two strings, so index 2 is the first one past its end. 4294967296 is
        // 2^32 and would become 0 if cut to 32 bits, and a failed conversion of "x" also tends to
        // give 0; either would show the first string in B2. A2 is valid and proves that the rest
        // of the row is still read.
        const SheetRows rows = read(QStringLiteral("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c>"
                                                   "<c r=\"B2\" t=\"s\"><v>%1</v></c></row>").arg(QLatin1String(index)),
                                    &unread);
        // The markup has no row 1, yet the row marked r="2" lands at index 1 behind an empty one:
        // a row's place comes from its number and not from the order in the file.
        EXPECT_EQ(rows, (SheetRows{{}, {"홍길동"}}));
        EXPECT_EQ(unread, (QList<SheetCellRef>{{1, 1}}));
    }
    // A row number that does not fit: damaged.
    for (const char *row : {"-2147483648", "0", "99999999999"}) {
        SCOPED_TRACE(row);
        // Row numbers count from 1, so 0 would become index -1, and the lowest 32-bit value would
        // overflow when 1 is taken off. 99999999999 does not fit 32 bits at all. Here the whole
        // file is refused, while a bad string index costs just its cell.
        EXPECT_THROW(read(QStringLiteral("<row r=\"%1\"><c r=\"A1\"><v>1</v></c></row>").arg(QLatin1String(row))),
                     UserError);
    }
    // Text nested 100,000 elements deep reads without recursing.
    const QString deep = QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>") + QStringLiteral("<a>").repeated(100000)
                         + QStringLiteral("깊음") + QStringLiteral("</a>").repeated(100000) + QStringLiteral("</t></is></c></row>");
    EXPECT_EQ(read(deep), (SheetRows{{"깊음"}}));
}

TEST_F(SheetFiles, TheGridHoldsOnlyTheColumnsAskedForAndAnAbsurdSheetIsRefused)
{
    const QString file = path(QStringLiteral("wide.xlsx"));
    // A value at column XFD on every row: nothing pads the rows out to it.
    QString rows;
    // XFD is column 16384, so padding 3000 rows out to it would make some 49 million cells for
    // 6000 values.
    for (int r = 1; r <= 3000; ++r)
        rows += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%1</v></c><c r=\"XFD%1\"><v>9</v></c></row>").arg(r);
    writeWith(kWriteRawXlsx, {file, writeBytes(QStringLiteral("rows.xml"), rows.toUtf8())});
    const SheetRows got = ReadSheetFile(file, 11);
    ASSERT_EQ(got.size(), 3000);
    // With 11 columns asked for, the 9 in XFD is dropped, and the row ends at its last filled cell
    // instead of being filled up to 11.
    EXPECT_EQ(got[2999], QStringList{"3000"});
    // Comma-separated text within the same bound.
    const QString csv = writeBytes(QStringLiteral("wide.csv"), "a" + QByteArray(30, ',') + "z\n");
    // The z is the 31st field, past the bound. The blanks between it and the a are dropped as
    // well, as trailing blanks are in a workbook's row.
    EXPECT_EQ(ReadSheetFile(csv, 11), (SheetRows{{"a"}}));
    // Cells up to the last column of an .xls sheet on 20,000 rows pass the
    // cell limit: a clear message, nothing read.
    rows.clear();
    // IV is column 256, within the default column bound, so these rows do have to reach that far:
    // 20,000 x 256 = 5,120,000 cells against the limit of 4,000,000.
    for (int r = 1; r <= 20000; ++r)
        rows += QStringLiteral("<row r=\"%1\"><c r=\"IV%1\"><v>1</v></c></row>").arg(r);
    writeWith(kWriteRawXlsx, {file, writeBytes(QStringLiteral("rows.xml"), rows.toUtf8())});
    // Caught by hand and not with EXPECT_THROW because the text is checked too: it must name the
    // file without its folder and state the limit.
    try {
        ReadSheetFile(file);
        ADD_FAILURE() << "read";
    } catch (const UserError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("wide.xlsx 파일의 자료가 너무 많습니다. (행과 셀 4000000개까지) 확인 요망"));
    }
}

TEST_F(SheetFiles, CsvQuotesCommasLineBreaksAndBothEncodings)
{
    // Records end in CRLF, while the break inside the quotes is a bare LF and must come back
    // unchanged. A doubled quote stands for one quote, a comma inside quotes does not split, and
    // the last CRLF must not add a fourth row.
    const QString text = QStringLiteral("성명,주소,비고\r\n\"홍, 길동\",\"서울시\n중구\",\"그가 \"\"네\"\"라고\"\r\n똠방각하,,끝\r\n");
    const QString utf8 = writeBytes(QStringLiteral("u.csv"), "\xEF\xBB\xBF" + text.toUtf8());
    const QString korean = writeBytes(QStringLiteral("k.csv"), cp949::encode(text));
    const QString plainUtf8 = writeBytes(QStringLiteral("p.csv"), text.toUtf8());
    // The same rows must come out of UTF-8 with a byte order mark, CP949, and UTF-8 without a
    // mark. Nothing but the bytes tells the last two apart, so the encoding has to be found from
    // the content.
    for (const QString &file : {utf8, korean, plainUtf8}) {
        SCOPED_TRACE(file.toStdString());
        const SheetRows rows = ReadSheetFile(file);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1], (QStringList{"홍, 길동", "서울시\n중구", "그가 \"네\"라고"}));
        EXPECT_EQ(rows[2], (QStringList{"똠방각하", "", "끝"}));
    }
}

TEST_F(SheetFiles, DamagedWorkbooksFallBackToTextAndBinaryIsRefused)
{
    // A workbook cut short is not a sheet; as text it holds NUL bytes.
    const QString good = path(QStringLiteral("good.xlsx"));
    writeWith(kWriteXlsx, {good});
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // A zip archive keeps its directory at the end, so the first half of an .xlsx cannot be opened
    // as one.
    const QString cut = writeBytes(QStringLiteral("cut.xlsx"), in.read(in.size() / 2));
    const QString ole = writeBytes(QStringLiteral("bad.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                                                 + QByteArray(600, '\0'));
    // The length is given because the literal contains NUL bytes; without it the array would stop
    // at the first one and lose the very bytes that mark the file as binary.
    const QString binary = writeBytes(QStringLiteral("picture.xls"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    QStringList files{cut, ole, binary};
    // Workbooks of both programs cut short.
    for (const char *name : {"libreoffice.xls", "gnumeric.xls"}) {
        QFile book(fixture(name));
        ASSERT_TRUE(book.open(QIODevice::ReadOnly));
        const QByteArray bytes = book.readAll();
        // The size is part of the file name, so the two cuts of one workbook do not overwrite each
        // other before the loop below reads them. qsizetype(1000) gives both list elements the
        // same type, which the braced list needs.
        for (qsizetype size : {bytes.size() / 2, qsizetype(1000)})
            files << writeBytes(QStringLiteral("cut%1_%2").arg(size).arg(QLatin1String(name)), bytes.left(size));
    }
    for (const QString &file : std::as_const(files)) {
        SCOPED_TRACE(file.toStdString());
        try {
            ReadSheetFile(file);
            ADD_FAILURE() << "read";
        } catch (const UserError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("CSV 파일이 아닙니다")));
        }
    }
    // A text file named .xls reads as comma-separated text.
    const QString named = writeBytes(QStringLiteral("text.xls"), "a,b\n");
    EXPECT_EQ(ReadSheetFile(named), (SheetRows{{"a", "b"}}));
}

TEST(SheetCells, FormatsOfTheImport)
{
    // The phone rows show the rule for the area code: it is put before a number that has none,
    // right-aligned in three places, so "02" gives " 02-1234-5678" and an empty area gives three
    // blanks. A number with its own prefix and an empty cell stay as they are.
    const struct {
        const char *cell, *format, *area, *stored;
    } cases[] = {
        {"2023-07-05", "@D", "", "2023.07.05"},
        {"2023-7-5", "@D", "", "2023.07.05"},   // separators: month and day padded
        {"2023.7.15", "@D", "", "2023.07.15"},
        {"20230705", "@D", "", "2023.07.05"},
        {"1234-5678", "@T", "02", " 02-1234-5678"},
        {"010-1234-5678", "@T", "02", "010-1234-5678"},
        {"", "@T", "02", ""},
        {"1234-5678", "@T", "", "   -1234-5678"}, // the system's phone form
        {"800101 1234567", "@J", "", "800101-1234567"},
        {"  as read ", "", "", "  as read "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(FormatImportCell(QString::fromUtf8(c.cell), QString::fromLatin1(c.format), QString::fromLatin1(c.area)),
                  QString::fromUtf8(c.stored));
    }
}

TEST(SheetCells, NumberFormatsOfAnXlsx)
{
    // The format has eleven zeros for ten digits, so the number is filled to 01012345678 and the
    // hyphens then go in at their places: 010-1234-5678.
    EXPECT_EQ(FormatSheetNumber(1012345678, 164, QStringLiteral("000-0000-0000")), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(FormatSheetNumber(42, 164, QStringLiteral("00000")), QStringLiteral("00042"));
    EXPECT_EQ(FormatSheetNumber(42, 164, QStringLiteral("\"No.\"0000")), QStringLiteral("No.0042"));
    // Day 45112 of the spreadsheet calendar is 2023-07-05. Format 14 is a built-in date and needs
    // no format text. The next case has a text with dots and still gives hyphens: a date format
    // decides that the number is a date, not how it is written.
    EXPECT_EQ(FormatSheetNumber(45112, 14, QString()), QStringLiteral("2023-07-05"));
    EXPECT_EQ(FormatSheetNumber(45112, 165, QStringLiteral("yyyy\\.mm\\.dd")), QStringLiteral("2023-07-05"));
    EXPECT_EQ(FormatSheetNumber(3.25, 0, QString()), QStringLiteral("3.25"));
    // Neither the thousands comma nor the second decimal of the format is applied; the value keeps
    // its plain form, which a numeric field can take.
    EXPECT_EQ(FormatSheetNumber(1234.5, 4, QStringLiteral("#,##0.00")), QStringLiteral("1234.5"));
}

TEST(SheetCells, AddressSplitCountsBytesAndNeverSplitsACharacter)
{
    // Short addresses stay.
    QString a = QStringLiteral("서울시 중구 명동"), d = QStringLiteral("1층");
    // Both strings are changed in place, and the result tells whether anything moved. This address
    // takes 16 bytes in CP949, two for each Korean character.
    EXPECT_FALSE(SplitLongAddress(a, d));
    // The first word of the list that occurs ends the address.
    a = QStringLiteral("경기도 가평군 청평면 대성리 123-45 행복한아파트 101동");
    d = QStringLiteral("1001호");
    EXPECT_TRUE(SplitLongAddress(a, d));
    EXPECT_EQ(a, QStringLiteral("경기도 가평군 청평면 대성리"));
    // The rest of the address goes in front of the detail already there, joined by one blank, so
    // the 1001호 is kept.
    EXPECT_EQ(d, QStringLiteral("123-45 행복한아파트 101동 1001호"));
    // None of the words: the last blank within 39 bytes, when after byte 30.
    a = QStringLiteral("서울특별시 종로구 세종대로 209 정부서울청사 본관");
    d = QString();
    // In CP949 the text up to 209 takes 30 bytes and the blank after it is byte 31. The next word
    // would run to byte 43, so this is the last blank within 39 and the cut falls there.
    EXPECT_TRUE(SplitLongAddress(a, d));
    EXPECT_EQ(a, QStringLiteral("서울특별시 종로구 세종대로 209"));
    // The joining blank is added even when the detail was empty, hence the blank at the end.
    EXPECT_EQ(d, QStringLiteral("정부서울청사 본관 "));
    // A blank too early: nothing moves.
    a = QStringLiteral("서울 ") + QString(20, QChar(0xAC00));
    d = QString();
    // The text takes 45 bytes and its one blank is byte 5. The address is too long but is left
    // whole instead of being cut inside a word.
    EXPECT_FALSE(SplitLongAddress(a, d));
}

// --- the form's save loop on a plain table -------------------------------

namespace {

// Sets up a logged-in user, an empty table, the form bound to it and a small CSV file. A test may
// change the form's columns or the file, then calls load(), then clicks BitBtnCommit, and checks
// the messages and the records on disk.
class ImportForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.isValid());
        folders.useDataFolder();
        // The SYS right is what lets the save write; the test without it shows that nothing is
        // stored then.
        session().setUser(QStringLiteral("tester"), {QStringLiteral("SYS")}, false);
        const QString file = folders.dataFolder() + QStringLiteral("ITEMS.DBF");
        // NAME is six bytes, three Korean characters, so that the seven-character name in the CSV
        // has to be cut.
        gwdb::Table::create(file, {{"CODE", 'C', 10}, {"NAME", 'C', 6}, {"QTY", 'N', 5}});
        table.setFolder(folders.dataFolder());
        table.setTableName(QStringLiteral("ITEMS.DBF"));
        table.openWithIndex({{"CODE", "CODE"}});
        form.TargetTable = &table;
        form.KeyFieldName = QStringLiteral("CODE");
        // The three lists run in parallel, one entry for each sheet column from A on, and have to
        // be kept the same length.
        form.ColumnFields = QStringList{"NAME", "QTY"};
        form.ColumnCaptions = QStringList{"이름", "수량"};
        form.ColumnFormats = QStringList{"", ""};
        csv = folders.programFolder() + QStringLiteral("items.csv");
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cp949::encode(QStringLiteral("이름,수량\n가나다라마바사,7\nabc,x\n셋째,3\n")));
    }
    // The session is not a member of the fixture, so the login has to be ended here or it would
    // carry over into the next test.
    void TearDown() override { session().setLoginsOff(); }

    QJsonArray records()
    {
        // Reads the file on disk and not the open table, so a record counts once it has really
        // been written.
        const QJsonObject r = testsupport::readDbf(folders.dataFolder() + QStringLiteral("ITEMS.DBF"));
        EXPECT_TRUE(r["ok"].toBool());
        return r["records"].toArray();
    }
    // Qt ignores click() on a disabled button, so a click here does what a user could do and no
    // more.
    void click(const char *name) { form.findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    void load()
    {
        // The answer has to be queued before the click, because the click itself asks for the
        // file. The form is made the active window so that a focus widget exists for the test that
        // sends Esc.
        prompts.answerFile(csv);
        form.show();
        QApplication::setActiveWindow(&form);
        click("SpeedButtonAdd");
    }

    test::TestFolders folders;
    test::ScriptedPrompts prompts;
    // Declared before the form, so it is destroyed after it: the form holds a plain pointer to
    // this table in TargetTable.
    DataTable table;
    TFormXLStoDBF form;
    QString csv;
};

} // namespace

TEST_F(ImportForm, RowsBecomeRecordsCutOnWholeCharactersWithFreshKeys)
{
    load();
    EXPECT_EQ(prompts.messages(), QStringList{csv + QStringLiteral(" 파일에서 읽은 자료는 4건 입니다. ")});
    // The heading row is data like any other.
    int after = 0;
    form.AfterPost = [&after](DataTable &) { ++after; };
    click("BitBtnCommit");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(after, 4);
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("자료로 등록된 건수는 4건 입니다. 자료 확인요망"));
    const QJsonArray rows = records();
    ASSERT_EQ(rows.size(), 4);
    // Keys count up from 1 in the empty table, in sheet order. The seven-character name is cut to
    // the three that fit six bytes, and the texts 수량 and x, which are no numbers, are stored as 0.
    const struct {
        const char *code, *name;
        int qty;
    } want[] = {{"1", "이름", 0}, {"2", "가나다", 7}, {"3", "abc", 0}, {"4", "셋째", 3}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject r = rows[i].toObject();
        EXPECT_EQ(r["CODE"].toString().trimmed(), QString::fromLatin1(want[i].code));
        EXPECT_EQ(r["NAME"].toString(), QString::fromUtf8(want[i].name));
        EXPECT_EQ(r["QTY"].toInt(), want[i].qty);
    }
}

// A cell holding a character CP949 has not is named by its row, column and
// field, as the form refuses such text; nothing is stored and the table
// asked to be emptied first is left as it was.
TEST_F(ImportForm, CellsThatCannotBeStoredAreNamedAndNothingIsStoredOrEmptied)
{
    // One record written straight into the table, past the form, to show later that the requested
    // emptying did not happen.
    table.table().appendRecord([&] {
        table.table().setText(table.table().fieldIndexOrThrow(QStringLiteral("NAME")), cp949::encode(QStringLiteral("기존")));
    });
    // CP949 has no code for the emoji, so the file of SetUp could not carry it; load() takes
    // whatever file csv names.
    csv = folders.programFolder() + QStringLiteral("names.xlsx");
    writeWith(R"PY(
import sys, json, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for row in (["홍길동", 3], ["박영희😀", 5], ["김철수", 7], ["이😀", 1]):
    ws.append(row)
wb.save(sys.argv[1])
print(json.dumps({"ok": True}))
)PY",
              {csv});
    form.findChild<QCheckBox *>(QStringLiteral("CheckBoxZap"))->setChecked(true);
    load();
    // Drops the message of the load, so that the comparison below sees what the save alone
    // reports.
    prompts.clear();
    click("BitBtnCommit");
    // Both bad cells are listed, not just the first, so the whole sheet is checked before anything
    // is written. Rows are numbered as in the sheet, from 1.
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("저장할 수 없는 문자가 있어 자료를 저장하지 않았습니다.\r"
                                         "이모지처럼 한글 완성형 코드(CP949)에 없는 문자는 저장할 수 없습니다.\r\r"
                                         "2행 A열(이름): 박영희😀\r4행 A열(이름): 이😀\r\r"
                                         "파일에서 이 칸들을 고친 후 다시 불러오십시오.")});
    EXPECT_TRUE(prompts.questions().isEmpty());   // emptying is not even asked
    EXPECT_TRUE(form.isVisible());
    const QJsonArray rows = records();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["NAME"].toString(), QStringLiteral("기존"));
}

TEST_F(ImportForm, AnEngineErrorPartWayKeepsThePostedRowsAndTheFormOpen)
{
    load();
    int after = 0;
    // The hook runs after a record is posted, so the third record is already stored when the error
    // is thrown. The fourth row is not tried, and the three stay: the save is not one transaction.
    form.AfterPost = [&after](DataTable &) {
        if (++after == 3)
            throw gwdb::EngineError(gwdb::ErrorKind::LockTimeout, QStringLiteral("레코드가 잠겨 있습니다"));
    };
    click("BitBtnCommit");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(records().size(), 3);
    EXPECT_TRUE(prompts.messages().last().contains(QStringLiteral("잠겨")));
    // The buttons are usable again, the save only after a new load.
    EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("BitBtnExit"))->isEnabled());
    // A second save of the same rows would store the first three again under new keys.
    EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("BitBtnCommit"))->isEnabled());
}

TEST_F(ImportForm, WithoutSysNothingIsWrittenAndEscCloses)
{
    load();
    // The right is taken away after the load, so it has to be checked at the save itself and not
    // just when the form opens.
    session().setUser(QStringLiteral("clerk"), {}, false);
    click("BitBtnCommit");
    EXPECT_EQ(records().size(), 0);
    EXPECT_TRUE(form.isVisible());
    // The key goes to whichever widget has the focus, not to the form, so Esc has to reach the
    // form from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ImportForm, FitsTheScreen)
{
    form.show();
    EXPECT_TRUE(test::ScreenFitProblems(&form).isEmpty());
}

TEST_F(ImportForm, EachFieldTypeThroughItsOwnSetterAndMemosIntoTheMemoFile)
{
    const QString file = folders.dataFolder() + QStringLiteral("TYPED.DBF");
    // The order matters further down: NOTE is field 2, counted from zero, and is read back by that
    // number. RATE is seven wide with two decimals, which 1234.56 fills exactly.
    gwdb::Table::create(file, {{"CODE", 'C', 10}, {"NAME", 'C', 10}, {"NOTE", 'M', 10}, {"OK", 'L', 1},
                               {"RATE", 'N', 7, 2}, {"DAY", 'D', 8}, {"QTY", 'N', 5}});
    DataTable typed;
    typed.setFolder(folders.dataFolder());
    typed.setTableName(QStringLiteral("TYPED.DBF"));
    typed.openWithIndex({{"CODE", "CODE"}});
    form.TargetTable = &typed;
    form.ColumnFields = QStringList{"NAME", "NOTE", "OK", "RATE", "DAY", "QTY"};
    form.ColumnCaptions = QStringList{"이름", "메모", "여부", "비율", "날짜", "수량"};
    form.ColumnFormats = QStringList{"", "", "", "", "", ""};
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("홍길동,\"첫 줄\n둘째 줄, 길게 쓴 메모\",Y,\"1,234.56\",2023-7-5,7\n"
                           "김순,,N,x,,3\n").toUtf8());
    // Closed by hand because f is still in scope when load() reads the file; without it the text
    // could still sit in the buffer.
    f.close();
    load();
    click("BitBtnCommit");
    // Closed before the file is read from outside, so that the records and memos are complete on
    // disk.
    typed.close();

    const QJsonObject r = testsupport::readDbf(file, true);
    ASSERT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
    const QJsonArray rows = r["records"].toArray();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject a = rows[0].toObject(), b = rows[1].toObject();
    EXPECT_EQ(a["NAME"].toString(), QStringLiteral("홍길동"));
    // A text memo pointer (type 1), not the cell's text.
    EXPECT_TRUE(a["NOTE"].toString().startsWith(QStringLiteral("0100"))) << a["NOTE"].toString().toStdString();
    EXPECT_EQ(a["OK"].toString(), QStringLiteral("T"));
    // The thousands comma of the cell is taken out before the number is stored; in the second row
    // the x becomes 0.00.
    EXPECT_EQ(a["RATE"].toString(), QStringLiteral("1234.56"));
    // The column has no format, yet month and day are padded, so this is the work of the date
    // field's own setter.
    EXPECT_EQ(a["DAY"].toString(), QStringLiteral("20230705"));
    EXPECT_EQ(a["QTY"].toString().trimmed(), QStringLiteral("7"));
    EXPECT_EQ(b["OK"].toString(), QStringLiteral("F"));
    EXPECT_EQ(b["RATE"].toString().trimmed(), QStringLiteral("0.00"));
    EXPECT_EQ(b["DAY"].toString(), QString());
    gwdb::Table t;
    t.open(file);
    t.go(1);
    // Follows the pointer into the memo file. The line break was a bare LF in the CSV and is
    // stored as CRLF.
    EXPECT_EQ(cp949::decode(t.memo(2)), QStringLiteral("첫 줄\r\n둘째 줄, 길게 쓴 메모"));
    t.go(2);
    EXPECT_TRUE(t.memo(2).isEmpty());
}

TEST_F(ImportForm, UnreadCellsAreNamedInTheLoadMessage)
{
    // The records fixture has two cells of no known kind.
    const QString file = QStringLiteral(GW_TEST_SOURCE_DIR "/sheets/records.xls");
    prompts.answerFile(file);
    form.show();
    QApplication::setActiveWindow(&form);
    click("SpeedButtonAdd");
    // The row whose cells could not be read still counts among the five, and the message says that
    // those cells are stored as blanks.
    EXPECT_EQ(prompts.messages().last(), file + QStringLiteral(" 파일에서 읽은 자료는 5건 입니다. \r"
                                                               "읽을 수 없는 셀(빈 칸으로 등록됨): 4행 A열, 4행 C열"));
}

TEST_F(ImportForm, BothCellsOfASplitAddressAreWrittenBackIntoTheGrid)
{
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cp949::encode(QStringLiteral("경기도 가평군 청평면 대성리 123-45 행복한아파트 101동,1001호\n짧은 주소,1층\n")));
    f.close();
    form.SplitAddress1 = true;
    // Column 0 holds the address; the split takes the column after it as the detail.
    form.SplitColumn1 = 0;
    // An empty field name leaves column B without a place in the table: it is shown and split in
    // the grid but not stored.
    form.ColumnFields = QStringList{"NAME", ""};
    load();
    click("BitBtnCommit");
    auto *grid = form.findChild<QTableWidget *>(QStringLiteral("AdvStringGrid1"));
    ASSERT_NE(grid, nullptr);
    auto text = [grid](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
    // Grid row 0 holds the captions, so the first row of the sheet is grid row 1.
    EXPECT_EQ(text(1, 0), QStringLiteral("경기도 가평군 청평면 대성리"));
    EXPECT_EQ(text(1, 1), QStringLiteral("123-45 행복한아파트 101동 1001호"));
    EXPECT_EQ(text(2, 0), QStringLiteral("짧은 주소"));
    EXPECT_EQ(text(2, 1), QStringLiteral("1층"));
    // The shortened address is still cut to the six bytes of NAME, which leaves its first three
    // characters.
    EXPECT_EQ(records()[0].toObject()["NAME"].toString(), QStringLiteral("경기도"));
}

TEST_F(ImportForm, EveryColumnCaptionIsShownWholeBeforeAndAfterALoad)
{
    // The customer import's captions (sheet columns A to K) over a sheet
    // whose cells are shorter than the captions or missing.
    form.ColumnCaptions = QStringList{"성명", "핸드폰", "전화번호", "우편주소", "상세주소", "상호",
                                      "팩스", "이메일", "비고", "구분일자", "주민번호"};
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cp949::encode(QStringLiteral("가,1,2,a,b,c\n")));
    f.close();
    auto *grid = form.findChild<QTableWidget *>(QStringLiteral("AdvStringGrid1"));
    ASSERT_NE(grid, nullptr);
    // Lists the captions wider than their column, so a failed comparison with the empty list
    // prints which ones are cut.
    auto cutCaptions = [&] {
        // A cell's text stands inside its margins on each side.
        const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        const QFontMetrics metrics(grid->font());
        QStringList cut;
        for (int c = 0; c < form.ColumnCaptions.size(); ++c) {
            const QString caption = grid->item(0, c)->text();
            if (grid->columnWidth(c) < metrics.horizontalAdvance(caption) + margins)
                cut << caption;
        }
        return cut;
    };
    form.show();
    EXPECT_EQ(cutCaptions(), QStringList());
    prompts.answerFile(csv);
    click("SpeedButtonAdd");
    // Proves that the load filled the grid, or the second check would just repeat the first. The
    // sheet has six columns, so the last five captions stand over cells with no data.
    ASSERT_EQ(grid->item(1, 0)->text(), QStringLiteral("가"));
    EXPECT_EQ(cutCaptions(), QStringList());
}
