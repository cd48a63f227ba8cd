// "XLS 파일 저장" driven through its keys: the customer list's 37 columns
// with the installation's captions in the list's filter and order, cell
// types both ways, squeezed memos, the ITEM memory and locked columns, the
// 65,000 limit, the overwrite question and a failed write that keeps the old
// file; every workbook read back by openpyxl.
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "foundation/form_dbf_to_xls.h"
#include "tests/support/screen_fit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"
#include "tests/support/xlsxread.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace gw;

namespace {

// Sends the key to whatever has the focus, as a keyboard would, so a window must be active and one
// of its widgets focused before the call.
void press(int key)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
}

// A workbook that cannot be read is recorded as a failure but does not stop the test; the rows
// then come back empty. That is why several tests ASSERT the row count before they index into the
// result.
QJsonArray sheetRows(const QString &path)
{
    const QJsonObject book = testsupport::readXlsx(path);
    EXPECT_TRUE(book["ok"].toBool()) << book["error"].toString().toStdString();
    return book["rows"].toArray();
}

// Both indexes count from 0 and row 0 holds the captions, so record n of an unfiltered export is
// row n. In the returned object "v" is the value and "t" the cell type, "s" for text and "n" for a
// number.
QJsonObject cell(const QJsonArray &rows, int row, int column)
{
    return rows[row].toArray()[column].toObject();
}

// Gives each test its own folders, tables and prompt script. A test fills a table, sets up a form
// and hands it to run(), then judges the workbook on disk and not the form's state alone.
class DbfToXls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.isValid());
        folders.useDataFolder();
    }

    // A plain table: CODE C8, NAME C20, AMOUNT N10, RATE N5.1, PAID L, NOTE M.
    void makeSmallTable(int rows)
    {
        const QString path = folders.dataFolder() + QStringLiteral("SMALL.DBF");
        gwdb::Table::create(path, {{"CODE", 'C', 8},
                                   {"NAME", 'C', 20},
                                   {"AMOUNT", 'N', 10},
                                   {"RATE", 'N', 5, 1},
                                   {"PAID", 'L', 1},
                                   {"NOTE", 'M', 10}});
        // Folder and name must be set before open(), which finds the file through them.
        small.setFolder(folders.dataFolder());
        small.setTableName(QStringLiteral("SMALL.DBF"));
        small.open();
        gwdb::Table &t = small.table();
        for (int i = 0; i < rows; ++i) {
            t.appendBlank();
            // Six digits in a field of eight, so leading zeros must survive the export. Record 2,
            // for example, gets code 000002, amount 2000, rate 1.5 and PAID false; NOTE stays
            // empty unless a test fills it.
            t.setText(0, QByteArray::number(i + 1).rightJustified(6, '0'));
            t.setText(1, cp949::encode(QStringLiteral("고객%1").arg(i + 1)));
            t.setInteger(2, 1000 * (i + 1));
            t.setNumber(3, 1.5);
            t.setLogical(4, i % 2 == 0);
            // Releasing the record also posts the pending edit; no separate post() is needed.
            t.unlock();
        }
        small.cursor().first();
    }

    // LONG.DBF: CODE C8, NOTE M; `rows` records, every fifth with a memo
    // (blanks to squeeze), every seventh and the run 3001..3300 deleted.
    void makeLongTable(int rows)
    {
        gwdb::Table::create(folders.dataFolder() + QStringLiteral("LONG.DBF"), {{"CODE", 'C', 8}, {"NOTE", 'M', 10}});
        longTable.setFolder(folders.dataFolder());
        longTable.setTableName(QStringLiteral("LONG.DBF"));
        longTable.open();
        gwdb::Table &t = longTable.table();
        // Appends all records inside one batch, since the tests ask for tens of thousands.
        t.runBatch([&] {
            for (int i = 1; i <= rows; ++i)
                t.appendRecord([&] {
                    t.setText(0, QByteArray::number(i).rightJustified(8, '0'));
                    // Blanks at both ends and in the middle: record 10 is stored as "  메모  10   끝
                    // " and must arrive as "메모 10 끝".
                    if (i % 5 == 0)
                        t.setMemo(1, cp949::encode(QStringLiteral("  메모  %1   끝 ").arg(i)));
                });
        });
        // Deletion is a second pass over finished records, each locked by its number, so record
        // numbers stay equal to the codes and leave gaps only in what the walk sees.
        for (int i = 1; i <= rows; ++i)
            if (isDeletedInLongTable(i)) {
                t.lockRecord(quint32(i));
                t.markDeleted();
                t.unlock();
            }
    }
    // Shared by the builder and by the test that works out the expected rows, so both agree on the
    // gaps. The two conditions overlap, as at 3003, which is also a multiple of 7.
    static bool isDeletedInLongTable(int i) { return i % 7 == 0 || (i > 3000 && i <= 3300); }

    // Shows the dialog as the caller does and answers its save dialog.
    void run(DbfToXlsForm &form, const QString &file, std::function<void()> choose = {})
    {
        // The answer has to be waiting before F12 opens the save dialog. An empty name queues
        // nothing and is meant for runs that must stop before that dialog.
        if (!file.isEmpty())
            prompts.answerFile(file);
        form.show();
        // Without an active window there is no focus widget for press() to send its keys to.
        QApplication::setActiveWindow(&form);
        // Runs with the form visible and focused but before the export starts, so a test can tick,
        // untick or inspect controls here.
        if (choose)
            choose();
        press(Qt::Key_F12);
        // The key press returns after the export has ended, and the form closes itself whether the
        // file was written or refused.
        EXPECT_FALSE(form.isVisible());
    }

    QString file(const QString &name) const { return folders.programFolder() + name; }

    // Declared first and therefore destroyed last, so the folders outlive the tables opened in
    // them.
    test::TestFolders folders;
    test::ScriptedPrompts prompts;
    DataTable small;
    DataTable longTable;
};

} // namespace

