// The customer import ("8. 외부파일 등록", Alt+F11 on the main window):
// workbooks and CSV files written by other programs imported into a GWM.DBF
// that already holds customers, read back by dbfread: fresh codes, formats,
// every phone key pair and the search texts; the emptying question, a held
// record and the right.
#include "app/form_main.h"
#include "app/menu_import.h"
#include "core/cp949.h"
#include "core/session.h"
#include "core/user_rights.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "engine/engine_settings.h"
#include "foundation/form_xls_to_dbf.h"
#include "tests/support/dbfread.h"
#include "tests/support/focused.h"
#include "tests/support/python_json.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Imports lists into a customer table through the main window and reads the table file back with a
// separate reader. This script writes one of the workbooks; CSV files come from the fixture's
// writeCsv(). The fixture starts with two customers and a user holding SYS, runImport() opens the
// form and passes it to the test's own steps, and loadAndSave() picks the file and commits.
// Answers to questions and file prompts are queued before the click that asks for them.
const char *const kWriteXlsx = R"PY(
import sys, json, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["홍길동", 1012345678, "1234-5678", "서울시 중구", "명동 1가", "길동상회", "02-777-8888",
           "hong@example.com", "단골", datetime.date(2023, 7, 5), "800101 1234567"])
ws["B1"].number_format = "000-0000-0000"
ws.append(["김영순", "", "031-555-6666", "", "", "", "", "", "", "2023-7-5", ""])
wb.save(sys.argv[1])
print(json.dumps({"ok": True}))
)PY";

class CustomerImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        session().edition = 1;
        setRights(true);
        // Two customers already there; the highest code is 12.
        DataTable gwm;
        OpenCustomerTable(gwm);
        // A code fills ten characters, here five blanks and five digits. The next codes keep that
        // padding, as in 00013 after 00012, while an emptied table starts again with a plain 1
        // behind nine blanks.
        for (const char *code : {"     00007", "     00012"})
            gwm.table().appendRecord([&] {
                gwm.table().setText(gwm.table().fieldIndex(u"GWM05"), code);
                gwm.table().setText(gwm.table().fieldIndex(u"GWM01"), cp949::encode(QStringLiteral("기존")));
            });
        // Releases whatever lock the appends still hold before the import writes to the same file.
        gwm.table().unlock();
    }
    void TearDown() override { session().setLoginsOff(); }

    void setRights(bool sys)
    {
        QSet<QString> rights{QStringLiteral("ADD"), QStringLiteral("REP"), QStringLiteral("DEL")};
        if (sys)
            rights << QStringLiteral("SYS");
        session().setUser(QStringLiteral("tester"), rights, false);
    }

    // The bytes are written as given, so the test chooses the encoding. The destructor of f
    // flushes and closes the file on return, before the import reads it.
    QString writeCsv(const QByteArray &bytes)
    {
        const QString path = folders.programFolder() + QStringLiteral("list.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Alt+F11 on the main window; `drive` works the import form shown.
    void runImport(TFormMain &main, const std::function<void(TFormXLStoDBF &)> &drive)
    {
        // The handler runs inside the keyClick() at the end of this method, so the captured
        // reference to drive is still valid.
        prompts.answerDialog([&drive](QDialog *d) {
            auto *form = qobject_cast<TFormXLStoDBF *>(d);
            EXPECT_NE(form, nullptr);
            if (!form)
                return int(QDialog::Rejected);
            form->show();
            QApplication::setActiveWindow(form);
            drive(*form);
            // Taken before close(), because closing a QDialog that is still visible rejects it and
            // would overwrite the result.
            const int result = form->result();
            form->close();
            return result;
        });
        main.show();
        // Qt matches a window's shortcuts only while that window is active, so main is activated
        // before the key press.
        QApplication::setActiveWindow(&main);
        QTest::keyClick(&main, Qt::Key_F11, Qt::AltModifier);
    }
    static void click(TFormXLStoDBF &form, const char *name)
    {
        form.findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }
    // Neither click is checked here; a test judges the outcome by the messages and the table. When
    // the form will ask about emptying, the caller has to queue that answer beforehand.
    void loadAndSave(TFormXLStoDBF &form, const QString &file)
    {
        prompts.answerFile(file);
        click(form, "SpeedButtonAdd");
        click(form, "BitBtnCommit");
    }

    // Reads the file from disk at each call. The key "records" gives the live customers, "deleted"
    // those marked as deleted but still in the file.
    QJsonArray customers(const char *key = "records")
    {
        const QJsonObject r = testsupport::readDbf(folders.dataFolder() + QStringLiteral("GWM.DBF"), true);
        EXPECT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
        return r[key].toArray();
    }

    TestFolders folders;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(CustomerImport, WorkbookRowsGetNextCodesFormatsPhoneKeysAndSearchTexts)
{
    const QString book = folders.programFolder() + QStringLiteral("list.xlsx");
    // The script's first row holds the mobile number as a number shown under 000-0000-0000 and the
    // day as a date cell; the second row has blanks and the day as the text 2023-7-5.
    const QJsonObject w = testsupport::runPythonJson(kWriteXlsx, {book});
    ASSERT_TRUE(w["ok"].toBool()) << w["error"].toString().toStdString();
    TFormMain main(1);
    runImport(main, [&](TFormXLStoDBF &form) {
        // The area-code option, typed into its field as a user does.
        form.findChild<QCheckBox *>(QStringLiteral("CheckBoxAddDDD"))->setChecked(true);
        QWidget *ddd = form.findChild<QWidget *>(QStringLiteral("xEditDDD"));
        ddd->setFocus();
        // Selects what the field holds, so that the typed 031 replaces it instead of being added
        // to it.
        QTest::keyClick(ddd, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(FocusedIn(&form), QStringLiteral("031"));
        loadAndSave(form, book);
    });
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("자료로 등록된 건수는 2건 입니다. 자료 확인요망"));
    const QJsonArray rows = customers();
    // The two customers of SetUp() come first, so the imported rows are at 2 and 3.
    ASSERT_EQ(rows.size(), 4);
    const QJsonObject a = rows[2].toObject(), b = rows[3].toObject();
    EXPECT_EQ(a["GWM05"].toString(), QStringLiteral("     00013"));
    EXPECT_EQ(b["GWM05"].toString(), QStringLiteral("     00014"));
    // The office number 1234-5678 has no area code and gets 031 in front; 02-777-8888 has one and
    // is stored behind a blank. Each CID field holds the digits of its number and the matching N
    // field the last four. GWM65 joins the three digit strings, 01012345678, 03112345678 and
    // 027778888, and GWM66 joins GWM23, GWM32 and GWM22 in that order.
    const QList<std::pair<const char *, const char *>> wantA = {
        {"GWM01", "홍길동"},          {"GWM12", "010-1234-5678"},   {"GWM27", "031-1234-5678"},
        {"GWM28", " 02-777-8888"},     {"GWM22", "서울시 중구"},      {"GWM23", "명동 1가"},
        {"GWM24", "길동상회"},        {"GWM18", "hong@example.com"}, {"GWM32", "단골"},
        {"GWM07", "2023.07.05"},       {"GWM08", "800101-1234567"},
        {"CID12", "01012345678"},      {"CID12N", "5678"},           {"CID27", "03112345678"},
        {"CID27N", "5678"},            {"CID28", "027778888"},       {"CID28N", "8888"},
        {"GWM65", "0101234567803112345678027778888"}, {"GWM66", "명동 1가단골서울시 중구"},
    };
    for (const auto &[field, value] : wantA)
        EXPECT_EQ(a[field].toString(), QString::fromUtf8(value)) << field;
    EXPECT_EQ(b["GWM01"].toString(), QStringLiteral("김영순"));
    EXPECT_EQ(b["GWM07"].toString(), QStringLiteral("2023.07.05"));
    // A blank phone cell stays blank and gets no key, even with the area-code option on.
    EXPECT_EQ(b["GWM12"].toString(), QString());
    EXPECT_EQ(b["CID12"].toString(), QString());
    // This number already begins with 031, so the option must not add the code a second time.
    EXPECT_EQ(b["CID27"].toString(), QStringLiteral("0315556666"));
    EXPECT_EQ(b["CID27N"].toString(), QStringLiteral("6666"));
}

TEST_F(CustomerImport, CsvInCp949WithAHeadingRowImportsEveryRow)
{
    // The first syllable of the name exists in cp949 but not in plain EUC-KR, and the comma inside
    // the quotes has to stay part of the name.
    const QString csv = writeCsv(cp949::encode(QStringLiteral(
        "성명,핸드폰,전화번호\r\n\"똠, 방각\",010 9999 0000,\"02-123-4567\"\r\n")));
    TFormMain main(1);
    runImport(main, [&](TFormXLStoDBF &form) { loadAndSave(form, csv); });
    const QJsonArray rows = customers();
    ASSERT_EQ(rows.size(), 4);
    // The heading row is not skipped: it becomes a customer with the next code, 13, and the person
    // follows at row 3.
    EXPECT_EQ(rows[2].toObject()["GWM01"].toString(), QStringLiteral("성명"));
    EXPECT_EQ(rows[2].toObject()["GWM05"].toString(), QStringLiteral("     00013"));
    const QJsonObject r = rows[3].toObject();
    EXPECT_EQ(r["GWM01"].toString(), QStringLiteral("똠, 방각"));
    EXPECT_EQ(r["GWM12"].toString(), QStringLiteral("010-9999-0000"));
    EXPECT_EQ(r["CID27N"].toString(), QStringLiteral("4567"));
    // The mobile digits 01099990000 followed by the office digits 021234567.
    EXPECT_EQ(r["GWM65"].toString(), QStringLiteral("01099990000021234567"));
}

TEST_F(CustomerImport, EmptyingAnsweredNoImportsNothingAndTheFormStaysOpen)
{
    const QString csv = writeCsv("a,010-1111-2222\n");
    TFormMain main(1);
    bool open = false;
    runImport(main, [&](TFormXLStoDBF &form) {
        form.findChild<QCheckBox *>(QStringLiteral("CheckBoxZap"))->setChecked(true);
        prompts.answerNo();
        loadAndSave(form, csv);
        // Read inside the handler, because runImport() closes the form as soon as these steps
        // return.
        open = form.isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(prompts.questions(), QStringList{QStringLiteral("현재 모든 자료를 삭제후, 작업하시겠습니까?")});
    EXPECT_EQ(customers().size(), 2);
}

TEST_F(CustomerImport, EmptyingWhileARecordIsHeldChangesNothing)
{
    const QString csv = writeCsv("a,010-1111-2222\n");
    // Shortens the wait for a lock to 300 ms, so the blocked emptying gives up quickly. The
    // setting is not tied to one table, so it is put back to 60000 below for the tests that
    // follow.
    gwdb::EngineSettings::setLockTimeoutMs(300);
    // Another workstation edits a customer.
    gwdb::Table other;
    other.open(folders.dataFolder() + QStringLiteral("GWM.DBF"));
    // A second table object in the same process plays the other workstation; it holds only the
    // second of the two customers.
    other.lockRecord(2);
    TFormMain main(1);
    runImport(main, [&](TFormXLStoDBF &form) {
        form.findChild<QCheckBox *>(QStringLiteral("CheckBoxZap"))->setChecked(true);
        prompts.answerYes();
        loadAndSave(form, csv);
    });
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    other.unlock();
    other.close();
    EXPECT_EQ(customers().size(), 2);
    // The first customer was not locked, so an emptying that worked record by record would have
    // left it here; nothing may be deleted unless everything can be.
    EXPECT_TRUE(customers("deleted").isEmpty());
    EXPECT_FALSE(prompts.messages().last().contains(QStringLiteral("등록된 건수")));
}

TEST_F(CustomerImport, EmptyingReplacesTheCustomers)
{
    const QString csv = writeCsv("a,010-1111-2222\n");
    TFormMain main(1);
    runImport(main, [&](TFormXLStoDBF &form) {
        form.findChild<QCheckBox *>(QStringLiteral("CheckBoxZap"))->setChecked(true);
        prompts.answerYes();
        loadAndSave(form, csv);
    });
    const QJsonArray rows = customers();
    ASSERT_EQ(rows.size(), 1);
    // Numbering starts again at 1, since the old codes 7 and 12 no longer count once their records
    // are deleted.
    EXPECT_EQ(rows[0].toObject()["GWM05"].toString(), QStringLiteral("         1"));
    // The old customers are only marked as deleted; their records are still in the file.
    EXPECT_EQ(customers("deleted").size(), 2);
}

TEST_F(CustomerImport, ADamagedWorkbookWritesNothing)
{
    const QString bad = folders.programFolder() + QStringLiteral("bad.xlsx");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first four bytes are the signature of a ZIP entry, the container of an xlsx file, and
    // only zeros follow. The file looks right at its start but holds no workbook.
    f.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, '\0'));
    f.close();
    TFormMain main(1);
    bool canSave = true;
    runImport(main, [&](TFormXLStoDBF &form) {
        // loadAndSave() is not used, because the commit button has to be disabled after the failed
        // load, and that is what gets checked.
        prompts.answerFile(bad);
        click(form, "SpeedButtonAdd");
        canSave = form.findChild<QPushButton *>(QStringLiteral("BitBtnCommit"))->isEnabled();
    });
    EXPECT_FALSE(canSave);
    EXPECT_TRUE(prompts.messages().last().contains(QStringLiteral("bad.xlsx 파일은")));
    EXPECT_EQ(customers().size(), 2);
}

TEST_F(CustomerImport, WithoutSysTheItemIsRefused)
{
    setRights(false);
    TFormMain main(1);
    main.findChild<QAction *>(QStringLiteral("MenuImport"))->trigger();
    EXPECT_EQ(prompts.messages(), QStringList{RightRefusalMessage(QStringLiteral("SYS"))});
    // The single entry is the refusal itself, so no import form was shown.
    EXPECT_TRUE(prompts.shown().size() == 1);
}

TEST_F(CustomerImport, WorkbooksOfTwoSpreadsheetProgramsArriveWhole)
{
    // The fixtures of LibreOffice and Gnumeric, each imported afresh: the
    // heading row and three customers (rich Korean text, phones as text and
    // as numbers under "000-0000-0000", a date cell and a date as text).
    const QString folder = QStringLiteral(GW_TEST_SOURCE_DIR "/../foundation/sheets/");
    // SetUp() runs once for all four files, so each pass has to empty the table: the first removes
    // the two prepared customers, the later ones the rows of the file before. That is why every
    // file starts at code 1.
    for (const char *name : {"libreoffice.xls", "libreoffice.xlsx", "gnumeric.xls", "gnumeric.xlsx"}) {
        SCOPED_TRACE(name);
        TFormMain main(1);
        runImport(main, [&](TFormXLStoDBF &form) {
            form.findChild<QCheckBox *>(QStringLiteral("CheckBoxZap"))->setChecked(true);
            prompts.answerYes();
            loadAndSave(form, folder + QString::fromLatin1(name));
        });
        // Three customers and the heading row, which is counted as a record too.
        EXPECT_EQ(prompts.messages().last(), QStringLiteral("자료로 등록된 건수는 4건 입니다. 자료 확인요망"));
        const QJsonArray rows = customers();
        ASSERT_EQ(rows.size(), 4);
        const struct {
            const char *name, *mobile, *office, *address, *detail, *shop, *day, *resident;
        } want[] = {
            {"홍길동", "010-1234-5678", " 02-555-0001", "서울시 중구 명동2가 33-1", "101동 1001호", "㈜한빛상사 2호점",
             "2023.07.05", "800101-1234567"},
            {"똠방각하", "010-1234-5678", "010-9876-5432", "부산시 해운대구\n우동 1411", "", "뷁스토어 B2", "2023.07.15",
             "800101-1234567"},
            {"갂나라 Lee", "", "031-222-3333", "경기도 가평군 청평면 대성리 123-45 행복", "1001호", "ABC상회", "1999.12.31", ""},
        };
        // Row 0 is the heading with code 1, so customer i stands at row i + 1 with code i + 2; the
        // first customer has code 2.
        for (int i = 0; i < 3; ++i) {
            const QJsonObject r = rows[i + 1].toObject();
            EXPECT_EQ(r["GWM05"].toString(), QString::number(i + 2).rightJustified(10));
            EXPECT_EQ(r["GWM01"].toString(), QString::fromUtf8(want[i].name));
            EXPECT_EQ(r["GWM12"].toString(), QString::fromUtf8(want[i].mobile));
            EXPECT_EQ(r["GWM27"].toString(), QString::fromUtf8(want[i].office));
            EXPECT_EQ(r["GWM22"].toString(), QString::fromUtf8(want[i].address));
            EXPECT_EQ(r["GWM23"].toString(), QString::fromUtf8(want[i].detail));
            EXPECT_EQ(r["GWM24"].toString(), QString::fromUtf8(want[i].shop));
            EXPECT_EQ(r["GWM07"].toString(), QString::fromUtf8(want[i].day));
            EXPECT_EQ(r["GWM08"].toString(), QString::fromUtf8(want[i].resident));
        }
        // The remark is compared for the first customer only; its symbols beside the Korean text
        // have to survive the conversion to the table.
        EXPECT_EQ(rows[1].toObject()["GWM32"].toString(), QStringLiteral("Ω 단골 ※ 확인"));
    }
}
