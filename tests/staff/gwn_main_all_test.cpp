// The staff register, its selection dialog, quick search and sort dialog,
// driven by control names and keys over a temporary data folder; stamps and
// keys read back with python3-dbfread.
#include "staff/gwn_main_all.h"

#include "core/ini_file.h"
#include "foundation/picture_service.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "printing/form_dm.h"
#include "staff/gwn_main_all_scope.h"
#include "staff/gwn_seek.h"
#include "staff/gwn_sort.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/minimise.h"
#include "tests/support/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

// The selection key follows from the fixture's clock: 2026-03-17 08:57:30 gives 6, the last digit
// of the year, then 3, 17 and 085730. It ends in the seconds, so a test that needs a second key
// moves the clock on first.
const QString kKey = QStringLiteral("6317085730");

// Five staff whose record numbers differ from their key order: records 1 to 5 hold keys 100, 150,
// 200, 7 and 250, so key order visits records 4, 1, 2, 3, 5. goRecord and currentRecNo take record
// numbers, stamped() gives keys.
class StaffRegister : public StaffFixture {
protected:
    void SetUp() override
    {
        StaffFixture::SetUp();
        // The checker is static and outlives the test, so TearDown has to take it back.
        RecordForm::setRightChecker([](const QString &) { return true; });
        // GWM39, the DM target, differs in each row: 1, 0, 3, blank and 2. The first three share
        // the address in GWM22, so in the DM address test the target alone separates them.
        addStaff({
            {{"GWM05", "100"}, {"GWM01", "가"}, {"GWM03", "여자"}, {"GWM39", "1"}, {"GWM22", "서울시 중구"},
             {"GWM12", "010-1111-2222"}, {"GWM65", "0101111222202555"}, {"GWM66", "1번지서울시중구"}},
            {{"GWM05", "150"}, {"GWM01", "나"}, {"GWM03", "남자"}, {"GWM39", "0"}, {"GWM22", "서울시 중구"}},
            {{"GWM05", "200"}, {"GWM01", "다"}, {"GWM03", "여자"}, {"GWM39", "3"}, {"GWM22", "서울시 중구"}},
            {{"GWM05", "7"}, {"GWM01", "라"}, {"GWM39", " "}, {"GWM31", "06234"}},
            {{"GWM05", "250"}, {"GWM01", "마"}, {"GWM03", "여자"}, {"GWM39", "2"}, {"GWM32", "부산시"}},
        });
    }
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        StaffFixture::TearDown();
    }
    std::unique_ptr<TFormGWNMainALL> openList()
    {
        // The grid gets the focus because key() sends to the window's focused control; without it
        // Space or F2 could land on a button.
        auto list = std::make_unique<TFormGWNMainALL>();
        list->show();
        list->grid()->setFocus();
        return list;
    }
    // Opens the selection dialog from the register and fills it.
    void select(TFormGWNMainALL *list, const std::function<void(QDialog *)> &fill, bool ok = true)
    {
        // The answer is queued before the click, since the dialog opens and is answered while
        // click() is still running. The handler shows the dialog itself and returns the result its
        // own F12 or Escape handling left.
        prompts.answerDialog([fill, ok](QDialog *d) {
            d->show();
            fill(d);
            QTest::keyClick(FocusedIn(d), ok ? Qt::Key_F12 : Qt::Key_Escape);
            return d->result();
        });
        click(list, "SpeedButtonScope");
    }
    static void tick(QDialog *d, const char *box) { d->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true); }
    // Selecting everything first matters because the dialog brings back its last entry; without it
    // the new text would be mixed with the remembered one. The text goes in as key events, so the
    // edit's own key handling takes part.
    static void type(QDialog *d, const char *edit, const QString &text)
    {
        auto *e = d->findChild<TxEdit *>(QLatin1String(edit));
        e->setFocus();
        e->selectAll();
        typeInto(FocusedIn(d), text);
    }
};

} // namespace