TEST_F(DbfToXls, CustomerListWithInstallationCaptionsInTheListsFilterAndOrder)
{
    {
        // The creator lives in its own block so that it is gone before the table is opened again
        // the regular way.
        DataTable creator;
        ASSERT_TRUE(CreateCustomerStructure(creator, folders.dataFolder() + QStringLiteral("GWM.DBF")));
    }
    DataTable gwm;
    OpenCustomerTable(gwm);
    const struct {
        const char *code, *name, *kind;
        QString note;
    } customers[] = {{"     00012", "홍길동", "우수", QStringLiteral("  단골   손님,  월말   결제 ")},
                     {"     00013", "강감찬", "일반", QString()},
                     {"     00014", "김유신", "우수", QStringLiteral("한 줄")},
                     {"     00015", "을지문덕", "우수", QString()}};
    gwdb::Table &t = gwm.table();
    for (const auto &c : customers) {
        t.appendBlank();
        t.setText(t.fieldIndex(u"GWM05"), c.code);
        t.setText(t.fieldIndex(u"GWM01"), cp949::encode(QString::fromUtf8(c.name)));
        t.setText(t.fieldIndex(u"GWM04"), cp949::encode(QString::fromUtf8(c.kind)));
        t.setText(t.fieldIndex(u"GWM12"), "010-1234-5678");
        // Customers without a note keep an empty memo field, so the export meets both kinds.
        if (!c.note.isEmpty())
            t.setMemo(t.fieldIndex(u"GWM88"), cp949::encode(c.note));
        t.unlock();
    }
    // Must come before the column list below, which reads the caption for 04 while it is being
    // built. The session is shared by the whole process, hence the reset after the run.
    session().setCustomerFieldCaption(QStringLiteral("04"), QStringLiteral("회원등급"));
    gwm.cursor().setOrder("GWM01");
    gwm.cursor().setFilter(gwdb::Condition::compare("GWM04", gwdb::CompareOp::Equal, cp949::encode(QStringLiteral("우수"))));
    gwm.cursor().first();
    // In name order the filter leaves 김유신, 을지문덕 and 홍길동, so the cursor now stands on 을지문덕.
    // Starting away from the first row makes the later check of the record number meaningful.
    gwm.cursor().next(); // the list stands on its second row

    // The 37 columns the customer lists hand over.
    const QList<QPair<const char *, QString>> columns = {
        {"GWM05", QStringLiteral("관리번호")}, {"GWM01", QStringLiteral("고객성명")},
        {"GWM02", session().customerFieldCaption("02")}, {"GWM03", QStringLiteral("성    별")},
        {"GWM04", session().customerFieldCaption("04")}, {"GWM06", session().customerFieldCaption("06")},
        {"GWM07", session().customerFieldCaption("07")}, {"GWM14", session().customerFieldCaption("14")},
        {"GWM08", QStringLiteral("주민등록번호")}, {"GWM09", session().customerFieldCaption("09")},
        {"GWM12", QStringLiteral("휴 대 폰")}, {"GWM18", QStringLiteral("E - Mail")},
        {"GWM19", session().customerFieldCaption("19")}, {"GWM20", session().customerFieldCaption("20")},
        {"GWM21", QStringLiteral("직장우편번호")}, {"GWM22", QStringLiteral("직장주소(시/구/동)")},
        {"GWM23", QStringLiteral("상세주소(번지/호)")}, {"GWM24", session().customerFieldCaption("24")},
        {"GWM25", session().customerFieldCaption("25")}, {"GWM26", QStringLiteral("직    책")},
        {"GWM27", QStringLiteral("직장전화(1)")}, {"GWM27B", QStringLiteral("직장전화(2)")},
        {"GWM28", QStringLiteral("직장팩스")}, {"GWM31", QStringLiteral("자택우편번호")},
        {"GWM32", QStringLiteral("자택주소(시/구/동)")}, {"GWM33", QStringLiteral("자택주소(번지/호)")},
        {"GWM34", QStringLiteral("자택전화(1)")}, {"GWM34B", QStringLiteral("자택전화(2)")},
        {"GWM35", QStringLiteral("자택팩스")}, {"GWM50", QStringLiteral("기념일 1")},
        {"GWM51", QStringLiteral("기념일 2")}, {"GWM52", QStringLiteral("기념일 3")},
        {"GWM10", session().customerFieldCaption("10")}, {"GWM15", session().customerFieldCaption("15")},
        {"GWM41", session().customerFieldCaption("41")}, {"GWM43", session().customerFieldCaption("43")},
        {"GWM88", QStringLiteral("참고사항")}};
    // The caption loop further down runs to a fixed 37, so a list of another length has to stop
    // the test here.
    ASSERT_EQ(columns.size(), 37);
    TFormDBFtoXLS form;
    form.Table = &gwm;
    form.IniName = QStringLiteral("FormGWMainALL");
    for (const auto &c : columns) {
        form.FieldNames << QLatin1String(c.first);
        form.Captions << c.second;
    }
    // The export walks the caller's own table; the position is noted so that its return can be
    // checked afterwards.
    const quint32 before = gwm.cursor().recno();
    run(form, file(QStringLiteral("고객.xlsx")));
    session().resetCustomerFieldCaptions();
    // A run empties both lists, so a caller must fill them again before it shows the form another
    // time.
    EXPECT_TRUE(form.FieldNames.isEmpty());
    EXPECT_TRUE(form.Captions.isEmpty());
    EXPECT_EQ(gwm.cursor().recno(), before);

    const QJsonArray rows = sheetRows(file(QStringLiteral("고객.xlsx")));
    // One caption row and the three customers that pass the filter; 강감찬 is left out.
    ASSERT_EQ(rows.size(), 4);
    for (int c = 0; c < 37; ++c)
        EXPECT_EQ(cell(rows, 0, c)["v"].toString(), columns[c].second) << c;
    EXPECT_EQ(cell(rows, 0, 4)["v"].toString(), QStringLiteral("회원등급"));
    // Name order, only "우수".
    EXPECT_EQ(cell(rows, 1, 1)["v"].toString(), QStringLiteral("김유신"));
    EXPECT_EQ(cell(rows, 2, 1)["v"].toString(), QStringLiteral("을지문덕"));
    EXPECT_EQ(cell(rows, 3, 1)["v"].toString(), QStringLiteral("홍길동"));
    // Codes stay text with their blanks and zeros; the memo is squeezed.
    EXPECT_EQ(cell(rows, 3, 0)["v"].toString(), QStringLiteral("     00012"));
    EXPECT_EQ(cell(rows, 3, 0)["t"].toString(), QStringLiteral("s"));
    // Column 36 is GWM88, the last of the 37. Blanks at the ends go and inner runs shrink to one.
    EXPECT_EQ(cell(rows, 3, 36)["v"].toString(), QStringLiteral("단골 손님, 월말 결제"));
    EXPECT_EQ(cell(rows, 1, 36)["v"].toString(), QStringLiteral("한 줄"));
}

