// Values a user never touched on the customer form: customers made by a
// desk, a sheet import or an older installation hold values blank or in
// another form than the form writes them (a blank count or flag, a sex not
// in the drop-down, an unformatted phone without its keys, texts with
// leading blanks, notes beginning with a blank line). While this
// workstation changes another field of such a customer, a second process on
// the same data folder changes those values (or a desk writes its visit, or
// the notes editor the notes, or the code is changed): nobody is asked,
// both changes are kept, and what nobody here touched is stored exactly as
// it was. GWM.DBF and its memos read back by python3-dbfread.
#include "customers/customer_records.h"
#include "customers/form_gwmain.h"

#include "core/text_routines.h"
#include "data/desk_customer.h"
#include "data/event_log.h"
#include "data/tables_support.h"
#include "engine/table.h"
#include "foundation/entry_values.h"
#include "foundation/txedit.h"
#include "tests/support/customer_fixture.h"
#include "tests/support/second_process.h"

#include <QDialog>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

void clickIn(QWidget *form, const char *name)
{
    form->findChild<QPushButton *>(QLatin1String(name))->click();
}

// Sets fields of record recno as another program leaves them: texts padded
// as given (leading blanks kept), memos as given.
void setStored(gwdb::Table &t, quint32 recno, const QList<QPair<QString, QString>> &fields)
{
    t.editRecord(recno, [&] {
        for (const auto &[name, text] : fields) {
            const int f = t.fieldIndexOrThrow(name);
            if (t.field(f).type == 'M')
                t.setMemo(f, cp949::encode(text));
            else
                t.setRaw(f, cp949::encode(text).leftJustified(t.field(f).width, ' ', true));
        }
    });
}

// The notes editor of a customer form on the current customer: its text set
// to `notes`, then OK.
void editNotes(TFormGWMain &form, ScriptedPrompts &prompts, const QString &notes)
{
    prompts.answerDialog([notes](QDialog *d) {
        d->show();
        d->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->setPlainText(notes);
        clickIn(d, "BitBtnOK");
        return d->result();
    });
    form.memoCommand();
}

class UntouchedValues : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        form = std::make_unique<TFormGWMain>();
    }
    void TearDown() override
    {
        form.reset();
        CustomerFixture::TearDown();
    }
    // A customer with code `code` and the fields as given.
    quint32 customer(const QString &code, const QList<QPair<QString, QString>> &fields)
    {
        DataTable gwm;
        OpenCustomerTable(gwm);
        gwdb::Table &t = gwm.table();
        quint32 recno = 0;
        recno = t.appendRecord([&] { t.setText(t.fieldIndexOrThrow(u"GWM05"), cp949::encode(code.rightJustified(10))); });
        setStored(t, recno, fields);
        return recno;
    }
    void showForm(quint32 recno)
    {
        form->show();
        ASSERT_TRUE(form->tablesOpen());
        form->goRecord(recno);
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    void click(const char *name) { clickIn(form.get(), name); }
    QString mode() { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }
    void otherWorkstation(const QStringList &args)
    {
        SecondProcess other(QStringLiteral("UntouchedValuesChild.SecondWorkstation"), args);
        ASSERT_TRUE(other.waitForLine("done")) << other.output().constData();
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    // Record recno as python3-dbfread reads it raw: texts with their leading
    // blanks, numbers and flags as their bytes, memos as their texts.
    QHash<QString, QString> storedRaw(quint32 recno)
    {
        const QString path = data + QStringLiteral("GWM.DBF");
        const QJsonObject dbf = testsupport::readDbf(path, true);
        QHash<QString, char> types;
        for (const QJsonValue &f : dbf.value(QStringLiteral("fields")).toArray())
            types.insert(f[QStringLiteral("name")].toString(), f[QStringLiteral("type")].toString().at(0).toLatin1());
        const QJsonObject row = dbf.value(QStringLiteral("records")).toArray().at(int(recno) - 1).toObject();
        QHash<QString, QString> values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            const char type = types.value(it.key());
            const QString v = it.value().toString();
            values.insert(it.key(), type == 'M' ? testsupport::memoText(path, v) : type == 'C' || type == 'D' ? v : v.trimmed());
        }
        return values;
    }

    std::unique_ptr<TFormGWMain> form;
};

} // namespace

