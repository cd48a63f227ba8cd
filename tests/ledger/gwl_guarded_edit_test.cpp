// The receipts ledger and the fixed items on the one guarded edit: another
// workstation (a table handle of its own) changes the entry being edited.
// A field this edit left alone is kept and the save goes through without
// a question; the same field is named by its caption, nothing is written,
// and a second F12 writes it knowingly. The balances a recompute writes
// are never compared: an earlier entry saved meanwhile moves them and the
// save still goes through. In the book, the comparison comes before any
// write of the batch; a delete is refused when its entry changed or went.
// Tables read back by python3-dbfread.
#include "ledger/gwl_cash_book.h"
#include "ledger/gwlst3_main.h"
#include "ledger/gwlst_main.h"

#include "data/guarded_edit_texts.h"
#include "engine/table.h"
#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTableView>

#include <functional>
#include <optional>

using namespace gw;
using namespace gw::test;

namespace {

const QString kReceiptsKey = QStringLiteral("        12M");
const QString kBookKey = QStringLiteral("         7");

// One ledger window with its one entry, the field the user types into and
// the field the other workstation changes.
struct LedgerCase {
    const char *name;
    QString file;
    void (*open)(DataTable &);
    QList<QPair<QString, QString>> row;
    std::function<std::unique_ptr<LedgerForm>()> make;
    const char *typedEdit, *typedField;
    const char *otherEdit, *otherField;
    QString caption;   // of the typed field, as the question names it
    // What else the other workstation does (a receipts entry before this
    // one: its balances move); empty: nothing.
    std::function<void(DataTable &)> alsoElsewhere;
    // The balances the entry must end with (field, value).
    QList<QPair<const char *, qint64>> balances;
};

QList<LedgerCase> ledgerCases()
{
    return {
        {"receipts",
         QStringLiteral("GWLST.DBF"),
         OpenReceivableTable,
         {{"GWLST01", kReceiptsKey}, {"GWLST02", "2024.05.10"}, {"GWLST03", "sale"}, {"GWLST05", "5000"},
          {"GWLST07", "5000"}, {"GWLST08", "5000"}, {"GWLST88", "note"}},
         [] {
             auto form = std::make_unique<TFormGWLSTMain>();
             form->LedgerKey = kReceiptsKey;
             EXPECT_TRUE(form->start());
             return form;
         },
         "xEdit03", "GWLST03", "xEdit88", "GWLST88", QStringLiteral("거래내용"),
         [](DataTable &other) {
             ReceivableLedger(other, kReceiptsKey)
                 .save({QStringLiteral("2024.05.01"), QStringLiteral("earlier"), {}, 0, 0, 700, 0, 700}, 0);
         },
         {{"GWLST04", 700}, {"GWLST08", 5700}}},
        {"fixed items",
         QStringLiteral("GWLST3.DBF"),
         OpenFixedItemTable,
         {{"GWLST01", kBookKey}, {"GWLST02", "15"}, {"GWLST03", "2"}, {"GWLST04", "N"}, {"GWLST05", "dues"},
          {"GWLST07", "party"}, {"GWLST27", "50000"}, {"GWLST40", "√"}},
         [] {
             auto form = std::make_unique<TFormGWLST3Main>();
             form->BookKey = kBookKey;
             EXPECT_TRUE(form->start());
             return form;
         },
         "xEdit05", "GWLST05", "xEdit07", "GWLST07", QStringLiteral("적    요"), {}, {}},
    };
}

class LedgerGuardedEdit : public LedgerFixture {
protected:
    void TearDown() override
    {
        form.reset();
        LedgerFixture::TearDown();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    // A field of the case's stored entry (the one dated as the case's
    // row), a memo by its text.
    QString stored(const LedgerCase &c, const char *field)
    {
        const QString path = data + c.file;
        const QJsonObject file = testsupport::readDbf(path, true);
        bool memo = false;
        for (const QJsonValue &f : file.value(QStringLiteral("fields")).toArray())
            if (f.toObject().value(QStringLiteral("name")).toString() == QLatin1String(field))
                memo = f.toObject().value(QStringLiteral("type")).toString() == QLatin1String("M");
        for (const QJsonValue &row : file.value(QStringLiteral("records")).toArray()) {
            const QJsonObject o = row.toObject();
            if (o.value(QStringLiteral("GWLST02")).toString().trimmed() != c.row.at(1).second)
                continue;
            const QString value = o.value(QLatin1String(field)).toString();
            return memo ? testsupport::memoText(path, value) : value.trimmed();
        }
        return QStringLiteral("<no entry>");
    }
    // The other workstation stores `text` into the case's field of record 1.
    static void changeElsewhere(const LedgerCase &c, const char *field, const QString &text)
    {
        DataTable other;
        c.open(other);
        gwdb::Table &t = other.table();
        t.editRecord(1, [&] { t.setMemo(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(text)); });
        if (c.alsoElsewhere)
            c.alsoElsewhere(other);
    }

    std::unique_ptr<LedgerForm> form;
};

} // namespace

TEST_F(LedgerGuardedEdit, AnotherFieldIsKeptAndTheSameFieldIsNamedAndWrittenOnlyKnowingly)
{
    for (const LedgerCase &c : ledgerCases()) {
        for (const bool sameField : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sameField ? ", the same field" : ", another field"));
            form.reset();
            ASSERT_TRUE(ZapTable(data, c.file.chopped(4)));
            prompts.clear();
            appendRows(c.open, {c.row});
            form = c.make();
            form->show();
            window = form.get();
            form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
            press(Qt::Key_F3);
            ASSERT_EQ(form->mode(), RecordForm::Mode::Edit);
            edit(c.typedEdit)->setFocus();
            edit(c.typedEdit)->selectAll();
            QTest::keyClicks(focus(), QStringLiteral("mine"));
            ASSERT_EQ(edit(c.typedEdit)->Text().trimmed(), QStringLiteral("mine"));
            changeElsewhere(c, sameField ? c.typedField : c.otherField, QStringLiteral("theirs"));

            if (!sameField) {
                press(Qt::Key_F12);
                EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('/').toStdString();
                EXPECT_TRUE(form->isBrowsing());
                EXPECT_EQ(stored(c, c.typedField), QStringLiteral("mine"));
                EXPECT_EQ(stored(c, c.otherField), QStringLiteral("theirs"));
                for (const auto &[field, value] : c.balances)
                    EXPECT_EQ(stored(c, field).toLongLong(), value) << field;
                continue;
            }
            prompts.answerNo();
            press(Qt::Key_F12);
            EXPECT_EQ(prompts.questions(), QStringList{guardtext::BothChangedQuestion({c.caption})});
            EXPECT_EQ(stored(c, c.typedField), QStringLiteral("theirs"));
            EXPECT_EQ(form->mode(), RecordForm::Mode::Edit);
            EXPECT_EQ(edit(c.typedEdit)->Text().trimmed(), QStringLiteral("mine"));

            press(Qt::Key_F12);
            EXPECT_EQ(prompts.questions().size(), 1);
            EXPECT_TRUE(form->isBrowsing());
            EXPECT_EQ(stored(c, c.typedField), QStringLiteral("mine"));
            for (const auto &[field, value] : c.balances)
                EXPECT_EQ(stored(c, field).toLongLong(), value) << field;
        }
    }
}