TEST_F(DbfToXls, NumbersAreNumberCellsUnlessEveryCellIsText)
{
    makeSmallTable(2);
    const QStringList fields = {"CODE", "NAME", "AMOUNT", "RATE", "PAID"};
    // The same table is exported twice, and the check box for the cell type is the one difference
    // between the runs.
    for (bool allText : {false, true}) {
        TFormDBFtoXLS form;
        form.Table = &small;
        form.IniName = QStringLiteral("SMALL");
        form.FieldNames = fields;
        form.Captions = fields;
        const QString name = allText ? QStringLiteral("text.xlsx") : QStringLiteral("typed.xlsx");
        run(form, file(name), [&] {
            if (allText) {
                // Focus is moved by code, then the box is toggled by the space bar as a user would
                // do it.
                form.findChild<QCheckBox *>(QStringLiteral("CheckBoxCellType"))->setFocus();
                press(Qt::Key_Space);
            }
        });
        const QJsonArray rows = sheetRows(file(name));
        ASSERT_EQ(rows.size(), 3) << name.toStdString();
        EXPECT_EQ(cell(rows, 1, 0)["v"].toString(), QStringLiteral("000001"));
        EXPECT_EQ(cell(rows, 1, 0)["t"].toString(), QStringLiteral("s"));
        EXPECT_EQ(cell(rows, 2, 1)["v"].toString(), QStringLiteral("고객2"));
        // A logical field arrives as the text "True" in both modes; the numeric columns are what
        // the check box changes.
        EXPECT_EQ(cell(rows, 1, 4)["v"].toString(), QStringLiteral("True"));
        if (allText) {
            EXPECT_EQ(cell(rows, 2, 2)["t"].toString(), QStringLiteral("s"));
            // As text the amount comes without the padding of its ten-character field, and the
            // rate keeps its one decimal.
            EXPECT_EQ(cell(rows, 2, 2)["v"].toString(), QStringLiteral("2000"));
            EXPECT_EQ(cell(rows, 2, 3)["v"].toString(), QStringLiteral("1.5"));
        } else {
            EXPECT_EQ(cell(rows, 2, 2)["t"].toString(), QStringLiteral("n"));
            EXPECT_EQ(cell(rows, 2, 2)["v"].toDouble(), 2000);
            EXPECT_EQ(cell(rows, 2, 3)["v"].toDouble(), 1.5);
        }
    }
}

