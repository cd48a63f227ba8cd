// The trading-party window driven by keys pressed into its focused fields:
// adding with padded keys, duplicate numbers, deleting, searching and the
// lines window's guard.
#include "documents/gwd_main.h"

#include "documents/gwd_list.h"
#include "documents/gwd_main_seek.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/modal_questions.h"
#include "tests/support/screen_fit.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

// Runs the trading-party form itself against the fixture's data folder. Tests that need parties or
// lines add them before open(), press function keys at the shown form, and then compare the mode
// text, the edits and the stored records, so both the screen and the tables are checked.
class DocMainWindow : public DocFixture {
protected:
    // Key presses go to the focused widget, so the window has to be active before a test types.
    // The ASSERT leaves only this helper: after a failed activation the test body still runs on.
    void open()
    {
        form = std::make_unique<TFormDocMain>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(ScreenFitProblems(form.get()), QStringList());
    }
    // The form goes first, so no window is still alive when the base fixture ends.
    void TearDown() override
    {
        form.reset();
        DocFixture::TearDown();
    }
    // Reads GWD01 from the table and not from the form, with its padding kept. Expected values
    // therefore need the full ten characters, such as nine blanks and "1".
    QStringList keys()
    {
        QStringList all;
        for (const QJsonValue &r : records(QStringLiteral("GWD.DBF")))
            all << field(r, "GWD01");
        return all;
    }
    TxEdit *edit(const char *name) { return form->edit(name); }

    std::unique_ptr<TFormDocMain> form;
};

} // namespace

