// Two workstations on one customer: A presses F3 (or opens the notes
// editor or the other-notes form), another workstation (a second process on
// the same data folder, with its own customer form or table) saves or
// deletes the same customer, then A saves. A's save writes only what A
// changed and nothing over the other's work without asking; GWM.DBF and its
// memo file read back by python3-dbfread.
#include "customers/form_gwmain.h"

#include "core/ini_file.h"
#include "engine/table.h"
#include "foundation/txedit.h"
#include "tests/support/customer_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/second_process.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

const QString kChanged = QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.");
const QString kDeleted = QStringLiteral("다른 작업자가 이 자료를 삭제하였습니다.\r입력한 내용은 저장할 수 없습니다.");
// The one question after a merge, naming the notes.
const QString kNotesChanged = QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.");
const QString kOtherNotesGone = QStringLiteral("고객자료가 변경되어 처리할수 없습니다. 재시도/확인요망");

void clickIn(QWidget *form, const char *name)
{
    form->findChild<QPushButton *>(QLatin1String(name))->click();
}

class StaleEdit : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        appendRows(OpenCustomerTable, {{{"GWM05", "         1"}, {"GWM01", "홍길동"}, {"GWM14", "12가3456"}}});
        form = std::make_unique<TFormGWMain>();
        form->show();
        ASSERT_TRUE(form->tablesOpen());
    }
    void TearDown() override
    {
        form.reset();
        CustomerFixture::TearDown();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    void click(const char *name) { clickIn(form.get(), name); }
    QString mode() { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }

    // The other workstation does its part through its own customer form.
    void otherWorkstation(const QStringList &args)
    {
        SecondProcess other(QStringLiteral("StaleEditChild.SecondWorkstation"), args);
        ASSERT_TRUE(other.waitForLine("done")) << other.output().constData();
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    // A's entry over the record being edited.
    void typeEntry()
    {
        edit("xEdit01")->SetText(QStringLiteral("김에이"));
        edit("xEdit20")->SetText(QStringLiteral("A면허"));
    }
    QJsonObject stored()
    {
        const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
        EXPECT_EQ(gwm.size(), 1);
        return gwm.at(0).toObject();
    }

    std::unique_ptr<TFormGWMain> form;
};

// The notes editor and the other-notes form on the customer, with its
// notes and other notes set anew for each case.
class NotesRace : public StaleEdit {
protected:
    // The customer as each case begins (live, its notes and other notes),
    // the form opened on it anew.
    void begin(bool otherNotes)
    {
        form.reset();
        prompts.clear();
        DataTable gwm;
        OpenCustomerTable(gwm);
        gwdb::Table &t = gwm.table();
        t.editRecord(1, [&] {
            t.recall();
            t.setText(t.fieldIndexOrThrow(u"GWM05"), "         1");
            t.setMemo(t.fieldIndexOrThrow(u"GWM88"), "first");
            t.setMemo(t.fieldIndexOrThrow(u"GWM10"), "ten");
            t.setMemo(t.fieldIndexOrThrow(u"GWM15"), "fifteen");
        });
        gwm.close();
        IniFile(data + QStringLiteral("LOG/GWMAIN.INI"))
            .writeString(QStringLiteral("SET"), QStringLiteral("CHECKSF"), otherNotes ? QStringLiteral("1") : QStringLiteral("0"));
        form = std::make_unique<TFormGWMain>();
        form->show();
        ASSERT_TRUE(form->tablesOpen());
    }
    // F8 with `work` done inside the editor that opens.
    void notesKey(std::function<void(QDialog *)> work)
    {
        prompts.answerDialog([work](QDialog *d) {
            d->show();
            work(d);
            return d->result();
        });
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_F8);
        EXPECT_TRUE(prompts.unanswered().isEmpty());
    }
    QString storedMemo(const char *memo)
    {
        const QJsonArray rows = testsupport::readDbf(data + QStringLiteral("GWM.DBF"), true)
                                    .value(QStringLiteral("records"))
                                    .toArray();
        if (rows.size() != 1)
            return QStringLiteral("<%1 customers>").arg(rows.size());
        return testsupport::memoText(data + QStringLiteral("GWM.DBF"), field(rows, 0, memo));
    }
};

} // namespace

