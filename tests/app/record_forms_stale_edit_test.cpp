// Every record form other than the customer's (which has its own test with
// a second process): the record being edited is changed by another
// workstation (a second table handle, with its own open and locks). A
// field this edit left alone is merged: the save stores the typed field
// and keeps the other's. The same field changed here: the save writes
// nothing, asks naming the field, and on Yes shows the stored record.
// Tables read back by python3-dbfread.
#include "consultations/gwtel_main.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "documents/gwd_list.h"
#include "documents/gwd_main.h"
#include "engine/table.h"
#include "foundation/txedit.h"
#include "listings/gwu_main.h"
#include "reservations/gwr_main.h"
#include "staff/gwn_main.h"
#include "tests/support/data_folder_fixture.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace gw;
using namespace gw::test;

namespace {

using Row = QList<QPair<QString, QString>>;

// Describes one record form as data, so that a single test can put every form through the same
// conflict. The test stores the row, opens the form on it, starts an edit, changes otherField
// through a second table handle and then saves. Typing into typedEdit must merge the two changes;
// typing into shownEdit, which shows otherField, must raise the question instead. A new form needs
// only a new entry in cases(), with controls and fields that belong together.
struct FormCase {
    const char *name;
    int edition;
    // Used twice: to append the starting row, and to open the second handle that plays the other
    // workstation.
    void (*open)(DataTable &);
    const char *file;
    Row row;
    const char *otherField;   // what the other workstation changes
    const char *shownEdit;    // the control that shows it
    const char *caption;      // and its caption
    const char *typedEdit;    // a control the user types into
    const char *typedField;   // where the save would store it
    // Makes the form (not yet shown); party is the documents' party table.
    std::function<std::unique_ptr<RecordForm>(DataTable &party)> make;
    // After the show: makes the record current where the form needs it.
    std::function<void(RecordForm *)> select;
};

// Ten characters, right-aligned. The trading party's GWD01 and the document line's LST01 both use
// it, which ties the line to its party.
const QString kParty = QStringLiteral("         1");

QList<FormCase> cases()
{
    return {
        {"staff", 1, OpenStaffTable, "GWN.DBF", {{"GWM05", "         1"}, {"GWM01", "가직원"}}, "GWM01", "xEdit01", "직원성명",
         "xEdit20", "GWM20", [](DataTable &) { return std::make_unique<TFormGWNmain>(); }, {}},
        {"consultation", 1, OpenConsultTable, "GWT.DBF",
         {{"GWT07", "2026.03.09"}, {"GWT01", "상담자"}, {"GWT40", "0"}}, "GWT01", "xEdit01", "고객성명", "xEdit33", "GWT33",
         [](DataTable &) { return std::make_unique<TFormGWTelMain>(); }, {}},
        {"reservation", 1, OpenReservationTable, "GWR.DBF",
         {{"GWR01", "2026.03.09"}, {"GWR02", "09:00"}, {"GWR03", "2026.03.09"}, {"GWR04", "09:00"}, {"GWR21", "예약자"}},
         "GWR21", "xEditR21", "고객성명", "xEditM14", "GWM14", [](DataTable &) { return std::make_unique<TFormGWRMain>(); }, {}},
        {"listing", 3, OpenListingTable, "GWU.DBF",
         {{"GWU01", "6314090000"}, {"GWU10", "2026.03.01"}, {"GWU11", "매물"}, {"GWU90", "N"}}, "GWU11", "xEdit11", "부동산표시",
         "xEdit20", "GWU20", [](DataTable &) { return std::make_unique<TFormGWUMain>(); },
         [](RecordForm *f) { static_cast<TFormGWUMain *>(f)->ShowListing(QStringLiteral("6314090000")); }},
        {"trading party", 1, OpenDocumentTable, "GWD.DBF", {{"GWD01", kParty}, {"GWD03", "가나상사"}}, "GWD03",
         "xEdit03", "상호", "xEdit04", "GWD04", [](DataTable &) { return std::make_unique<TFormDocMain>(); }, {}},
        {"document line", 1, OpenDocumentLineTable, "GWDL.DBF",
         {{"LST01", kParty}, {"LST02", "         1"}, {"LST10", "2026"}, {"LST11", "03"}, {"LST12", "09"},
          {"LST13", "품목"}, {"LST18", "10"}},
         "LST13", "xEdit13", "품목", "xEdit14", "LST14",
         [](DataTable &party) {
             // The line form works under a party, so the caller's table is opened and placed on
             // kParty before the form gets a pointer to it. The form does not own that table,
             // which therefore has to outlive it.
             OpenDocumentTable(party);
             party.cursor().setOrder(QByteArrayLiteral("GWD01"));
             party.cursor().seek(cp949::encode(kParty));
             auto form = std::make_unique<TFormGWDocList>();
             form->PartyKey = kParty;
             form->PartyTable = &party;
             return form;
         },
         {}},
    };
}

// Reads the file from disk independently of the form and its open tables, and expects exactly one
// record: a save that appended a row instead of changing the existing one would fail here.
QJsonObject storedRow(const QString &path)
{
    const QJsonObject o = testsupport::readDbf(path, true);
    EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << o.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray rows = o.value(QStringLiteral("records")).toArray();
    EXPECT_EQ(rows.size(), 1);
    return rows.at(0).toObject();
}

// Trimmed because character fields in a DBF file are padded with blanks to their full width.
QString storedText(const QJsonObject &row, const char *field)
{
    return row.value(QLatin1String(field)).toString().trimmed();
}

} // namespace

