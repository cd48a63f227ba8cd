// The staff record form driven by its control names and keys over a
// temporary data folder: the key question, continue, the key edit, the
// duplicate warnings, the DM target, the event log (also when another
// holder has the record's lock), the sort order memory and the picture
// command; GWN.DBF read back by python3-dbfread.
#include "staff/gwn_main.h"

#include "core/ini_file.h"
#include "core/settings_files.h"
#include "engine/engine_settings.h"
#include "foundation/picture_service.h"
#include "foundation/txedit.h"
#include "staff/gwn_main_all.h"
#include "staff/gwn_seek.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/minimise.h"
#include "tests/support/modal_questions.h"
#include "tests/support/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTableView>
#include <QTableWidget>

using namespace gw;
using namespace gw::test;

namespace {

// Holds one record form at a time. Tests queue their answers in prompts first, then press keys,
// then read the table from disk, so a check covers what was stored and not only what the form
// shows.
class StaffForm : public StaffFixture {
protected:
    void SetUp() override
    {
        StaffFixture::SetUp();
        RecordForm::setRightChecker([](const QString &) { return true; });
    }
    void TearDown() override
    {
        // The form goes first, while the clock and the right checker are still set; left to the
        // destructor it would outlive both.
        form.reset();
        RecordForm::setRightChecker({});
        StaffFixture::TearDown();
    }
    // May be called again within a test: the new form is built before the old one is released. The
    // assertion ends only this helper, not the calling test.
    void open()
    {
        form = std::make_unique<TFormGWNmain>();
        form->show();
        ASSERT_TRUE(form->tablesOpen());
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    // Puts the text in without focus or key events, so checks that run on Enter or on leaving a
    // field are not started by it.
    void set(const char *name, const QString &text) { edit(name)->SetText(text); }
    // The caption tells the state of the form: 자료조회 is viewing, 자료입력 adding and 자료수정 modifying.
    QString mode() { return label(form.get(), "LabelMain"); }
    // Focuses a field and presses Enter in it.
    void enterIn(const char *name)
    {
        edit(name)->setFocus();
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_Return);
    }
    void fkey(int k) { QTest::keyClick(FocusedIn(form.get()), Qt::Key(k)); }

    std::unique_ptr<TFormGWNmain> form;
};

} // namespace

TEST_F(StaffForm, FitsTheScreenAndStartsOnTheLastRecordOfTheKeyOrder)
{
    // Key 2 is appended first, so the last record of the key order is not the last one in the
    // file.
    addStaff({{{"GWM05", "2"}, {"GWM01", "나"}}, {{"GWM05", "1"}, {"GWM01", "가"}}});
    open();
    EXPECT_TRUE(ScreenFitProblems(form.get()).isEmpty()) << ScreenFitProblems(form.get()).join('\n').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(form->findChild<QComboBox *>(QStringLiteral("ComboBoxSortOrder"))->currentText(),
              QStringLiteral("3.관리번호순"));
    EXPECT_EQ(edit("xEdit05")->Text(), QStringLiteral("         2"));
    EXPECT_EQ(label(form.get(), "StaticTextRec"), QStringLiteral("2 / 2"));
    fkey(Qt::Key_PageUp);
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("가"));

    // The chosen order is kept in the program folder's GWNMAIN.INI.
    auto *sort = form->findChild<QComboBox *>(QStringLiteral("ComboBoxSortOrder"));
    sort->setCurrentIndex(6);
    // setCurrentIndex() does not emit activated(), which a user's choice would, so the test emits
    // it.
    emit sort->activated(6);
    form->close();
    EXPECT_EQ(IniFile(folders.programLog() + QStringLiteral("GWNMAIN.INI")).readString("FormGWNMain", "SORTORDER"),
              QStringLiteral("6"));
    open();
    EXPECT_EQ(sort = form->findChild<QComboBox *>(QStringLiteral("ComboBoxSortOrder")), sort);
    // The stored index counts from 0 and the captions from 1, so "6" comes back as item 7.
    EXPECT_EQ(form->findChild<QComboBox *>(QStringLiteral("ComboBoxSortOrder"))->currentText(),
              QStringLiteral("7.D.M 주소순"));
    EXPECT_EQ(form->staffTable().cursor().orderName().toUpper(), QByteArray("GWM17"));
}