TEST_F(DbfToXls, MemoLinesArriveWithLfAndBoundControlsRestAfterTheWalk)
{
    // Enough records for the walk to let window events through.
    makeSmallTable(600);
    // Field 5 is NOTE. The text mixes CR LF with a lone CR, and each has to end up as a single LF
    // in the cell.
    small.table().lockRecord(1);
    small.table().setMemo(5, cp949::encode(QStringLiteral("첫 줄\r\n둘째 줄\r셋째")));
    small.table().unlock();
    small.cursor().first();
    QWidget bound;
    bound.setObjectName(QStringLiteral("ListGrid"));
    bool disabledDuringWalk = false;
    TFormDBFtoXLS form;
    form.Table = &small;
    form.IniName = QStringLiteral("SMALL");
    form.FieldNames = QStringList{"CODE", "NOTE"};
    form.Captions = QStringList{"CODE", "NOTE"};
    form.BoundControls = {&bound};
    run(form, file(QStringLiteral("memo.xlsx")), [&] {
        // Armed just before F12, the timer fires when events are next processed. It looks once, so
        // the flag turns true only if the bound widget is already disabled at that moment.
        QTimer::singleShot(0, [&] { disabledDuringWalk = !bound.isEnabled(); });
    });
    EXPECT_TRUE(disabledDuringWalk);
    // Disabling is temporary: the form enables the caller's control again once the export is over.
    EXPECT_TRUE(bound.isEnabled());
    const QJsonArray rows = sheetRows(file(QStringLiteral("memo.xlsx")));
    // 600 records and the caption row.
    ASSERT_EQ(rows.size(), 601);
    EXPECT_EQ(cell(rows, 1, 1)["v"].toString(), QStringLiteral("첫 줄\n둘째 줄\n셋째"));
}