// The other workstation: its own customer form on the same data folder,
// changing the customer's name and, when given, its car number (edit,
// NAME[,CAR]), deleting it (delete) or pressing a counter button while
// editing it (press, BUTTON); or its customer table, fields set under the
// record lock (set, FIELD, TEXT, ...).
TEST(StaleEditChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    if (args.value(0) == QLatin1String("set")) {
        DataTable gwm;
        OpenCustomerTable(gwm);
        gwdb::Table &t = gwm.table();
        t.editRecord(1, [&] {
            for (int i = 1; i + 1 < args.size(); i += 2) {
                const int f = t.fieldIndexOrThrow(args.at(i));
                if (t.field(f).type == 'L')
                    t.setLogical(f, args.at(i + 1) == QLatin1String("T"));
                else
                    t.setMemo(f, cp949::encode(args.at(i + 1)));
            }
        });
        TellParent("done");
        return;
    }
    ScriptedPrompts prompts;
    TFormGWMain form;
    form.show();
    ASSERT_TRUE(form.tablesOpen());
    if (args.value(0) == QLatin1String("edit")) {
        clickIn(&form, "SpeedButtonRep");
        form.findChild<TxEdit *>(QStringLiteral("xEdit01"))->SetText(args.value(1));
        if (args.size() > 2)
            form.findChild<TxEdit *>(QStringLiteral("xEdit14"))->SetText(args.value(2));
        clickIn(&form, "BitBtnSaveOK");
    } else if (args.value(0) == QLatin1String("delete")) {
        prompts.answerYes();
        clickIn(&form, "SpeedButtonDel");
    } else if (args.value(0) == QLatin1String("press")) {
        // A counter button pressed while editing, then saved.
        clickIn(&form, "SpeedButtonRep");
        clickIn(&form, args.value(1).toLatin1().constData());
        clickIn(&form, "BitBtnSaveOK");
    }
    EXPECT_TRUE(form.isBrowsing());
    EXPECT_EQ(prompts.unanswered(), QStringList());
    TellParent("done");
}

TEST_F(StaleEdit, ChangedElsewhereWritesNothingAndYesShowsTheStoredRecord)
{
    click("SpeedButtonRep");
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    otherWorkstation({QStringLiteral("edit"), QStringLiteral("이비씨")});
    ASSERT_EQ(stored().value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));

    typeEntry();
    prompts.answerYes();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).startsWith(kChanged)) << prompts.questions().at(0).toStdString();
    // Nothing of A's entry is stored; the other's change stays.
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM20")).toString(), QString());
    EXPECT_EQ(gwm.value(QStringLiteral("GWM14")).toString(), QStringLiteral("12가3456"));
    // Yes: the form browses and shows the record as stored.
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("이비씨"));
    EXPECT_EQ(edit("xEdit20")->Text(), QString());
}

// The name changed on both sides is named in the question; no keeps the
// entry, showing the other's car number, which this edit did not touch: the
// next F12 stores the typed fields and keeps that car number.
TEST_F(StaleEdit, ChangedElsewhereNoKeepsTheEntryAndTheNextSaveStoresOnlyWhatWasTyped)
{
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("edit"), QStringLiteral("이비씨"), QStringLiteral("34나5678")});
    typeEntry();
    prompts.answerNo();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).startsWith(kChanged));
    EXPECT_TRUE(prompts.questions().at(0).contains(QStringLiteral("함께 변경된 항목 : 고객성명")))
        << prompts.questions().at(0).toStdString();
    EXPECT_EQ(stored().value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));
    // No: the entry stays on screen, still being edited.
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("김에이"));
    EXPECT_EQ(edit("xEdit20")->Text(), QStringLiteral("A면허"));
    EXPECT_EQ(edit("xEdit14")->Text(), QStringLiteral("34나5678"));

    // The second F12 saves knowingly, without asking again.
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM01")).toString(), QStringLiteral("김에이"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM20")).toString(), QStringLiteral("A면허"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM14")).toString(), QStringLiteral("34나5678"));
}