// The other workstation: fields of a customer set under its lock (set,
// RECNO, FIELD, TEXT, ...: numbers, flags, memos and texts as a window
// writes them), a desk's entry for the customer with the code (desk, CODE,
// DATE), the notes editor of its customer form (notes, RECNO, TEXT), its
// customer form changing the name (card, RECNO, NAME), or the code change
// of the customer list (rekey, RECNO, OLD, NEW).
TEST(UntouchedValuesChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    const QString mode = args.value(0);
    DataTable gwm;
    OpenCustomerTable(gwm);
    gwdb::Table &t = gwm.table();
    if (mode == QLatin1String("set")) {
        t.editRecord(args.value(1).toUInt(), [&] {
            for (int i = 2; i + 1 < args.size(); i += 2) {
                const int f = t.fieldIndexOrThrow(args.at(i));
                const QString v = args.at(i + 1);
                switch (t.field(f).type) {
                case 'L': t.setLogical(f, v == QLatin1String("T")); break;
                case 'N': t.setInteger(f, v.toLongLong()); break;
                case 'M': t.setMemo(f, cp949::encode(v)); break;
                default: t.setText(f, cp949::encode(v));
                }
            }
        });
    } else if (mode == QLatin1String("desk")) {
        DeskEntryStart start;
        start.customer = NoteDeskCustomer(gwm, args.value(1).rightJustified(10));
        start.newEntry = true;
        DeskCustomerUpdate typed;
        typed.visitDate = args.value(2);
        const DeskSave save = SaveDeskEntry(gwm, args.value(1).rightJustified(10), start, [](const QString &) {}, &typed);
        EXPECT_TRUE(save.found());
    } else if (mode == QLatin1String("rekey")) {
        DataTable events;
        OpenEventLog(events);
        ChangeCustomerCode(gwm, args.value(1).toUInt(), args.value(2).rightJustified(10), args.value(3).rightJustified(10),
                           events);
    } else {
        gwm.close();
        ScriptedPrompts prompts;
        TFormGWMain form;
        form.show();
        ASSERT_TRUE(form.tablesOpen());
        form.goRecord(args.value(1).toUInt());
        if (mode == QLatin1String("notes")) {
            editNotes(form, prompts, args.value(2));
        } else {
            clickIn(&form, "SpeedButtonRep");
            form.findChild<TxEdit *>(QStringLiteral("xEdit01"))->SetText(args.value(2));
            clickIn(&form, "BitBtnSaveOK");
            EXPECT_TRUE(form.isBrowsing());
        }
        EXPECT_EQ(prompts.unanswered(), QStringList());
        EXPECT_EQ(prompts.questions(), QStringList());
    }
    TellParent("done");
}