TEST_F(StaffRegister, TogglesTwiceAndAsksForAllStaffWithoutAMark)
{
    auto list = openList();
    EXPECT_TRUE(ScreenFitProblems(list.get()).isEmpty()) << ScreenFitProblems(list.get()).join('\n').toStdString();
    // The key is there as soon as the register opens, before any selection was made, so marks set
    // by hand have a value to be stamped with.
    EXPECT_EQ(list->SelectionKey, kKey);
    EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM05"));
    EXPECT_EQ(label(list.get(), "StaticTextRec"), QStringLiteral("5 / 5"));

    // No mark: print, export and SMS ask; No does nothing.
    for (const char *button : {"SpeedButtonPrt", "SpeedButtonMakeXLS", "SpeedButtonSMS"}) {
        // One No is queued for each button, as each click asks one question of its own.
        prompts.answerNo();
        click(list.get(), button);
    }
    EXPECT_EQ(prompts.questions(), (QStringList{QStringLiteral("전체직원 자료를 출력하시겠습니까?"),
                                                QStringLiteral("전체직원 자료를 저장하시겠습니까?"),
                                                QStringLiteral("전체직원 자료를 처리시겠습니까?")}));
    EXPECT_TRUE(prompts.unanswered().isEmpty());

    // Both toggle keys also step down a row. Space marks key 7 and moves to key 100, Up goes back
    // to 7, Enter takes the mark off and moves to 100 again, which is record 1.
    list->goRecord(4);   // key 7 is first in key order
    key(list.get(), Qt::Key_Space);
    EXPECT_EQ(stamped(kKey), QStringList{"7"});
    key(list.get(), Qt::Key_Up);
    key(list.get(), Qt::Key_Return);
    EXPECT_TRUE(stamped(kKey).isEmpty());
    EXPECT_EQ(list->currentRecNo(), 1u);

    list->model()->setOrder(1);
    list->close();
    // The order is looked up after close() and under the register's own file, GWMAIN.INI; the
    // record form keeps its order in GWNMAIN.INI.
    EXPECT_EQ(IniFile(folders.programLog() + QStringLiteral("GWMAIN.INI")).readString("FormGWNMainALL", "SORTORDER"),
              QStringLiteral("1"));
}

TEST_F(StaffRegister, LabelsDropTheMarksOfStaffWithoutADmTarget)
{
    auto list = openList();
    // Record 3, key 200, is left out. Each pass goes to its record explicitly because Space moves
    // the cursor on.
    for (quint32 recno : {1u, 2u, 4u, 5u}) {
        list->goRecord(recno);
        key(list.get(), Qt::Key_Space);
    }
    // stamped() sorts the keys as text, so "7" comes after "250".
    EXPECT_EQ(stamped(kKey), (QStringList{"100", "150", "250", "7"}));
    // F7 prints the record the label dialog's cursor stands on, F8 from it
    // on: that is the register's current staff member.
    list->goRecord(5);
    bool shown = false;
    quint32 standsOn = 0;
    prompts.answerDialog([&](QDialog *d) {
        // The cast gives null for any other dialog, so shown also proves that the button opened
        // the label dialog.
        auto *dm = qobject_cast<printing::TFormDM *>(d);
        shown = dm != nullptr;
        if (dm)
            standsOn = dm->SourceTable->cursor().recno();
        // Rejected ends the label dialog without printing; the marks must already have been
        // dropped before it opened.
        return int(QDialog::Rejected);
    });
    click(list.get(), "SpeedButtonDM");
    EXPECT_TRUE(shown);
    EXPECT_EQ(standsOn, 5u);
    EXPECT_EQ(list->currentRecNo(), 5u);
    EXPECT_FALSE(list->scopeTable().cursor().hasFilter());
    // Key 150 has target 0 and key 7 a blank one, so both lose their marks; 100 with target 1 and
    // 250 with target 2 keep theirs.
    EXPECT_EQ(stamped(kKey), (QStringList{"100", "250"}));
}