// The other workstation changed only a field this edit left alone: F12
// stores the edit without a question and the other's name stays.
TEST_F(StaleEdit, AChangeOfAFieldThisEditLeftAloneIsKeptWithoutAQuestion)
{
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("edit"), QStringLiteral("이비씨")});
    edit("xEdit20")->SetText(QStringLiteral("A면허"));
    click("BitBtnSaveOK");
    if (mode() == QStringLiteral("자료수정"))
        click("BitBtnSaveOK");   // after a question, as a user would
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM20")).toString(), QStringLiteral("A면허"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM14")).toString(), QStringLiteral("12가3456"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("이비씨"));
}

TEST_F(StaleEdit, DeletedElsewhereIsRefusedWithItsMessageAndStaysDeleted)
{
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("delete")});
    ASSERT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());

    typeEntry();
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.messages(), QStringList{kDeleted});
    EXPECT_EQ(prompts.questions(), QStringList());
    // The entry stays until the user leaves it.
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("김에이"));
    EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());
    const QJsonArray deleted = records(QStringLiteral("GWM.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(field(deleted, 0, "GWM05"), QStringLiteral("<삭제자료>"));
    EXPECT_EQ(field(deleted, 0, "GWM01"), QStringLiteral("홍길동"));
    EXPECT_EQ(field(deleted, 0, "GWM20"), QString());

    click("BitBtnSaveCancel");
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
}

// The counter buttons store the record at once while it is being edited:
// that write of the form's own never counts as another workstation's
// change, and another workstation's change is still seen after it.
TEST_F(StaleEdit, OwnCounterWritesDuringTheEditDoNotHideAnothersChange)
{
    click("SpeedButtonRep");
    click("SpeedButton56P");
    click("SpeedButton56P");
    edit("xEdit20")->SetText(QStringLiteral("A면허"));
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(stored().value(QStringLiteral("GWM20")).toString(), QStringLiteral("A면허"));
    EXPECT_EQ(stored().value(QStringLiteral("GWM56")).toString().trimmed(), QStringLiteral("2"));

    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("edit"), QStringLiteral("이비씨")});
    click("SpeedButton56P");
    typeEntry();
    prompts.answerYes();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).startsWith(kChanged));
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM56")).toString().trimmed(), QStringLiteral("3"));
}