// Each kind of value the form writes, blank or in another form on customers
// made by a desk, a sheet import and an older installation. First this
// workstation changes the licence only: every value stays as stored. Then
// the other workstation changes each value while this one changes the
// licence again: both kept, nobody asked.
TEST_F(UntouchedValues, ValuesInAnotherFormStayAsStoredAndAnothersChangesOfThemAreKept)
{
    struct Case {
        const char *field;
        QString stored;   // as the record holds it
        QString theirs;   // what the other workstation stores
    };
    struct Origin {
        const char *what;
        QList<Case> cases;
    };
    const QList<Origin> origins = {
        {"desk",
         {{"GWM10", QStringLiteral("  접수 메모"), QStringLiteral("다른 메모")},
          {"GWM56", QString(), QStringLiteral("7")},
          {"GWM70", QString(), QStringLiteral("2024.03.05")},
          {"GWM80", QString(), QStringLiteral("T")},
          {"GWM12", QStringLiteral("010-1234-5678"), QStringLiteral("010-2222-3333")},
          {"CID12", QString(), QStringLiteral("01022223333")},
          {"GWM65", QString(), QStringLiteral("01022223333")},
          {"GWM03", QString(), QStringLiteral("여자")}}},
        {"import",
         {{"GWM03", QStringLiteral("M"), QStringLiteral("남자")},
          {"GWM34", QStringLiteral("0212345678"), QStringLiteral(" 02-7654321")},
          {"CID34", QString(), QStringLiteral("027654321")},
          {"GWM66", QString(), QStringLiteral("서울")},
          {"GWM24", QStringLiteral("  (주)상호"), QStringLiteral("새상호")},
          {"GWM55", QString(), QStringLiteral("5")},
          {"GWM57", QStringLiteral("1200"), QStringLiteral("3400")},
          {"GWM15", QStringLiteral("\r\n  둘째"), QStringLiteral("셋째")}}},
        {"older installation",
         {{"GWM50", QStringLiteral("2020.01.01"), QStringLiteral("2021.02.02")},
          {"GWM50X", QString(), QStringLiteral("T")},
          {"GWM50LUN", QString(), QStringLiteral("0202")},
          {"GWM51", QStringLiteral("    .  .  "), QStringLiteral("2022.03.03")},
          {"GWM39", QString(), QStringLiteral("2")},
          {"GWM17", QString(), QStringLiteral("12345")},
          {"GWM08", QStringLiteral("  800101"), QStringLiteral("810202")},
          {"GWM06", QStringLiteral("ab"), QStringLiteral("CD")}}},
    };
    QList<quint32> recnos;
    for (int i = 0; i < origins.size(); ++i) {
        QList<QPair<QString, QString>> fields;
        for (const Case &c : origins[i].cases)
            fields.append({QLatin1String(c.field), c.stored});
        recnos << customer(QString::number(i + 1), fields);
    }
    for (int i = 0; i < origins.size(); ++i) {
        const Origin &o = origins[i];
        SCOPED_TRACE(o.what);
        form.reset();
        prompts.clear();
        form = std::make_unique<TFormGWMain>();
        showForm(recnos[i]);

        click("SpeedButtonRep");
        edit("xEdit20")->SetText(QStringLiteral("A면허"));
        click("BitBtnSaveOK");
        EXPECT_EQ(prompts.questions(), QStringList());
        EXPECT_EQ(mode(), QStringLiteral("자료조회"));
        QHash<QString, QString> raw = storedRaw(recnos[i]);
        EXPECT_EQ(raw.value(QStringLiteral("GWM20")), QStringLiteral("A면허"));
        for (const Case &c : o.cases)
            EXPECT_EQ(raw.value(QLatin1String(c.field)), TrimRight(c.stored)) << c.field;

        QStringList theirs = {QStringLiteral("set"), QString::number(recnos[i])};
        for (const Case &c : o.cases)
            theirs << QLatin1String(c.field) << c.theirs;
        click("SpeedButtonRep");
        otherWorkstation(theirs);
        edit("xEdit20")->SetText(QStringLiteral("B면허"));
        click("BitBtnSaveOK");
        EXPECT_EQ(prompts.questions(), QStringList());
        EXPECT_EQ(mode(), QStringLiteral("자료조회"));
        raw = storedRaw(recnos[i]);
        EXPECT_EQ(raw.value(QStringLiteral("GWM20")), QStringLiteral("B면허"));
        for (const Case &c : o.cases)
            EXPECT_EQ(raw.value(QLatin1String(c.field)), c.theirs) << c.field;
    }
}