// Yes after the selection dialog filters the grid to the selection until
// "전체보기"; the label dialog then walks the register as it shows it, not
// the whole table.
TEST_F(StaffRegister, LabelsWalkOnlyTheSelectionTheRegisterShows)
{
    auto list = openList();
    // This Yes belongs to the question that follows the selection dialog, whether to see the
    // selected staff only. It has to be queued before select(), which runs through both.
    prompts.answerYes();
    select(list.get(), [](QDialog *d) {
        tick(d, "CheckBox05");
        type(d, "xEditF05", QStringLiteral("100"));
        type(d, "xEditT05", QStringLiteral("200"));
    });
    // Both ends of the range belong to it: 100, 150 and 200 are marked, 7 lies below and 250
    // above.
    EXPECT_EQ(stamped(list->SelectionKey), (QStringList{"100", "150", "200"}));
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->currentRecNo(), 1u);

    bool filtered = false;
    // Minus one can't be a count, so a label dialog that never came up is not mistaken for an
    // empty walk.
    qint64 walked = -1;
    prompts.answerDialog([&](QDialog *d) {
        if (auto *dm = qobject_cast<printing::TFormDM *>(d)) {
            filtered = dm->SourceTable->cursor().hasFilter();
            walked = qint64(dm->SourceTable->cursor().count());
        }
        return int(QDialog::Rejected);
    });
    click(list.get(), "SpeedButtonDM");
    // "150" has no DM target and lost its mark before the dialog.
    EXPECT_TRUE(filtered);
    // Keys 100 and 200 remain. Target 3 is enough to keep a mark for labels, although the DM
    // address condition of the selection dialog passes it over.
    EXPECT_EQ(walked, 2);
    // The grid is filtered by the marks, so it loses the row of 150 together with its mark.
    EXPECT_EQ(list->model()->rowCount(), 2);

    click(list.get(), "SpeedButtonClearl");
    EXPECT_EQ(list->model()->rowCount(), 5);
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join('|').toStdString();
}

// Stands in for the picture service to see which names a key change passes on. Record 2 is
// followed by its record number, which stays the same when its key goes from 150 to 151.
TEST_F(StaffRegister, KeyChangeWritesTheRecordRenamesThePictureThenLogs)
{
    struct Recorder : PictureService {
        void openPicture(const QString &, const QString &, QWidget *) override {}
        QString renamePicture(const QString &from, const QString &to) override
        {
            renamed << from + QLatin1Char('>') + to;
            return {};
        }
        QStringList renamed;
    } recorder;
    // The service is registered by pointer to a local object, so it must be taken out again before
    // the test returns.
    RegisterPictureService(&recorder);
    auto list = openList();
    list->goRecord(2);
    prompts.answerDialog([](QDialog *d) {
        d->show();
        d->findChild<TxEdit *>(QStringLiteral("xEditANo"))->SetText(QStringLiteral("151"));
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return d->result();
    });
    key(list.get(), Qt::Key_F2);
    RegisterPictureService(nullptr);
    EXPECT_EQ(column("GWM01").value("151"), QStringLiteral("나"));
    // A picture is named by "N" and the key without its leading blanks.
    EXPECT_EQ(recorder.renamed, QStringList{QStringLiteral("N150>N151")});
    EXPECT_EQ(events(), QStringList{QStringLiteral("변경|150|151")});

    prompts.answerYes();
    list->goRecord(2);
    key(list.get(), Qt::Key_F4);
    // column() leaves out deleted records, so the missing key shows that the record is gone from
    // the live staff.
    EXPECT_FALSE(column("GWM01").contains("151"));
    EXPECT_EQ(events().last(), QStringLiteral("삭제|151|"));
}