// The editor shows the notes as stored when it opens, not as the form read
// them when it came to the customer; an OK that changed nothing writes
// nothing, so what another workstation stored meanwhile stays.
TEST_F(NotesRace, TheEditorOpensOnTheStoredNotesAndAnUntouchedOkWritesNothing)
{
    begin(false);
    otherWorkstation({QStringLiteral("set"), QStringLiteral("GWM88"), QStringLiteral("theirs")});
    notesKey([this](QDialog *d) {
        EXPECT_EQ(d->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText(), QStringLiteral("theirs"));
        otherWorkstation({QStringLiteral("set"), QStringLiteral("GWM88"), QStringLiteral("theirs again")});
        clickIn(d, "BitBtnOK");
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(prompts.questions().isEmpty());
    EXPECT_EQ(storedMemo("GWM88"), QStringLiteral("theirs again"));
}

// A customer another workstation deleted, before the editor opened or
// while it is open: OK says the record is gone, never closes as saved.
TEST_F(NotesRace, NotesOfACustomerDeletedElsewhereAreSaidGoneOnOk)
{
    for (const bool whileOpen : {false, true}) {
        SCOPED_TRACE(whileOpen ? "deleted while open" : "deleted before");
        begin(false);
        if (!whileOpen)
            otherWorkstation({QStringLiteral("delete")});
        notesKey([&](QDialog *d) {
            if (whileOpen)
                otherWorkstation({QStringLiteral("delete")});
            QTest::keyClicks(FocusedIn(d), QStringLiteral(" mine"));
            clickIn(d, "BitBtnOK");
            EXPECT_NE(d->result(), QDialog::Accepted);
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages().at(0).startsWith(RecordGoneElsewhere::happened(GoneReason::Deleted)))
                << prompts.messages().at(0).toStdString();
            clickIn(d, "BitBtnCancel");
        });
    }
}

// Notes changed by another workstation while the editor is open: OK asks
// and writes nothing; yes shows the stored notes, no keeps the typed ones
// and the next OK writes them knowingly.
TEST_F(NotesRace, NotesChangedWhileTheEditorIsOpenAreNotOverwrittenUnasked)
{
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "yes" : "no");
        begin(false);
        notesKey([&](QDialog *d) {
            auto *memo = d->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
            otherWorkstation({QStringLiteral("set"), QStringLiteral("GWM88"), QStringLiteral("theirs")});
            QTest::keyClicks(FocusedIn(d), QStringLiteral(" mine"));
            EXPECT_EQ(memo->toPlainText(), QStringLiteral("first mine"));
            (show ? prompts.answerYes() : prompts.answerNo());
            clickIn(d, "BitBtnOK");
            ASSERT_EQ(prompts.questions().size(), 1);
            EXPECT_TRUE(prompts.questions().at(0).startsWith(kNotesChanged)) << prompts.questions().at(0).toStdString();
            EXPECT_TRUE(prompts.questions().at(0).contains(QStringLiteral("함께 변경된 항목 : 메모")));
            EXPECT_NE(d->result(), QDialog::Accepted);
            EXPECT_EQ(storedMemo("GWM88"), QStringLiteral("theirs"));
            EXPECT_EQ(memo->toPlainText(), show ? QStringLiteral("theirs") : QStringLiteral("first mine"));
            clickIn(d, show ? "BitBtnCancel" : "BitBtnOK");
        });
        EXPECT_EQ(prompts.questions().size(), 1);
        EXPECT_EQ(storedMemo("GWM88"), show ? QStringLiteral("theirs") : QStringLiteral("first mine"));
    }
}