TEST_F(StaffForm, BlankKeyAsksContinueTakesTheNextKeyAndEveryWriteIsLogged)
{
    addStaff({{{"GWM05", "5"}, {"GWM01", "기존"}}});
    open();
    fkey(Qt::Key_F2);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    // The proposed key is one above the highest, 5 + 1, right-aligned to ten characters.
    EXPECT_EQ(edit("xEdit05")->Text(), QStringLiteral("         6"));
    EXPECT_EQ(edit("xEdit07")->Text(), QStringLiteral("2026.03.17"));
    EXPECT_EQ(edit("xEdit12")->Text().left(2), QStringLiteral("01"));
    // The entry starts behind the key edit, as the key is already filled in.
    EXPECT_EQ(QApplication::focusWidget(), edit("xEdit07"));

    // A blank key: No keeps the entry, Yes takes the next key.
    set("xEdit05", QStringLiteral(" "));
    set("xEdit01", QStringLiteral("홍길동"));
    set("xEdit31", QStringLiteral("06234"));
    set("xEdit21", QStringLiteral("04524"));
    // No has to leave the form adding and the file with its single record; the same F12 with Yes
    // then stores the entry.
    prompts.answerNo();
    fkey(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(records(QStringLiteral("GWN.DBF")).size(), 1);
    prompts.answerYes();
    fkey(Qt::Key_F12);
    ASSERT_EQ(prompts.questions().size(), 2);
    // A blank key is asked about in the same words as one that is already taken.
    EXPECT_EQ(prompts.questions().at(1),
              QStringLiteral("입력한 관리번호가 이미 존재합니다.\r새로운 직원번호를 자동으로 부여한 후\r저장하겠습니까 ?"));
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    QMap<QString, QString> dm = column(QStringLiteral("GWM39"));
    EXPECT_EQ(dm.value("6"), QStringLiteral("0"));   // no DM box ticked
    // With no DM box ticked the code in xEdit31 is stored in GWM17, not the one in xEdit21; the
    // next entry ticks CheckBoxDM21 and gets the other.
    EXPECT_EQ(column(QStringLiteral("GWM17")).value("6"), QStringLiteral("06234"));
    EXPECT_EQ(ReadFoundOption(QStringLiteral("GWM39"), false), 0);

    // Continue writes without the question and starts the next record; a
    // key taken meanwhile (here: typed) is replaced by the next free one.
    fkey(Qt::Key_F2);
    // The choice of the last stored entry is taken over by the next one: none was ticked, so none
    // is now.
    EXPECT_FALSE(form->findChild<QCheckBox *>(QStringLiteral("CheckBoxDM21"))->isChecked());
    EXPECT_FALSE(form->findChild<QCheckBox *>(QStringLiteral("CheckBoxDM31"))->isChecked());
    set("xEdit05", QStringLiteral("5"));
    set("xEdit01", QStringLiteral("김철수"));
    form->findChild<QCheckBox *>(QStringLiteral("CheckBoxDM21"))->setChecked(true);
    set("xEdit21", QStringLiteral("04524"));
    // F2 while adding stores the entry and begins another. The typed 5 is taken and 6 was just
    // used, so this one becomes 7 and the next is offered 8.
    fkey(Qt::Key_F2);
    // Still two: continuing replaces a taken key without asking, unlike F12.
    EXPECT_EQ(prompts.questions().size(), 2);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit05")->Text(), QStringLiteral("         8"));
    EXPECT_TRUE(form->findChild<QCheckBox *>(QStringLiteral("CheckBoxDM21"))->isChecked());
    EXPECT_EQ(column(QStringLiteral("GWM01")).value("7"), QStringLiteral("김철수"));
    EXPECT_EQ(column(QStringLiteral("GWM17")).value("7"), QStringLiteral("04524"));
    fkey(Qt::Key_Escape);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));

    // Modify and delete.
    fkey(Qt::Key_F3);
    set("xEdit01", QStringLiteral("  김영수"));
    fkey(Qt::Key_F12);
    // The two blanks typed in front of the name are not stored.
    EXPECT_EQ(column(QStringLiteral("GWM01")).value("7"), QStringLiteral("김영수"));
    prompts.answerYes();
    fkey(Qt::Key_F4);
    EXPECT_TRUE(prompts.questions().last().startsWith(QStringLiteral("관리번호 : 7\r성      명 : 김영수")));
    EXPECT_FALSE(column(QStringLiteral("GWM01")).contains("7"));
    const QJsonArray deleted = records(QStringLiteral("GWN.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    // The key of a deleted record is overwritten with this text, which in CP949 takes exactly the
    // ten bytes of the key.
    EXPECT_EQ(field(deleted, 0, "GWM05"), QStringLiteral("<삭제자료>"));
    // One row for each write, in order. The F12 answered with No and the entry left by Escape
    // wrote nothing and logged nothing.
    EXPECT_EQ(events(), (QStringList{"입력|6|", "입력|7|", "수정|7|", "삭제|7|"}));
}

TEST_F(StaffForm, NoLogRowWhenAnotherHolderHasTheRecordLock)
{
    addStaff({{{"GWM05", "1"}, {"GWM01", "가"}}});
    open();
    // A second table object plays another workstation and holds the lock on the only record.
    DataTable other;
    OpenStaffTable(other);
    other.table().lockRecord(1);
    // Keeps the failing save short; the timeout is a global setting, so it is put back straight
    // after.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    // Modifying can begin although the record is locked; it is the save that needs the lock.
    fkey(Qt::Key_F3);
    set("xEdit01", QStringLiteral("나"));
    fkey(Qt::Key_F12);
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    EXPECT_EQ(prompts.messages().size(), 1);   // the engine's lock message
    // A failed save leaves the form modifying, with the entry still there to be saved again.
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    other.table().unlock(1);
    other.close();
    EXPECT_EQ(column(QStringLiteral("GWM01")).value("1"), QStringLiteral("가"));
    // The log must not speak of a change the table never got.
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(StaffForm, AnExistingKeyTypedIntoTheKeyEditShowsThatRecord)
{
    addStaff({{{"GWM05", "3"}, {"GWM01", "셋"}}, {{"GWM05", "4"}, {"GWM01", "넷"}}});
    open();
    fkey(Qt::Key_F2);
    set("xEdit01", QStringLiteral("새사람"));
    edit("xEdit05")->setFocus();
    edit("xEdit05")->SetText(QStringLiteral("3"));
    // Moving the focus away is what starts the key check; SetText() alone does not.
    edit("xEdit07")->setFocus();
    QApplication::processEvents();
    // The form gives up the new entry and turns to viewing the staff member found, so the count
    // below stays at two.
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(edit("xEdit05")->Text(), QStringLiteral("         3"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("셋"));
    EXPECT_EQ(records(QStringLiteral("GWN.DBF")).size(), 2);
}

TEST_F(StaffForm, F12InTheKeyEditAsksAndStoresTheEntryNeverTheStaffMemberWithThatKey)
{
    addStaff({{{"GWM05", "3"}, {"GWM01", "셋"}}, {{"GWM05", "4"}, {"GWM01", "넷"}}});
    open();
    // Answers real message boxes instead of scripted prompts, since a box that opens over the form
    // takes the focus from the key edit, and that must not set off the jump to the existing record
    // seen in the test above.
    ModalQuestions modal;
    fkey(Qt::Key_F2);
    set("xEdit01", QStringLiteral("새사람"));
    edit("xEdit05")->setFocus();
    edit("xEdit05")->selectAll();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("3"));
    // The case depends on the key edit still having the focus at F12, so that the check on leaving
    // it has not run.
    ASSERT_EQ(QApplication::focusWidget(), edit("xEdit05"));
    modal.answerYes();
    fkey(Qt::Key_F12);
    ASSERT_EQ(modal.questions().size(), 1);
    // A real box, modal over the form, with the prompts' own buttons.
    ASSERT_EQ(modal.boxes().size(), 1);
    EXPECT_TRUE(modal.boxes().at(0).modal);
    EXPECT_EQ(modal.boxes().at(0).owner, form->objectName());
    EXPECT_EQ(modal.boxes().at(0).buttons, (QStringList{QStringLiteral("예 (&Y)"), QStringLiteral("아니오 (&N)")}));
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    QMap<QString, QString> names = column(QStringLiteral("GWM01"));
    EXPECT_EQ(names.value("3"), QStringLiteral("셋"));
    // Keys 3 and 4 exist, so Yes stores the entry as 5 and leaves the record of 3 as it was.
    EXPECT_EQ(names.value("5"), QStringLiteral("새사람"));
    EXPECT_EQ(names.size(), 3);

    // No keeps the entry as typed, still adding.
    fkey(Qt::Key_F2);
    set("xEdit01", QStringLiteral("또사람"));
    edit("xEdit05")->setFocus();
    edit("xEdit05")->selectAll();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("4"));
    modal.answerNo();
    fkey(Qt::Key_F12);
    // Lets pending focus events arrive, so that a late jump to record 4 would show in the checks
    // below.
    QApplication::processEvents();
    // One more box than before, so No did not lead to a second question.
    EXPECT_EQ(modal.boxes().size(), 2);
    EXPECT_TRUE(KeysBackIn(edit("xEdit05")));
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("또사람"));
    EXPECT_EQ(edit("xEdit05")->Text().trimmed(), QStringLiteral("4"));
    EXPECT_EQ(column(QStringLiteral("GWM01")).value("4"), QStringLiteral("넷"));
}