TEST_F(StaffRegister, SelectionDialogConditions)
{
    auto list = openList();
    const int all = 5;

    // No tick marks every record.
    select(list.get(), [](QDialog *) {});
    // arg() fills both %1 marks with the same number, so the text expects 5 of 5 selected.
    EXPECT_EQ(prompts.questions().last(),
              QStringLiteral("전체 %1개중에\r%1개의 자료가 선택되었습니다.\r\r선택된 자료만 보시겠습니까?").arg(all));
    EXPECT_EQ(stamped(list->SelectionKey).size(), all);

    // A key range typed "100" to "200", with the sex.
    now = now.addSecs(1);
    // Keys 100, 150 and 200 lie in the range, and item 2 of the sex box is 여자, which drops 150.
    select(list.get(), [](QDialog *d) {
        tick(d, "CheckBox05");
        type(d, "xEditF05", QStringLiteral("100"));
        type(d, "xEditT05", QStringLiteral("200"));
        tick(d, "CheckBox03");
        d->findChild<QComboBox *>(QStringLiteral("ComboBox03"))->setCurrentIndex(2);
    });
    EXPECT_EQ(stamped(list->SelectionKey), (QStringList{"100", "200"}));

    // The blank sex selects the blank sex only.
    now = now.addSecs(1);
    // The dialog comes back with its earlier ticks, so the range has to be switched off here while
    // the tick for the sex stays on. Item 0 is the blank sex, which only key 7 has.
    select(list.get(), [](QDialog *d) {
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox05"))->setChecked(false);
        d->findChild<QComboBox *>(QStringLiteral("ComboBox03"))->setCurrentIndex(0);
    });
    EXPECT_EQ(stamped(list->SelectionKey), QStringList{"7"});

    // The DM address never selects a target "3" or "0".
    now = now.addSecs(1);
    select(list.get(), [](QDialog *d) {
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox03"))->setChecked(false);
        tick(d, "CheckBoxDM");
        type(d, "xEditDM", QStringLiteral("중구"));
    });
    // Keys 100, 150 and 200 all have 중구 in GWM22, but 150 has target 0 and 200 target 3, which
    // leaves 100.
    EXPECT_EQ(stamped(list->SelectionKey), QStringList{"100"});

    // Cancel marks nothing but keeps what was typed.
    now = now.addSecs(1);
    // Remembered because opening the dialog again gives the register a new key even when it is
    // cancelled; the marks of the last selection stay in the table under the old one.
    const QString before = list->SelectionKey;
    select(
        list.get(),
        [](QDialog *d) {
            d->findChild<QCheckBox *>(QStringLiteral("CheckBoxDM"))->setChecked(false);
            tick(d, "CheckBox01");
            type(d, "xEdit01", QStringLiteral("가"));
        },
        false);
    EXPECT_NE(list->SelectionKey, before);
    EXPECT_TRUE(stamped(list->SelectionKey).isEmpty());
    EXPECT_EQ(stamped(before), QStringList{"100"});
    const IniFile memory(folders.programLog() + QStringLiteral("GWNTYPE.INI"));
    EXPECT_EQ(memory.readString("FormGWNMainAllScope", "CHECK01"), QStringLiteral("Y"));
    EXPECT_EQ(memory.readString("FormGWNMainAllScope", "xEdit01"), QStringLiteral("가"));
    // The range was typed in the second selection and its box has been off since the third, so an
    // edit's text is kept whether or not its condition is in use.
    EXPECT_EQ(memory.readString("FormGWNMainAllScope", "xEditF05"), QStringLiteral("100"));
}

TEST_F(StaffRegister, SelectionDialogKeepsItsEntryAcrossARestoreAndItsPhoneNoteBesideTheEdit)
{
    TFormGWNMainAllScope scope;
    scope.show();
    QApplication::setActiveWindow(&scope);
    tick(&scope, "CheckBox01");
    type(&scope, "xEdit01", QStringLiteral("Kim"));
    // CheckBox05 stays off on purpose of the check below: the text must survive the restore
    // without its tick.
    type(&scope, "xEditF05", QStringLiteral("100"));
    MinimiseAndRestore(&scope);
    EXPECT_TRUE(scope.findChild<QCheckBox *>(QStringLiteral("CheckBox01"))->isChecked());
    EXPECT_EQ(scope.findChild<TxEdit *>(QStringLiteral("xEdit01"))->Text(), QStringLiteral("Kim"));
    // Trimmed because the key edit may pad its text to the width of the key.
    EXPECT_EQ(scope.findChild<TxEdit *>(QStringLiteral("xEditF05"))->Text().trimmed(), QStringLiteral("100"));

    QLabel *note = nullptr;
    // The note is looked up by its caption, so a changed wording stops the test at the assertion
    // below.
    for (QLabel *l : scope.findChildren<QLabel *>())
        if (l->text() == QStringLiteral("(휴대폰팩스포함)"))
            note = l;
    ASSERT_NE(note, nullptr);
    auto *edit = scope.findChild<TxEdit *>(QStringLiteral("xEdit65"));
    // Both rectangles are mapped to the dialog, since positions relative to different parents
    // could not be compared.
    const QRect noteRect(note->mapTo(&scope, QPoint(0, 0)), note->size());
    const QRect editRect(edit->mapTo(&scope, QPoint(0, 0)), edit->size());
    EXPECT_FALSE(noteRect.intersects(editRect));
    // A label narrower than its text would cut the note off even if it stood clear of the edit.
    EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(note->text()));
    scope.reject();
}