// The other-notes form (CHECKSF): texts another workstation changed that
// were not touched here stay; a text both changed is named in the question
// and written only after it; a customer deleted meanwhile gets the form's
// own refusal and nothing is written.
TEST_F(NotesRace, OtherNotesWriteOnlyWhatWasTypedAndNameWhatBothChanged)
{
    struct Case {
        const char *what;
        QStringList other;      // the other workstation's part
        const char *typedEdit;  // the text typed into here
        bool asked;             // answered no, then saved again
        QString ten, fifteen;   // GWM10, GWM15 at the end
    };
    const QStringList theirTen = {QStringLiteral("set"), QStringLiteral("GWM10"), QStringLiteral("their ten")};
    const Case cases[] = {
        {"another text", theirTen, "xEdit15", false, QStringLiteral("their ten"), QStringLiteral("mine")},
        {"the same text", theirTen, "xEdit10", true, QStringLiteral("mine"), QStringLiteral("fifteen")},
        {"deleted", {QStringLiteral("delete")}, "xEdit15", false, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        begin(true);
        notesKey([&](QDialog *d) {
            otherWorkstation(c.other);
            auto *typed = d->findChild<TxEdit *>(QLatin1String(c.typedEdit));
            typed->setFocus();
            typed->selectAll();
            QTest::keyClicks(FocusedIn(d), QStringLiteral("mine"));
            prompts.answerNo();
            clickIn(d, "BitBtnSaveOk");
            if (c.asked) {
                ASSERT_EQ(prompts.questions().size(), 1);
                EXPECT_TRUE(prompts.questions().at(0).contains(QStringLiteral("함께 변경된 항목 : 기  타(1)")))
                    << prompts.questions().at(0).toStdString();
                EXPECT_NE(d->result(), QDialog::Accepted);
                EXPECT_EQ(storedMemo("GWM10"), QStringLiteral("their ten"));
                clickIn(d, "BitBtnSaveOk");
            }
            EXPECT_EQ(d->result(), QDialog::Accepted);
        });
        EXPECT_EQ(prompts.questions().size(), c.asked ? 1 : 0);
        if (c.other.value(0) == QLatin1String("delete")) {
            EXPECT_EQ(prompts.messages(), QStringList{kOtherNotesGone});
            const QJsonArray deleted = testsupport::readDbf(data + QStringLiteral("GWM.DBF"), true)
                                           .value(QStringLiteral("deleted"))
                                           .toArray();
            ASSERT_EQ(deleted.size(), 1);
            EXPECT_EQ(testsupport::memoText(data + QStringLiteral("GWM.DBF"), field(deleted, 0, "GWM15")),
                      QStringLiteral("fifteen"));
            continue;
        }
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
        EXPECT_EQ(storedMemo("GWM10"), c.ten);
        EXPECT_EQ(storedMemo("GWM15"), c.fifteen);
    }
}

// One value stored in one field but shown in two boxes (the e-mail), or a
// date with its lunar box, is compared as stored: a change on each side of
// it is named in the question and nothing is stored that neither user typed.
TEST_F(StaleEdit, AValueIsComparedAsStoredNotBoxByBox)
{
    // The e-mail: the other stores lee@naver.com, this edit changes the site.
    otherWorkstation({QStringLiteral("set"), QStringLiteral("GWM18"), QStringLiteral("kim@naver.com")});
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("set"), QStringLiteral("GWM18"), QStringLiteral("lee@naver.com")});
    edit("xEdit18MailSite")->SetText(QStringLiteral("daum.net"));
    prompts.answerNo();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).contains(QStringLiteral("함께 변경된 항목 : 전자메일")))
        << prompts.questions().at(0).toStdString();
    EXPECT_EQ(stored().value(QStringLiteral("GWM18")).toString(), QStringLiteral("lee@naver.com"));
    EXPECT_EQ(edit("xEdit18")->Text().trimmed(), QStringLiteral("kim"));
    EXPECT_EQ(edit("xEdit18MailSite")->Text().trimmed(), QStringLiteral("daum.net"));
    click("BitBtnSaveOK");   // knowingly: this edit's address
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(stored().value(QStringLiteral("GWM18")).toString(), QStringLiteral("kim@daum.net"));

    // The date and its lunar box: the other ticks 음력, this edit corrects
    // the day.
    prompts.clear();
    otherWorkstation({QStringLiteral("set"), QStringLiteral("GWM50"), QStringLiteral("2020.05.01")});
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("set"), QStringLiteral("GWM50X"), QStringLiteral("T")});
    edit("xEdit50")->SetText(QStringLiteral("2020.05.02"));
    prompts.answerYes();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).contains(QStringLiteral("함께 변경된 항목 : 기념일-1")))
        << prompts.questions().at(0).toStdString();
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM50")).toString(), QStringLiteral("2020.05.01"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM50X")).toString(), QStringLiteral("T"));
}

// A counter button changes the stored count by its step under the lock; a
// later save never writes the count back, so presses on two workstations
// add up and nobody is asked about a count nobody typed.
TEST_F(StaleEdit, ACounterPressIsAStepOfTheStoredCountNeverATypedValue)
{
    struct Case {
        const char *what;
        const char *otherButton;
        int count;
    };
    const Case cases[] = {{"the other takes one off", "SpeedButton56M", 4}, {"both add one", "SpeedButton56P", 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        {
            DataTable gwm;
            OpenCustomerTable(gwm);
            gwdb::Table &t = gwm.table();
            t.editRecord(1, [&] { t.setInteger(t.fieldIndexOrThrow(u"GWM56"), 4); });
        }
        click("SpeedButtonRep");
        click("SpeedButton56P");
        otherWorkstation({QStringLiteral("press"), QString::fromLatin1(c.otherButton)});
        edit("xEdit20")->SetText(QString::fromUtf8(c.what).left(10));
        click("BitBtnSaveOK");
        EXPECT_EQ(prompts.questions(), QStringList());
        EXPECT_EQ(mode(), QStringLiteral("자료조회"));
        EXPECT_EQ(stored().value(QStringLiteral("GWM56")).toVariant().toLongLong(), c.count);
        EXPECT_EQ(edit("xEdit56")->Text().trimmed(), QString::number(c.count));
    }
}