TEST_F(DbfToXls, RemembersTickedColumnsAndLockedColumnsKeepTheChoice)
{
    makeSmallTable(1);
    const QStringList fields = {"CODE", "NAME", "AMOUNT"};
    {
        TFormDBFtoXLS form;
        form.Table = &small;
        form.IniName = QStringLiteral("NEWLIST");
        form.FieldNames = fields;
        form.Captions = {QStringLiteral("번호"), QStringLiteral("이름"), QStringLiteral("금액")};
        run(form, file(QStringLiteral("a.xlsx")), [&] {
            auto *list = form.findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
            ASSERT_EQ(list, QApplication::focusWidget());
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(list->item(i)->checkState(), Qt::Checked); // a new IniName ticks all
            // Moves from the first entry to the second and unticks it, leaving CODE and AMOUNT
            // chosen.
            press(Qt::Key_Down);
            press(Qt::Key_Space);
        });
    }
    // The file is named after IniName, and the keys number the columns from 0 in the order the
    // caller gave them. The choice thus belongs to a position, not to a field name.
    const IniFile ini(folders.programLog() + QStringLiteral("NEWLIST.INI"));
    EXPECT_EQ(ini.readString(QStringLiteral("FormDBFtoXLS"), QStringLiteral("ITEM00")), QStringLiteral("Y"));
    EXPECT_EQ(ini.readString(QStringLiteral("FormDBFtoXLS"), QStringLiteral("ITEM01")), QStringLiteral("N"));
    EXPECT_EQ(ini.readString(QStringLiteral("FormDBFtoXLS"), QStringLiteral("ITEM02")), QStringLiteral("Y"));
    QJsonArray rows = sheetRows(file(QStringLiteral("a.xlsx")));
    ASSERT_EQ(rows[0].toArray().size(), 2);
    // With NAME unticked, AMOUNT closes up to column 1; no empty column is left in its place.
    EXPECT_EQ(cell(rows, 0, 1)["v"].toString(), QStringLiteral("금액"));

    // A second form under the same IniName but with other captions: the ticks come from the INI
    // file, while the headings come from this caller.
    TFormDBFtoXLS locked;
    locked.Table = &small;
    locked.IniName = QStringLiteral("NEWLIST");
    locked.FieldNames = fields;
    locked.Captions = fields;
    locked.LockColumns = true;
    run(locked, file(QStringLiteral("b.xlsx")), [&] {
        // Locking disables the list and both select-all buttons, yet the remembered choice still
        // applies, as the two columns checked below show.
        EXPECT_FALSE(locked.findChild<QListWidget *>(QStringLiteral("CheckListBox1"))->isEnabled());
        EXPECT_FALSE(locked.findChild<QWidget *>(QStringLiteral("SpeedButtonAllSel"))->isEnabled());
        EXPECT_FALSE(locked.findChild<QWidget *>(QStringLiteral("SpeedButtonAllUnSel"))->isEnabled());
    });
    rows = sheetRows(file(QStringLiteral("b.xlsx")));
    ASSERT_EQ(rows[0].toArray().size(), 2);
    EXPECT_EQ(cell(rows, 0, 0)["v"].toString(), QStringLiteral("CODE"));
    EXPECT_EQ(cell(rows, 0, 1)["v"].toString(), QStringLiteral("AMOUNT"));
    // The folder of the chosen file is the next start folder.
    EXPECT_EQ(IniFile(folders.programLog() + QStringLiteral("QNSTRING.INI"))
                  .readString(QStringLiteral("DIR"), QStringLiteral("PUTDIR")),
              QFileInfo(file(QStringLiteral("b.xlsx"))).absolutePath());
}