// The edit moves the entry after another one, so the book rewrites that
// one's balance before the entry: the comparison, which finds a field
// changed elsewhere, comes first and nothing of the batch is written. The
// outcome names that field and never a balance, which an earlier entry
// saved meanwhile moved.
TEST_F(LedgerGuardedEdit, ASaveStoppedByAChangeElsewhereWritesNothingOfItsBatch)
{
    DataTable table;
    OpenCashBookTable(table);
    CashBook book(table, kBookKey);
    book.setMonth(2024, 5);
    auto entry = [](const char *day, const char *summary, qint64 total) {
        CashEntry e;
        e.day = QLatin1String(day);
        e.kind = QStringLiteral("2");
        e.flag = QStringLiteral("N");
        e.summary = QLatin1String(summary);
        e.total = total;
        return e;
    };
    const quint32 edited = book.save(entry("5", "edited", 5000), 0);
    book.save(entry("10", "later", 1000), 0);
    gwdb::Table &t = table.table();
    GuardedEdit note;
    note.begin(t, edited, t.fieldIndexOrThrow(u"GWLST01"), book.entryValues());
    {
        DataTable other;
        OpenCashBookTable(other);
        CashBook theirs(other, kBookKey);
        theirs.setMonth(2024, 5);
        theirs.save(entry("1", "earlier", 700), 0);
        other.table().editRecord(edited, [&] {
            other.table().setText(other.table().fieldIndexOrThrow(u"GWLST07"), QByteArrayLiteral("their party"));
        });
    }
    auto fileBytes = [this] {
        QFile f(data + QStringLiteral("GWLST2.DBF"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();

    std::optional<GuardOutcome> outcome;
    try {
        book.save(entry("20", "edited", 5000), edited, note);
        ADD_FAILURE() << "the save went through";
    } catch (const RecordChangedElsewhere &changed) {
        ASSERT_NE(changed.outcome(), nullptr);
        outcome = *changed.outcome();
    }
    EXPECT_EQ(fileBytes(), before);
    ASSERT_TRUE(outcome);
    auto fieldsOf = [](const QList<GuardedValue> &values) {
        QList<int> fields;
        for (const GuardedValue &v : values)
            if (!v.derived)
                fields += v.fields;
        return fields;
    };
    EXPECT_EQ(fieldsOf(outcome->theirs), QList<int>{t.fieldIndexOrThrow(u"GWLST07")});
    EXPECT_EQ(fieldsOf(outcome->written), QList<int>{t.fieldIndexOrThrow(u"GWLST02")});
    EXPECT_TRUE(outcome->both.isEmpty());
}

// An edit save nothing else changed compares without a trial write: the
// entry's memo text takes turns between two places and the memo file
// stops growing.
TEST_F(LedgerGuardedEdit, EditSavesWithNothingChangedElsewhereWriteTheirMemoOnce)
{
    DataTable table;
    OpenReceivableTable(table);
    ReceivableLedger ledger(table, kReceiptsKey);
    ReceiptEntry e{QStringLiteral("2024.05.10"), QStringLiteral("content 0"), {}, 0, 0, 5000, 0, 5000};
    const quint32 recno = ledger.save(e, 0);
    gwdb::Table &t = table.table();
    QList<qint64> sizes;
    for (int i = 1; i <= 4; ++i) {
        GuardedEdit note;
        note.begin(t, recno, t.fieldIndexOrThrow(u"GWLST01"), ledger.entryValues());
        e.content = QStringLiteral("content %1").arg(i);
        ledger.save(e, recno, note);
        sizes.append(QFileInfo(t.memoPath()).size());
    }
    EXPECT_EQ(sizes.at(3), sizes.at(1));
    gwdb::Cursor &c = table.cursor();
    ASSERT_TRUE(c.go(recno));
    EXPECT_EQ(c.memo("GWLST03"), QByteArrayLiteral("content 4"));
}

// F4 on an entry another workstation changed while the question was open,
// or deleted before F4: nothing is written and the message says why.
TEST_F(LedgerGuardedEdit, ADeleteOfAnEntryChangedOrGoneMeanwhileIsRefused)
{
    const LedgerCase c = ledgerCases().at(0);
    struct DeleteCase {
        const char *name;
        bool deletedFirst;
        QString message;
        bool asked;
    };
    const QList<DeleteCase> cases = {
        {"changed while asked", false, guardtext::ChangedCheckAndRetry(), true},
        {"deleted before", true, RecordGoneElsewhere::happened(GoneReason::Deleted), false},
    };
    for (const DeleteCase &d : cases) {
        SCOPED_TRACE(d.name);
        form.reset();
        ASSERT_TRUE(ZapTable(data, QStringLiteral("GWLST")));
        appendRows(c.open, {c.row});
        form = c.make();
        form->show();
        window = form.get();
        form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
        DataTable other;
        c.open(other);
        if (d.deletedFirst)
            ReceivableLedger(other, kReceiptsKey).remove(1);
        // The other workstation's change lands while the question is open.
        struct ChangingPrompts : ScriptedPrompts {
            std::function<void()> meanwhile;
            bool question(const QString &caption, const QString &text) override
            {
                if (meanwhile)
                    std::exchange(meanwhile, {})();
                return ScriptedPrompts::question(caption, text);
            }
        } asking;
        asking.meanwhile = [&] {
            other.table().editRecord(1, [&] {
                other.table().setMemo(other.table().fieldIndexOrThrow(u"GWLST88"), QByteArrayLiteral("theirs"));
            });
        };
        asking.answerYes();
        press(Qt::Key_F4);
        EXPECT_EQ(asking.questions().size(), d.asked ? 1 : 0);
        EXPECT_EQ(asking.messages(), QStringList{d.message});
        if (!d.deletedFirst) {
            ASSERT_EQ(records(c.file).size(), 1);
            EXPECT_EQ(stored(c, "GWLST88"), QStringLiteral("theirs"));
        }
    }
}