TEST_F(DocMainWindow, F12InsideTheKeyEditStoresThePaddedKey)
{
    open();
    press(form.get(), Qt::Key_F2);
    ASSERT_EQ(mode(form.get()), QStringLiteral("자료입력"));
    // The first proposed number, and the focus on the registration number.
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("         1"));
    EXPECT_EQ(QApplication::focusWidget(), edit("xEdit12"));
    // The key edit is filled last on purpose: it must still hold the focus when F12 comes, so that
    // no focus change has padded the number beforehand.
    typeInto(edit("xEdit12"), QStringLiteral("123-45-67890"));
    typeInto(edit("xEdit03"), QStringLiteral("대한상사"));
    typeInto(edit("xEdit01"), QStringLiteral("7"));
    press(form.get(), Qt::Key_F12);   // inside the key edit: it was never left
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    // The size is asserted before rows[0] is read. The typed "7" must come back as nine blanks and
    // "7", the same width as the proposed number.
    const QJsonArray rows = records(QStringLiteral("GWD.DBF"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(field(rows[0], "GWD01"), QStringLiteral("         7"));
    EXPECT_EQ(field(rows[0], "GWD03"), QStringLiteral("대한상사"));
    EXPECT_EQ(field(rows[0], "GWD12"), QStringLiteral("123-45-67890"));
    // Fields left as the single default blank are stored empty.
    EXPECT_EQ(field(rows[0], "GWD05"), QString());
    // GWD02 was never typed here, so this is the default date going into the record.
    EXPECT_EQ(field(rows[0], "GWD02"), QStringLiteral("2026.12.17"));
    // The window keeps no lock on the party it added.
    EXPECT_TRUE(EditableElsewhere(data + QStringLiteral("GWD.DBF"), 1, "GWD03"));
}

// The question is a real modal box: it takes the keyboard from the key edit
// while F12 is still in it, and nothing the edit does on losing the keyboard
// may touch the party that already has the number.
TEST_F(DocMainWindow, F12InTheKeyEditOnATakenNumberAsksAndNeverTouchesThatParty)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), QStringLiteral("홍길동"));
    addLine(QStringLiteral("         1"), QStringLiteral("         1"), QStringLiteral("볼펜"), 1000, 2);
    open();
    // This test answers real message boxes through `modal`, while the others use the fixture's
    // `prompts`.
    ModalQuestions modal;
    press(form.get(), Qt::Key_F2);
    // Number 1 is taken, so 2 is proposed. Typing "1" over it below makes the duplicate, again as
    // the last edit so that F12 finds the focus there.
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("         2"));
    typeInto(edit("xEdit03"), QStringLiteral("새상사"));
    typeInto(edit("xEdit01"), QStringLiteral("1"));

    // No: still adding, the entry as typed.
    modal.answerNo();
    press(form.get(), Qt::Key_F12);
    ASSERT_EQ(modal.boxes().size(), 1);
    const ModalQuestions::Box &box = modal.boxes().at(0);
    EXPECT_EQ(box.text, QStringLiteral("입력한 관리번호가 이미 존재합니다.\n새로운 관리번호를 자동으로 부여한 후\n저장하겠습니까 ?"));
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("예 (&Y)"), QStringLiteral("아니오 (&N)")}));
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.owner, form->objectName());
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료입력"));
    EXPECT_EQ(edit("xEdit03")->Text(), QStringLiteral("새상사"));
    // Trimmed, so the check accepts the number both as typed and already padded.
    EXPECT_EQ(edit("xEdit01")->Text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(keys(), QStringList{QStringLiteral("         1")});

    // Yes: the new party under the next free number; the existing one and
    // its line untouched.
    ASSERT_TRUE(KeysBackIn(edit("xEdit01")));
    modal.answerYes();
    press(form.get(), Qt::Key_F12);
    // The boxes add up over the test: one from the press answered with No and one from this press.
    EXPECT_EQ(modal.boxes().size(), 2);
    EXPECT_TRUE(modal.unanswered().isEmpty());
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    const QJsonArray rows = records(QStringLiteral("GWD.DBF"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(field(rows[0], "GWD01"), QStringLiteral("         1"));
    EXPECT_EQ(field(rows[0], "GWD03"), QStringLiteral("가나상사"));
    EXPECT_EQ(field(rows[0], "GWD04"), QStringLiteral("홍길동"));
    EXPECT_EQ(field(rows[1], "GWD01"), QStringLiteral("         2"));
    EXPECT_EQ(field(rows[1], "GWD03"), QStringLiteral("새상사"));
    // The line still carries number 1, so the renumbering to 2 reached the new party alone.
    const QJsonArray lines = records(QStringLiteral("GWDL.DBF"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(field(lines[0], "LST01"), QStringLiteral("         1"));
    EXPECT_EQ(edit("xEdit03")->Text(), QStringLiteral("새상사"));
}

TEST_F(DocMainWindow, LeavingTheKeyEditOnAnExistingPartyShowsIt)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"));
    addParty(QStringLiteral("         2"), QStringLiteral("다라상사"));
    open();
    // The form opens on party 2. The name of party 1 further down can therefore come only from the
    // jump, not from where the window started.
    EXPECT_EQ(edit("xEdit03")->Text(), QStringLiteral("다라상사"));
    press(form.get(), Qt::Key_F2);
    typeInto(edit("xEdit01"), QStringLiteral("1"));
    press(form.get(), Qt::Key_Return);
    QApplication::processEvents();   // the jump waits until the focus has settled
    EXPECT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    EXPECT_EQ(edit("xEdit03")->Text(), QStringLiteral("가나상사"));
    // Still two parties: the add that was under way is dropped and stores no row.
    EXPECT_EQ(keys().size(), 2);
}

// Typed notes are stored with CR LF line ends, as every other typed note,
// without their leading blanks like every field of the party, and an edit
// that leaves them alone stores them unchanged.
TEST_F(DocMainWindow, NotesAreStoredWithCrLfLineEnds)
{
    open();
    press(form.get(), Qt::Key_F2);
    typeInto(edit("xEdit03"), QStringLiteral("가나상사"));
    auto *memo = form->findChild<QPlainTextEdit *>(QStringLiteral("Memo88"));
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    typeText(memo, QStringLiteral("  첫 줄"));
    // Return must break the line inside the memo and not move on to another field; the focus check
    // below confirms that the memo kept the keyboard.
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, QStringLiteral("둘째 줄"));
    ASSERT_EQ(QApplication::focusWidget(), memo);
    press(form.get(), Qt::Key_F12);
    ASSERT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    // The comparison is on the stored CP949 bytes, so a lone LF or a leftover leading blank would
    // show. The widget itself holds plain LF line ends.
    const QByteArray stored = cp949::encode(QStringLiteral("첫 줄\r\n둘째 줄"));
    EXPECT_EQ(storedMemo(QStringLiteral("GWD.DBF"), 0, "GWD88"), stored);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("첫 줄\n둘째 줄"));

    // Edit and save again without touching the memo. If the line ends were converted a second
    // time, the bytes would no longer equal the first save.
    press(form.get(), Qt::Key_F3);
    ASSERT_EQ(mode(form.get()), QStringLiteral("자료수정"));
    press(form.get(), Qt::Key_F12);
    ASSERT_EQ(mode(form.get()), QStringLiteral("자료조회"));
    EXPECT_EQ(storedMemo(QStringLiteral("GWD.DBF"), 0, "GWD88"), stored);
}

TEST_F(DocMainWindow, APartyWithLinesCannotBeDeleted)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), QStringLiteral("홍길동"), QStringLiteral("111-11-11111"));
    addLine(QStringLiteral("         1"), QStringLiteral("         1"), QStringLiteral("볼펜"), 1000, 2);
    open();
    // The grid shows the one line that stands in the way, so the refusal below is tested with the
    // line really loaded.
    EXPECT_EQ(form->findChild<QTableView *>(QStringLiteral("DBGrid2"))->model()->rowCount(), 1);
    press(form.get(), Qt::Key_F4);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("거래내역을 모두 삭제하신후 삭제바랍니다. 확인요망"));
    EXPECT_EQ(keys().size(), 1);
}