TEST(RecordFormsStaleEdit, AnotherFieldIsMergedAndTheSameFieldIsNamedAndWritesNothing)
{
    const QString theirs = QStringLiteral("다른값");
    const QString mine = QStringLiteral("내입력");
    for (const FormCase &c : cases()) {
        // Six forms with two runs each make twelve rounds, and each round has its own folder and
        // tables so that no stored change carries over to the next.
        for (const bool sameField : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sameField ? ", the same field" : ", another field"));
            TestFolders folders;
            folders.useDataFolder();
            CreateMissingTables(folders.dataFolder());
            ScriptedPrompts prompts;
            session().edition = c.edition;
            session().setLoginsOff();
            // Grants every right, so that neither the edit nor the save can be refused for a
            // reason this test is not about.
            RecordForm::setRightChecker([](const QString &) { return true; });
            // A fixed time keeps the forms independent of the real date; it is the day used in the
            // consultation, reservation and document line rows.
            setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(10, 30)); });
            // A document line needs its trading party on file before the form is made, because the
            // factory seeks that party.
            if (QLatin1String(c.file) == QLatin1String("GWDL.DBF"))
                test::AppendRows(OpenDocumentTable, {{{"GWD01", kParty}, {"GWD03", "가나상사"}}});
            test::AppendRows(c.open, {c.row});

            // Declared before the form, so that it is destroyed after it even when a failed
            // assertion leaves the test early.
            DataTable party;
            std::unique_ptr<RecordForm> form = c.make(party);
            form->show();
            QApplication::processEvents();
            // Only the listing form has a select step, which shows the listing by its number; the
            // others are expected to stand on their single row once shown.
            if (c.select)
                c.select(form.get());
            auto edit = [&](const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); };
            // The edit has to begin before the other handle writes. That order is what makes the
            // form's copy of the record stale; reversed, the form would simply load the new value.
            ASSERT_TRUE(form->editCommand());
            ASSERT_EQ(form->mode(), RecordForm::Mode::Edit);

            // Another workstation stores its change meanwhile.
            {
                // The handle lives only in this block, so its table is closed again before the
                // form saves.
                DataTable other;
                c.open(other);
                gwdb::Table &t = other.table();
                t.editRecord(1, [&] { t.setText(t.fieldIndexOrThrow(QString::fromLatin1(c.otherField)), cp949::encode(theirs)); });
            }

            // For the staff form, the merge run types into xEdit20 while GWM01 changes underneath;
            // the conflict run types into xEdit01, the control of GWM01 itself.
            edit(sameField ? c.shownEdit : c.typedEdit)->SetText(mine);
            // Queued before the save, which waits for the reply if it asks. The merge run must not
            // use it, as the empty question list below confirms.
            prompts.answerYes();
            form->saveCommand();
            const QJsonObject row = storedRow(folders.dataFolder() + QLatin1String(c.file));
            EXPECT_TRUE(form->isBrowsing());
            // The other workstation's value is expected in both runs: merged into the saved record
            // in one, reloaded after Yes in the other.
            EXPECT_EQ(edit(c.shownEdit)->Text().trimmed(), theirs);
            EXPECT_EQ(storedText(row, c.otherField), theirs);
            if (sameField) {
                ASSERT_EQ(prompts.questions().size(), 1);
                const QString question = prompts.questions().at(0);
                EXPECT_TRUE(question.startsWith(QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.")));
                // The question names the control's caption and not the field: for the staff form
                // it must contain 직원성명, not GWM01.
                EXPECT_TRUE(question.contains(QStringLiteral("함께 변경된 항목 : ") + QString::fromUtf8(c.caption)))
                    << question.toStdString();
            } else {
                EXPECT_EQ(prompts.questions(), QStringList());
                EXPECT_EQ(storedText(row, c.typedField), mine);
                EXPECT_EQ(edit(c.typedEdit)->Text().trimmed(), mine);
            }
            // The form goes first, while the party table, the clock and the right checker it may
            // use are still in place. The last two and the edition are shared by the whole
            // process, so they are reset for the tests that follow.
            form.reset();
            RecordForm::setRightChecker({});
            setClock({});
            session().edition = 1;
        }
    }
}