TEST_F(StaffForm, AnEntrySurvivesMinimiseAndRestoreAndSavesIntoItsRecord)
{
    addStaff({{{"GWM05", "1"}, {"GWM01", "하나"}}, {{"GWM05", "2"}, {"GWM01", "둘"}}});
    open();
    // Moves off the record the form starts on; a form that went back to its start on restore would
    // then show key 2.
    fkey(Qt::Key_PageUp);
    ASSERT_EQ(edit("xEdit05")->Text().trimmed(), QStringLiteral("1"));
    fkey(Qt::Key_F3);
    edit("xEdit01")->setFocus();
    edit("xEdit01")->selectAll();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("Park"));
    MinimiseAndRestore(form.get());
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(edit("xEdit05")->Text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("Park"));
    fkey(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QMap<QString, QString> names = column(QStringLiteral("GWM01"));
    EXPECT_EQ(names.value("1"), QStringLiteral("Park"));
    // Had the restore moved the cursor, the save would have gone into this record.
    EXPECT_EQ(names.value("2"), QStringLiteral("둘"));

    // Adding likewise.
    fkey(Qt::Key_F2);
    edit("xEdit01")->setFocus();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("Choi"));
    MinimiseAndRestore(form.get());
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));
    fkey(Qt::Key_F12);
    // The entry was stored under the proposed key, one above 1 and 2.
    EXPECT_EQ(column(QStringLiteral("GWM01")).value("3"), QStringLiteral("Choi"));
}