TEST_F(DocMainWindow, APartyWithoutLinesIsDeletedAfterTheQuestion)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), QStringLiteral("홍길동"), QStringLiteral("111-11-11111"));
    open();
    // Set before F4, since the question comes up while the key press is being handled.
    prompts.answerYes();
    press(form.get(), Qt::Key_F4);
    ASSERT_EQ(prompts.questions().size(), 1);
    // The question shows the number without its padding, and its rows are parted by a lone CR.
    EXPECT_EQ(prompts.questions().first(), QStringLiteral("관리번호 : 1\r등록번호 : 111-11-11111\r상    호 : 가나상사\r\r"
                                                          "현재 자료를 정말로 삭제하겠습니까 ?"));
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(DocMainWindow, TheLinesWindowNeedsAParty)
{
    open();
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonDoc"))->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("자료를 먼저 입력해 주십시오. 확인 요망"));
}

TEST_F(DocMainWindow, TheLinesWindowOpensOnTheCurrentParty)
{
    addParty(QStringLiteral("         1"), QStringLiteral("가나상사"), QStringLiteral("홍길동"), QStringLiteral("111-11-11111"));
    open();
    QString caption;
    QString key;
    // The callback runs while the dialog is open and copies caption and key out, so both can be
    // checked after it has closed. If the lines form is not found the key stays empty, and the
    // check fails instead of following a null pointer.
    prompts.answerDialog([&](QDialog *host) {
        auto *lines = host->findChild<TFormGWDocList *>();
        caption = host->windowTitle();
        key = lines ? lines->PartyKey : QString();
        return QDialog::Rejected;
    });
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonDoc"))->click();
    EXPECT_EQ(caption, QStringLiteral("세금계산서 / 거래명세표 - 거래내역 ( 가나상사/111-11-11111 )"));
    EXPECT_EQ(key, QStringLiteral("         1"));
}

// The search dialog, driven by keys: the text is data, never condition text.
TEST_F(DocMainWindow, SearchesTakeQuotesAsText)
{
    addParty(QStringLiteral("         1"), QStringLiteral("O'Neil 상사"), QStringLiteral("김철수"));
    addParty(QStringLiteral("         2"), QStringLiteral("가나상사"), QStringLiteral("김철"));
    addParty(QStringLiteral("         3"), QStringLiteral("다라'상사"), QStringLiteral("이영희"));
    // Each case gives the index of the search item, the typed text, the expected label and the
    // expected record; recno 0 stands for no record chosen.
    struct Case {
        int item;
        QString text;
        QString message;   // empty: one record chosen
        quint32 recno;
    };
    // Item 0 finds the text anywhere in the name: a single quote is in records 1 and 3, hence two
    // hits. The ".or. .t." text would match every record if it were read as a condition. Item 2
    // matches from the start only, so "김철" finds 김철수 and 김철, but "영희" does not find 이영희.
    const Case cases[] = {
        {0, QStringLiteral("O'Neil"), {}, 1},
        {0, QStringLiteral("'"), QStringLiteral("해당자료가 2개 존재합니다."), 0},
        {0, QStringLiteral("' .or. .t. .or. '"), QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"), 0},
        {1, QStringLiteral("3"), {}, 3},
        {1, QStringLiteral("9"), QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"), 0},
        // The representative: names beginning with the text.
        {2, QStringLiteral("김철"), QStringLiteral("해당자료가 2개 존재합니다."), 0},
        {2, QStringLiteral("이영희"), {}, 3},
        {2, QStringLiteral("영희"), QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"), 0},
    };
    DataTable table;
    OpenDocumentTable(table);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new dialog for each case, so no label or result is carried over; the table is shared
        // by all cases.
        TFormGWDocMainSeek seek(table);
        seek.show();
        seek.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&seek));
        seek.setSearchItem(c.item);
        QLineEdit *edit = seek.searchEdit();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        edit->selectAll();
        typeText(edit, c.text);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(seek.findChild<QLabel *>(QStringLiteral("LabelRet"))->text(), c.message);
        // FoundRecNo is read only after the dialog was accepted; otherwise 0 is compared.
        EXPECT_EQ(seek.result() == QDialog::Accepted ? seek.FoundRecNo : 0u, c.recno);
        seek.reject();
        // A filter left on the shared table would narrow the search of the next case.
        EXPECT_FALSE(table.cursor().hasFilter());
    }
}