TEST_F(DbfToXls, NoColumnTickedSavesNothing)
{
    makeSmallTable(1);
    TFormDBFtoXLS form;
    form.Table = &small;
    form.IniName = QStringLiteral("NONE");
    form.FieldNames = {"CODE"};
    form.Captions = {"CODE"};
    // The empty name queues no file answer, because the refusal has to come before a save dialog
    // is opened.
    run(form, QString(), [&] {
        form.findChild<QPushButton *>(QStringLiteral("SpeedButtonAllUnSel"))->click();
    });
    EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("선택한 항목이 없습니다. 확인 요망")}));
    // Checks the kind of each prompt shown, so a save dialog opened before or after the message
    // would be caught.
    for (const auto &s : prompts.shown())
        EXPECT_NE(s.kind, test::ScriptedPrompts::Shown::SaveFile);
}

TEST_F(DbfToXls, WritesExactly65000RecordsAndRefuses65001)
{
    // Exactly the limit, taken from the form's own constant; the counts and texts below spell the
    // number out, so a change of the constant has to be followed there.
    makeSmallTable(DbfToXlsForm::kMaxRecords);
    {
        TFormDBFtoXLS form;
        form.Table = &small;
        form.IniName = QStringLiteral("BIG");
        form.FieldNames = {"CODE", "AMOUNT"};
        form.Captions = form.FieldNames;
        run(form, file(QStringLiteral("big.xlsx")));
        EXPECT_TRUE(prompts.messages().isEmpty());
        const QJsonArray rows = sheetRows(file(QStringLiteral("big.xlsx")));
        // 65,000 records and the caption row.
        ASSERT_EQ(rows.size(), 65001);
        // The last record carries 1000 * 65000 = 65,000,000, which proves that the end of the
        // table arrived and not just the right number of rows.
        EXPECT_EQ(cell(rows, 65000, 1)["v"].toDouble(), 65000000);
    }
    gwdb::Table &t = small.table();
    // One blank record takes the count to 65,001, one past the limit.
    t.appendBlank();
    t.unlock();
    // Drops what the first export showed, so the counts below belong to the refused run alone.
    prompts.clear();
    TFormDBFtoXLS form;
    form.Table = &small;
    form.IniName = QStringLiteral("BIG");
    form.FieldNames = {"CODE"};
    form.Captions = form.FieldNames;
    run(form, QString());
    EXPECT_EQ(prompts.messages(),
              QStringList({QStringLiteral("처리 자료 갯수: 65001\r\r엑셀 저장 한도(65535)를 초과하였습니다.\r"
                                          "저장할 자료 범위 변경후, 처리요망")}));
    EXPECT_EQ(prompts.shown().size(), 1); // no save dialog
}

TEST_F(DbfToXls, OverwriteQuestionAndAFailedWriteKeepTheOldFile)
{
    makeSmallTable(3);
    // The user asks for .xls but the workbook is written as .xlsx, so the question and the later
    // checks use the second name.
    const QString target = file(QStringLiteral("keep.xls"));
    const QString written = file(QStringLiteral("keep.xlsx"));
    // Builds a new form for each export, as a run uses up the field lists. The callback queues the
    // answer to the overwrite question before the form is shown.
    auto exportOnce = [&](std::function<void()> before) {
        TFormDBFtoXLS form;
        form.Table = &small;
        form.IniName = QStringLiteral("KEEP");
        form.FieldNames = {"NAME"};
        form.Captions = {"NAME"};
        if (before)
            before();
        run(form, target);
    };
    exportOnce({});
    ASSERT_EQ(sheetRows(written).size(), 4);
    // Keeps the bytes of the first workbook, so that a failed write can be compared exactly and
    // not just by its cells.
    const QByteArray first = [&] {
        QFile f(written);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // "No" to the question leaves the file alone.
    prompts.clear();
    // Changes record 1 so that the old and the new workbook differ: a file that still says 고객1 was
    // not replaced.
    small.table().go(1);
    small.table().lockRecord();
    small.table().setText(1, cp949::encode(QStringLiteral("바뀐이름")));
    small.table().unlock();
    exportOnce([&] { prompts.answerNo(); });
    EXPECT_EQ(prompts.questions(), QStringList({written + QStringLiteral(" 파일이 존재합니다. 그래도 저장하시겠습니까?")}));
    EXPECT_EQ(cell(sheetRows(written), 1, 0)["v"].toString(), QStringLiteral("고객1"));

    // "Yes" while files cannot grow past 2 KB: the write fails, the old
    // workbook stays whole and no temporary file is left.
    prompts.clear();
    // By default a write past the size limit raises this signal and ends the process. Ignored, it
    // lets the write fail with an error that the export can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small2k = old;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be put back
    // without special rights.
    small2k.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small2k);
    exportOnce([&] { prompts.answerYes(); });
    // The limit holds for the whole process, so it is lifted right after the export, before
    // anything else has to write.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(prompts.messages(),
              QStringList({QStringLiteral("자료를 저장할수 없거나 엑셀(Excel)이 설치되어 있지 않습니다. 확인 요망")}));
    QFile again(written);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first);
    // Hidden files are listed too, so a leftover temporary file with "keep" in its name would show
    // up here.
    EXPECT_EQ(QDir(folders.programFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("keep")),
              QStringList({QStringLiteral("keep.xlsx")}));

    // "Yes" with room: replaced.
    prompts.clear();
    exportOnce([&] { prompts.answerYes(); });
    EXPECT_EQ(cell(sheetRows(written), 1, 0)["v"].toString(), QStringLiteral("바뀐이름"));
}