TEST_F(StaffForm, NamePhoneAndMemberWarnings)
{
    // Record 1 carries the details the warnings quote. CID12 holds the phone's digits, seven for
    // record 1 and six for record 2, and 김둘 appears twice.
    addStaff({{{"GWM05", "1"}, {"GWM01", "홍길동"}, {"GWM19", "M-100"}, {"GWM39", "2"}, {"GWM32", "서울시"},
               {"GWM33", "1번지"}, {"GWM34", "02-111-2222"}, {"GWM12", "010-1234"}, {"CID12", "0101234"}},
              {{"GWM05", "2"}, {"GWM01", "김둘"}, {"CID12", "010123"}},
              {{"GWM05", "3"}, {"GWM01", "김둘"}}});
    open();
    fkey(Qt::Key_F2);

    set("xEdit01", QStringLiteral("홍길동"));
    enterIn("xEdit01");
    ASSERT_EQ(prompts.messages().size(), 1);
    // A single holder is described in a message. The values are quoted at their field width, which
    // is why blanks follow them.
    EXPECT_EQ(prompts.messages().at(0),
              QStringLiteral("동명 이인이 있습니다. 확인요망\r\r관리번호 : 1\r회원번호 : M-100               \r"
                             "직원주소 : 서울시 1번지\r휴 대 폰  : 010-1234      \r직원전화 : 02-111-2222   "));

    // Two holders: the duplicate list, looking only.
    bool okEnabled = true;
    int rows = 0;
    prompts.answerDialog([&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("직원성명 중복자료 조회"));
        d->show();
        okEnabled = d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->isEnabled();
        rows = static_cast<TFormGWNMainSeek *>(d)->findChild<QTableWidget *>(QStringLiteral("DBGrid1"))->rowCount();
        // The handler closes the list itself, and the entry goes on in adding mode.
        return int(QDialog::Rejected);
    });
    set("xEdit01", QStringLiteral("김둘"));
    enterIn("xEdit01");
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(mode(), QStringLiteral("자료입력"));

    // The phone check needs 7 digits; the key is compared whole.
    set("xEdit12", QStringLiteral("010-123"));
    enterIn("xEdit12");
    // The six digits 010123 equal CID12 of record 2, yet no message is added, because the number
    // is too short to be checked.
    EXPECT_EQ(prompts.messages().size(), 1);
    set("xEdit12", QStringLiteral("010-1234"));
    enterIn("xEdit12");
    // Seven digits, 0101234, match record 1 only; record 2 holds just the beginning of that number
    // and is not reported.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages().at(1).startsWith(
        QStringLiteral("이미 존재하는 전화번호입니다. 확인요망\r\r관리번호 : 1\r")));
    EXPECT_TRUE(prompts.messages().at(1).contains(QStringLiteral("직원성명 : 홍길동")));

    set("xEdit19", QStringLiteral("M-100"));
    enterIn("xEdit19");
    ASSERT_EQ(prompts.messages().size(), 3);
    EXPECT_TRUE(prompts.messages().at(2).startsWith(QStringLiteral("이미 존재하는 회원번호입니다. 확인요망")));
}

