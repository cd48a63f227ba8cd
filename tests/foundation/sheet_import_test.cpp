// The sheet readers against files written by other programs (xlwt for .xls,
// openpyxl for .xlsx, CSV in CP949 and UTF-8), the cell formats and the
// address split, and the import form's save loop on a plain table.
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
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Runs a fixture writer; the script prints {"ok": true} when done.
void writeWith(const char *script, const QStringList &args)
{
    const QJsonObject r = testsupport::runPythonJson(script, args);
    ASSERT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
}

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
    QString path(const QString &name) const { return folders.programFolder() + name; }
    QString writeBytes(const QString &name, const QByteArray &bytes) const
    {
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
    EXPECT_TRUE(rows[3].isEmpty());
    EXPECT_EQ(rows[4], (QStringList{"끝", "01098765432"}));
}

TEST_F(SheetFiles, XlsFirstSheetThroughFreeXl)
{
    const QString file = path(QStringLiteral("list.xls"));
    writeWith(kWriteXls, {file});
    const SheetRows rows = ReadSheetFile(file);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"성명", "핸드폰", "날짜"}));
    // No number formats in .xls: the phone kept as a number loses its zero.
    EXPECT_EQ(rows[1], (QStringList{"홍길동", "1012345678", "2023-07-05"}));
    EXPECT_EQ(rows[2], (QStringList{"이순신", "010-2222-3333", "12.5"}));
}

TEST_F(SheetFiles, CsvQuotesCommasLineBreaksAndBothEncodings)
{
    const QString text = QStringLiteral("성명,주소,비고\r\n\"홍, 길동\",\"서울시\n중구\",\"그가 \"\"네\"\"라고\"\r\n똠방각하,,끝\r\n");
    const QString utf8 = writeBytes(QStringLiteral("u.csv"), "\xEF\xBB\xBF" + text.toUtf8());
    const QString korean = writeBytes(QStringLiteral("k.csv"), cp949::encode(text));
    const QString plainUtf8 = writeBytes(QStringLiteral("p.csv"), text.toUtf8());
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
    const QString cut = writeBytes(QStringLiteral("cut.xlsx"), in.read(in.size() / 2));
    const QString ole = writeBytes(QStringLiteral("bad.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                                                 + QByteArray(600, '\0'));
    const QString binary = writeBytes(QStringLiteral("picture.xls"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    for (const QString &file : {cut, ole, binary}) {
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
    EXPECT_EQ(FormatSheetNumber(1012345678, 164, QStringLiteral("000-0000-0000")), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(FormatSheetNumber(42, 164, QStringLiteral("00000")), QStringLiteral("00042"));
    EXPECT_EQ(FormatSheetNumber(42, 164, QStringLiteral("\"No.\"0000")), QStringLiteral("No.0042"));
    EXPECT_EQ(FormatSheetNumber(45112, 14, QString()), QStringLiteral("2023-07-05"));
    EXPECT_EQ(FormatSheetNumber(45112, 165, QStringLiteral("yyyy\\.mm\\.dd")), QStringLiteral("2023-07-05"));
    EXPECT_EQ(FormatSheetNumber(3.25, 0, QString()), QStringLiteral("3.25"));
    EXPECT_EQ(FormatSheetNumber(1234.5, 4, QStringLiteral("#,##0.00")), QStringLiteral("1234.5"));
}

TEST(SheetCells, AddressSplitCountsBytesAndNeverSplitsACharacter)
{
    // Short addresses stay.
    QString a = QStringLiteral("서울시 중구 명동"), d = QStringLiteral("1층");
    EXPECT_FALSE(SplitLongAddress(a, d));
    // The first word of the list that occurs ends the address.
    a = QStringLiteral("경기도 가평군 청평면 대성리 123-45 행복한아파트 101동");
    d = QStringLiteral("1001호");
    EXPECT_TRUE(SplitLongAddress(a, d));
    EXPECT_EQ(a, QStringLiteral("경기도 가평군 청평면 대성리"));
    EXPECT_EQ(d, QStringLiteral("123-45 행복한아파트 101동 1001호"));
    // None of the words: the last blank within 39 bytes, when after byte 30.
    a = QStringLiteral("서울특별시 종로구 세종대로 209 정부서울청사 본관");
    d = QString();
    EXPECT_TRUE(SplitLongAddress(a, d));
    EXPECT_EQ(a, QStringLiteral("서울특별시 종로구 세종대로 209"));
    EXPECT_EQ(d, QStringLiteral("정부서울청사 본관 "));
    // A blank too early: nothing moves.
    a = QStringLiteral("서울 ") + QString(20, QChar(0xAC00));
    d = QString();
    EXPECT_FALSE(SplitLongAddress(a, d));
}

// --- the form's save loop on a plain table -------------------------------

namespace {

class ImportForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.isValid());
        folders.useDataFolder();
        session().setUser(QStringLiteral("tester"), {QStringLiteral("SYS")}, false);
        const QString file = folders.dataFolder() + QStringLiteral("ITEMS.DBF");
        gwdb::Table::create(file, {{"CODE", 'C', 10}, {"NAME", 'C', 6}, {"QTY", 'N', 5}});
        table.setFolder(folders.dataFolder());
        table.setTableName(QStringLiteral("ITEMS.DBF"));
        table.openWithIndex({{"CODE", "CODE"}});
        form.TargetTable = &table;
        form.KeyFieldName = QStringLiteral("CODE");
        form.ColumnFields = QStringList{"NAME", "QTY"};
        form.ColumnCaptions = QStringList{"이름", "수량"};
        form.ColumnFormats = QStringList{"", ""};
        csv = folders.programFolder() + QStringLiteral("items.csv");
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cp949::encode(QStringLiteral("이름,수량\n가나다라마바사,7\nab😀,x\n셋째,3\n")));
    }
    void TearDown() override { session().setLoginsOff(); }

    QJsonArray records()
    {
        const QJsonObject r = testsupport::readDbf(folders.dataFolder() + QStringLiteral("ITEMS.DBF"));
        EXPECT_TRUE(r["ok"].toBool());
        return r["records"].toArray();
    }
    void click(const char *name) { form.findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    void load()
    {
        prompts.answerFile(csv);
        form.show();
        QApplication::setActiveWindow(&form);
        click("SpeedButtonAdd");
    }

    test::TestFolders folders;
    test::ScriptedPrompts prompts;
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
    const struct {
        const char *code, *name;
        int qty;
    } want[] = {{"1", "이름", 0}, {"2", "가나다", 7}, {"3", "ab?", 0}, {"4", "셋째", 3}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject r = rows[i].toObject();
        EXPECT_EQ(r["CODE"].toString().trimmed(), QString::fromLatin1(want[i].code));
        EXPECT_EQ(r["NAME"].toString(), QString::fromUtf8(want[i].name));
        EXPECT_EQ(r["QTY"].toInt(), want[i].qty);
    }
}

TEST_F(ImportForm, AnEngineErrorPartWayKeepsThePostedRowsAndTheFormOpen)
{
    load();
    int after = 0;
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
    EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("BitBtnCommit"))->isEnabled());
}

TEST_F(ImportForm, WithoutSysNothingIsWrittenAndEscCloses)
{
    load();
    session().setUser(QStringLiteral("clerk"), {}, false);
    click("BitBtnCommit");
    EXPECT_EQ(records().size(), 0);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ImportForm, FitsTheScreen)
{
    form.show();
    EXPECT_TRUE(test::ScreenFitProblems(&form).isEmpty());
}