// A customer a desk made, changed on the form while a desk writes its visit
// (최근거래) into it and the 거래횟수 + button is pressed on its blank count:
// the visit, the count and the typed field are stored, everything else as
// the desk left it, and nobody is asked.
TEST_F(UntouchedValues, ADesksVisitAndACounterPressOnABlankCountDuringAnEditAreKept)
{
    {
        DataTable gwm;
        OpenCustomerTable(gwm);
        NewDeskCustomer made;
        made.date = QStringLiteral("2024.01.02");
        made.group = QStringLiteral("방문");
        made.note = QStringLiteral("  접수 메모");
        ASSERT_EQ(AppendDeskCustomer(gwm, made), QStringLiteral("         1"));
    }
    showForm(1);
    const QHash<QString, QString> before = storedRaw(1);
    ASSERT_EQ(before.value(QStringLiteral("GWM56")), QString());
    ASSERT_EQ(before.value(QStringLiteral("GWM70")), QString());

    click("SpeedButtonRep");
    click("SpeedButton56P");
    otherWorkstation({QStringLiteral("desk"), QStringLiteral("1"), QStringLiteral("2024.05.06")});
    edit("xEdit20")->SetText(QStringLiteral("A면허"));
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    QHash<QString, QString> expected = before;
    expected.insert(QStringLiteral("GWM70"), QStringLiteral("2024.05.06"));
    expected.insert(QStringLiteral("GWM56"), QStringLiteral("1"));
    expected.insert(QStringLiteral("GWM20"), QStringLiteral("A면허"));
    const QHash<QString, QString> after = storedRaw(1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

// Notes beginning with a blank line and blanks, edited in 메모장 on one
// workstation while the customer form saves on the other, in both orders:
// both kept, nobody asked, the notes stored as typed.
TEST_F(UntouchedValues, NotesEditedInTheNotesEditorWhileTheFormSavesAreStoredAsTyped)
{
    const QString first = QStringLiteral("\r\n  첫 메모");
    const QString typed = QStringLiteral("\n  새 메모\n  둘째 줄");
    const QString stored = QStringLiteral("\r\n  새 메모\r\n  둘째 줄");
    const quint32 recno = customer(QStringLiteral("1"), {{QStringLiteral("GWM88"), first}});
    showForm(recno);

    // This form changes the licence; the other workstation's 메모장 the notes.
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("notes"), QString::number(recno), typed});
    edit("xEdit20")->SetText(QStringLiteral("A면허"));
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    QHash<QString, QString> raw = storedRaw(recno);
    EXPECT_EQ(raw.value(QStringLiteral("GWM88")), stored);
    EXPECT_EQ(raw.value(QStringLiteral("GWM20")), QStringLiteral("A면허"));

    // This workstation's 메모장 is open while the other's customer form saves.
    {
        DataTable gwm;
        OpenCustomerTable(gwm);
        setStored(gwm.table(), recno, {{QStringLiteral("GWM88"), first}});
    }
    form->goRecord(recno);
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        otherWorkstation({QStringLiteral("card"), QString::number(recno), QStringLiteral("이비씨")});
        d->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->setPlainText(typed);
        clickIn(d, "BitBtnOK");
        return d->result();
    });
    form->memoCommand();
    EXPECT_EQ(prompts.unanswered(), QStringList());
    EXPECT_EQ(prompts.questions(), QStringList());
    raw = storedRaw(recno);
    EXPECT_EQ(raw.value(QStringLiteral("GWM88")), stored);
    EXPECT_EQ(raw.value(QStringLiteral("GWM01")), QStringLiteral("이비씨"));
}

// Another workstation changes the customer's code (the list's code change)
// while this one changes its licence: the save goes into the same customer
// under its new code, says so, and keeps the other's change.
TEST_F(UntouchedValues, ACustomerReKeyedElsewhereIsSavedUnderItsNewCode)
{
    const quint32 recno = customer(QStringLiteral("1"), {{QStringLiteral("GWM01"), QStringLiteral("홍길동")}});
    showForm(recno);
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("rekey"), QString::number(recno), QStringLiteral("1"), QStringLiteral("77")});
    edit("xEdit20")->SetText(QStringLiteral("A면허"));
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("다른 작업자가 이 자료의 고유번호를 1에서 77(으)로 변경하였습니다.\r"
                                         "입력한 내용은 변경된 번호의 자료로 저장되었습니다.")});
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    EXPECT_EQ(field(gwm, 0, "GWM05"), QStringLiteral("        77"));
    EXPECT_EQ(field(gwm, 0, "GWM20"), QStringLiteral("A면허"));
    EXPECT_EQ(field(gwm, 0, "GWM01"), QStringLiteral("홍길동"));
    EXPECT_EQ(edit("xEdit05")->Text(), QStringLiteral("        77"));
}

// The notes box and a field whose nearest label is the entry hint are
// named by their own captions, never by a neighbour's label or the hint.
TEST_F(UntouchedValues, TheNotesBoxIsNamedByItsOwnCaption)
{
    showForm(0);
    EXPECT_EQ(ControlCaption(form->findChild<QPlainTextEdit *>(QStringLiteral("Memo88"))), QStringLiteral("메모"));
    QWidget window;
    auto *main = new QVBoxLayout(&window);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("[항목내용을 입력했을 경우 필히 Enter를 치십시오]")));
    main->addLayout(top);
    auto *grid = new QGridLayout;
    auto *own = new TxEdit;
    own->setAccessibleName(QStringLiteral("참고사항"));
    grid->addWidget(own, 0, 0);
    auto *none = new TxEdit;
    grid->addWidget(none, 1, 0);
    main->addLayout(grid);
    EXPECT_EQ(ControlCaption(own), QStringLiteral("참고사항"));
    EXPECT_EQ(ControlCaption(none), QString());
}