TEST_F(DbfToXls, QueryResultExportsEveryValueAsTheQueryGivesIt)
{
    makeSmallTable(3);
    small.close();
    SqlQuery query(folders.dataFolder());
    // The bound 2000 leaves records 2 and 3, and the descending order puts record 3 first. The
    // returned number is the count of rows found.
    ASSERT_EQ(RunQuery(query, QStringLiteral("SELECT CODE, NAME, AMOUNT FROM SMALL WHERE AMOUNT >= ? ORDER BY AMOUNT DESC"),
                       {2000}),
              2);
    // This form takes a query in place of a table; the field names refer to the columns of the
    // SELECT.
    TFormDBFtoXLS2 form;
    form.Query = &query;
    form.IniName = QStringLiteral("QUERY");
    form.FieldNames = {"CODE", "NAME", "AMOUNT"};
    form.Captions = {QStringLiteral("번호"), QStringLiteral("이름"), QStringLiteral("금액")};
    // A name without an extension gets .xlsx added.
    run(form, file(QStringLiteral("query")));
    const QJsonArray rows = sheetRows(file(QStringLiteral("query.xlsx")));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(cell(rows, 1, 0)["v"].toString(), QStringLiteral("000003"));
    EXPECT_EQ(cell(rows, 1, 1)["v"].toString(), QStringLiteral("고객3"));
    EXPECT_EQ(cell(rows, 1, 2)["t"].toString(), QStringLiteral("n"));
    EXPECT_EQ(cell(rows, 2, 2)["v"].toDouble(), 2000);
    // The query form remembers its columns in a section of its own, apart from the FormDBFtoXLS
    // section used by the table form.
    EXPECT_EQ(IniFile(folders.programLog() + QStringLiteral("QUERY.INI")).sections(),
              QStringList({QStringLiteral("FormDBFtoXLS2")}));
}

TEST_F(DbfToXls, FitsTheSmallestScreen)
{
    makeSmallTable(1);
    TFormDBFtoXLS form;
    form.Table = &small;
    form.IniName = QStringLiteral("FIT");
    // As many entries as the customer list has. They may all name the same field, since no export
    // is run and just the layout is judged.
    for (int i = 0; i < 37; ++i) {
        form.FieldNames << QStringLiteral("CODE");
        form.Captions << QStringLiteral("항목%1").arg(i);
    }
    EXPECT_EQ(test::ScreenFitProblems(&form), QStringList());
    form.close();
}