TEST_F(StaffForm, PictureCommandUsesTheStaffKey)
{
    // The form opens on an empty table too; the picture command then has no key to pass on and
    // shows a message instead.
    open();
    click(form.get(), "SpeedButtonPic");
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("직원 자료가 존재하지 않습니다. 확인 요망")});
    EXPECT_EQ(label(form.get(), "StaticTextRec"), QStringLiteral("0 / 0"));
    form->close();

    struct Recorder : PictureService {
        void openPicture(const QString &key, const QString &title, QWidget *) override { opened << key + '|' + title; }
        QString renamePicture(const QString &, const QString &) override { return {}; }
        QStringList opened;
    } recorder;
    RegisterPictureService(&recorder);
    addStaff({{{"GWM05", "12"}, {"GWM01", "홍길동"}}});
    // A new form is opened so that it starts on the staff member just added.
    open();
    click(form.get(), "SpeedButtonPic");
    RegisterPictureService(nullptr);
    // The key is passed as "N" with its blanks trimmed, the name at its full width: three
    // syllables take six bytes in CP949 and four blanks make ten.
    EXPECT_EQ(recorder.opened, QStringList{QStringLiteral("N12|홍길동    ")});
}

TEST_F(StaffForm, RegisterStartsOnTheShownRecordAndHandsBackWhereTheUserLeft)
{
    addStaff({{{"GWM05", "1"}, {"GWM01", "가"}}, {{"GWM05", "2"}, {"GWM01", "나"}}, {{"GWM05", "3"}, {"GWM01", "다"}}});
    open();
    // Record 1 is not where the form starts, so a register that ignored the shown record would be
    // noticed.
    form->goRecord(1);
    quint32 start = 0;
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        auto *list = static_cast<TFormGWNMainALL *>(d);
        list->grid()->setFocus();
        // Read before Down is pressed, as this is the place the register took over from the form.
        start = list->currentRecNo();
        QTest::keyClick(FocusedIn(d), Qt::Key_Down);
        d->reject();
        return d->result();
    });
    fkey(Qt::Key_F7);
    EXPECT_EQ(start, 1u);
    // The form follows the register's last position, record 2, even though the register was left
    // by reject().
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("나"));
}