// The sort dialog opens on the item of the register's order by its tag
// number; the tags it does not offer (7, 13) check nothing. An item sets
// its tag.
TEST_F(StaffRegister, SortDialogOpensOnTheCurrentOrder)
{
    auto list = openList();
    // Items 0 to 5 carry tags 1 to 6. Without tag 7, item 6 carries 8, and without 13, item 11
    // carries 14. An order with no item gives -1.
    const std::pair<int, int> orderAndItem[] = {{1, 0}, {6, 5}, {7, -1}, {8, 6}, {13, -1}, {14, 11}};
    for (const auto &[order, item] : orderAndItem) {
        SCOPED_TRACE(order);
        list->model()->setOrder(order);
        TFormGWNMainAllSort sort(list.get());
        // Table is set before show(), because the dialog picks its checked item from the order of
        // that table.
        sort.Table = list->model();
        sort.show();
        EXPECT_EQ(sort.checkedItem(), item);
        sort.reject();
    }
    TFormGWNMainAllSort sort(list.get());
    sort.Table = list->model();
    sort.show();
    QTest::keyClicks(FocusedIn(&sort), QStringLiteral("8"));
    // Key "8" is the eighth item, index 7, and the gap at 7 makes its tag 9.
    EXPECT_EQ(list->model()->order(), 9);
}

TEST_F(StaffRegister, QuickSearchAndSortDialog)
{
    auto list = openList();
    struct Case {
        int item;
        QString text;
        quint32 found;     // 0: stays open
        QString message;
    };
    // The phone is found without its hyphen, as the digits at the start of GWM65. The address is
    // looked for inside GWM66, which has no blanks, so the text typed with a blank finds nothing.
    // A missing key has a message of its own.
    const Case cases[] = {
        {4, QStringLiteral("7"), 4, {}},
        {1, QStringLiteral("010-1111"), 1, {}},
        {2, QStringLiteral("서울시 중구"), 0, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요")},
        {2, QStringLiteral("서울시중구"), 1, {}},
        {0, QStringLiteral("다"), 3, {}},
        {4, QStringLiteral("8"), 0, QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString message;
        bool open = false;
        prompts.answerDialog([&](QDialog *d) {
            d->show();
            // The items answer to Alt+1 onwards, so item 4 is Alt+5.
            QTest::keyClick(FocusedIn(d), Qt::Key(Qt::Key_1 + c.item), Qt::AltModifier);
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("EditData"));
            edit->setFocus();
            edit->selectAll();
            typeInto(FocusedIn(d), c.text);
            QTest::keyClick(FocusedIn(d), Qt::Key_Return);
            // A single match closes the dialog by itself. Its state and message are read here,
            // before a dialog that stayed open is rejected.
            open = d->isVisible();
            message = d->findChild<QLabel *>(QStringLiteral("LabelRet"))->text();
            if (open)
                d->reject();
            return d->result();
        });
        key(list.get(), Qt::Key_F5);
        EXPECT_EQ(open, c.found == 0);
        if (c.found)
            EXPECT_EQ(list->currentRecNo(), c.found);
        else
            EXPECT_EQ(message, c.message);
    }

    // Several matches stay for the grid; OK is enabled.
    bool okEnabled = false;
    // The handler only runs at the F5 below, so the second 가 that makes the search ambiguous can
    // still be added after it is queued.
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        QTest::keyClick(FocusedIn(d), Qt::Key_1, Qt::AltModifier);
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("EditData"));
        edit->setFocus();
        edit->selectAll();
        typeInto(FocusedIn(d), QStringLiteral("가"));
        QTest::keyClick(FocusedIn(d), Qt::Key_Return);
        okEnabled = d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->isEnabled();
        d->reject();
        return d->result();
    });
    addStaff({{{"GWM05", "300"}, {"GWM01", "가"}}});
    // The new record was written through another table object, so the register reads its rows
    // again before it searches.
    list->reloadKeeping();
    key(list.get(), Qt::Key_F5);
    EXPECT_TRUE(okEnabled);

    // The sort dialog: "C" sorts by home zip and closes.
    bool closed = false;
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        QTest::keyClicks(FocusedIn(d), QStringLiteral("C"));
        // No Enter is sent: the letter alone must choose the item and close the dialog.
        closed = !d->isVisible();
        return d->result();
    });
    key(list.get(), Qt::Key_F6);
    EXPECT_TRUE(closed);
    EXPECT_EQ(list->model()->orderName().toUpper(), QByteArray("GWM31"));
    // A cell without a background would give a default brush, whose colour is black, so this asks
    // for an explicit white in the key column while another order is active.
    EXPECT_EQ(list->model()->data(list->model()->index(0, list->columnOf("GWM05")), Qt::BackgroundRole)
                  .value<QBrush>()
                  .color(),
              QColor(Qt::white));
}