TEST_F(DbfToXls, EveryVisibleRecordArrivesWithItsOwnMemo)
{
    // Large enough for the walk to take several blocks of records and their
    // memos ahead, in record order (read in blocks) and under a filter (the
    // cursor's walk); the list stands on record 12,001.
    const int rows = 30000;
    makeLongTable(rows);
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "record order");
        // The comparison goes by the four leading characters: 00009999 begins with 0000 and drops
        // out, 00010000 begins with 0001 and stays.
        if (filtered) // codes from 00010000 on
            longTable.cursor().setFilter(gwdb::Condition::compare("CODE", gwdb::CompareOp::NotEqual, "0000"));
        // Record 12,001 is neither deleted nor filtered out, so the cursor can stand on it in both
        // rounds and must be back there after the export.
        longTable.cursor().go(12001);
        TFormDBFtoXLS form;
        form.Table = &longTable;
        form.IniName = QStringLiteral("LONG");
        form.FieldNames = {"NOTE", "CODE"};
        form.Captions = form.FieldNames;
        const QString name = filtered ? QStringLiteral("filtered.xlsx") : QStringLiteral("long.xlsx");
        run(form, file(name));
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_EQ(longTable.cursor().recno(), 12001u);

        const QJsonArray sheet = sheetRows(file(name));
        int expected = 0;
        // Rebuilds the expected sheet from the record numbers alone. The counter advances for
        // visible records, so after a gap of deleted ones a memo shifted to its neighbour's row is
        // noticed at once.
        for (int i = filtered ? 10000 : 1; i <= rows; ++i) {
            if (isDeletedInLongTable(i))
                continue;
            // Stops before indexing past a sheet that is too short. The counter then equals the
            // sheet's size, so the size check after the loop fails and reports it.
            if (++expected >= sheet.size())
                break;
            const QString note = i % 5 == 0 ? QStringLiteral("메모 %1 끝").arg(i) : QString();
            // The form was given NOTE before CODE, so the code is in column 1 and the memo in
            // column 0.
            ASSERT_EQ(cell(sheet, expected, 1)["v"].toString(), QString::number(i).rightJustified(8, QLatin1Char('0')))
                << "row " << expected;
            ASSERT_EQ(cell(sheet, expected, 0)["v"].toString(), note) << "record " << i;
        }
        EXPECT_EQ(sheet.size(), expected + 1);
    }
}

TEST_F(DbfToXls, ADamagedMemoFarIntoTheTableStopsTheExportWithTheEnginesMessage)
{
    makeLongTable(20000);
    gwdb::Table &t = longTable.table();
    // Record 19,000 points at a memo block far beyond the end of the file.
    t.lockRecord(19000);
    // Written as raw field bytes, since setMemo() would store a text and set a valid pointer.
    // Record 19,000 is not a deleted one, so the walk does reach it.
    t.setRaw(1, QByteArray("\x01\x00\x10\x00\x00\x00\xff\xff\x0f\x00", 10));
    t.post();
    t.unlock();
    TFormDBFtoXLS form;
    form.Table = &longTable;
    form.IniName = QStringLiteral("LONG");
    form.FieldNames = {"CODE", "NOTE"};
    form.Captions = form.FieldNames;
    run(form, file(QStringLiteral("damaged.xlsx")));
    // One message and no workbook: rows gathered before the damaged record must not be left behind
    // as a partial file.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("메모 파일이 손상되었습니다"))) << prompts.messages()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("damaged.xlsx"))));
}

TEST_F(DbfToXls, TextsLongerThanACellHoldAreCutAtTheLimit)
{
    makeSmallTable(2);
    // 3 characters, CR LF and 40,000 more make 40,005, well over the 32,767 that an Excel cell
    // holds.
    QString memo = QStringLiteral("첫 줄\r\n") + QString(40000, QChar(0xAC00));
    small.table().lockRecord(2);
    small.table().setMemo(5, cp949::encode(memo));
    small.table().unlock();
    TFormDBFtoXLS form;
    form.Table = &small;
    form.IniName = QStringLiteral("SMALL");
    form.FieldNames = {"NOTE"};
    form.Captions = form.FieldNames;
    run(form, file(QStringLiteral("cut.xlsx")));
    const QJsonArray rows = sheetRows(file(QStringLiteral("cut.xlsx")));
    ASSERT_EQ(rows.size(), 3);
    // The cut is made after CR LF has become LF: the first line then takes 4 characters, which
    // leaves 32,763 of the long run.
    EXPECT_EQ(cell(rows, 2, 0)["v"].toString(), QStringLiteral("첫 줄\n") + QString(32767 - 4, QChar(0xAC00)));
}
