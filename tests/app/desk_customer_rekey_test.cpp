// The consultation and reservation desks when another workstation (a second
// process on the same data folder) changes the code of the entry's customer
// (the customer list's key-number change) or deletes the customer between
// the lookup (or F3) and F12. A re-keyed customer is followed: the entry is
// saved under the customer's new code, the customer takes what the user
// typed, and the user is told. A deleted customer leaves the entry under
// the code it had and the customer as it is, and the user is told. Tables
// read back by python3-dbfread.
#include "consultations/gwtel_main.h"
#include "core/clock.h"
#include "core/session.h"
#include "customers/customer_records.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "data/tables_support.h"
#include "foundation/txedit.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_settings.h"
#include "tests/app/customer_rekey_child.h"
#include "tests/support/data_folder_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/second_process.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace gw;
using namespace gw::test;

namespace {

using Fields = QList<QPair<const char *, const char *>>;

const QString kOld = QStringLiteral("         1");
const QString kNew = QStringLiteral("         7");

// One desk as the test drives it.
struct Desk {
    const char *name;
    void (*openEntries)(DataTable &);
    const char *file;        // the entries' table
    const char *codeField;   // the entry's customer code
    const char *nameEdit;    // the control of the customer's name
    const char *nameField;   // where the entry keeps the name
    Fields stored;           // an entry of the customer, for F3
};

const Desk kConsultation{"Consultation", OpenConsultTable, "GWT.DBF", "GWT05", "xEdit01", "GWT01",
                         {{"GWT07", "2026.03.01"}, {"GWT50", "10:00"}, {"GWT01", "가나"}, {"GWT12", "010-1111-2222"},
                          {"GWT40", "0"}, {"GWT41", "처리대기"}}};
const Desk kReservation{"Reservation", OpenReservationTable, "GWR.DBF", "GWR20", "xEditR21", "GWR21",
                        {{"GWR01", "2026.03.01"}, {"GWR02", "12:00"}, {"GWR03", "2026.03.01"}, {"GWR04", "12:00"},
                         {"GWR21", "가나"}, {"GWM12", "010-1111-2222"}}};

struct Case {
    const char *name;
    const Desk *desk;
    bool edit;           // F3 on the customer's stored entry; else F2 and the lookup
    const char *other;   // "rekey" or "delete"
};

const Case kCases[] = {
    {"ConsultationNewEntryFollowsTheNewCode", &kConsultation, false, "rekey"},
    {"ConsultationEditFollowsTheNewCode", &kConsultation, true, "rekey"},
    {"ConsultationNewEntryForADeletedCustomer", &kConsultation, false, "delete"},
    {"ReservationNewEntryFollowsTheNewCode", &kReservation, false, "rekey"},
    {"ReservationEditFollowsTheNewCode", &kReservation, true, "rekey"},
    {"ReservationNewEntryForADeletedCustomer", &kReservation, false, "delete"},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class DeskCustomerRekeyRace : public DataFolderFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        session().setLoginsOff();
        RecordForm::setRightChecker({});
        setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(10, 30)); });
        WriteGwrSettings(GwrSettings{});
    }
    void TearDown() override
    {
        form.reset();
        RecordForm::setRightChecker({});
        setClock({});
    }

    void press(Qt::Key key) { QTest::keyClick(FocusedIn(form.get()), key); }
    QString mode() const
    {
        if (auto *box = form->findChild<QGroupBox *>(QStringLiteral("GroupBoxMain")))
            return box->title();
        return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text();
    }
    // F2 and the lookup: the customer's name typed, Enter searches, Enter
    // takes the one match.
    void lookUpTheCustomer()
    {
        prompts.answerDialog([](QDialog *d) {
            QTest::keyClick(FocusedIn(d), Qt::Key_1, Qt::AltModifier);
            TypeText(FocusedIn(d), QStringLiteral("가나"));
            QTest::keyClick(FocusedIn(d), Qt::Key_Return);
            QTest::keyClick(FocusedIn(d), Qt::Key_Return);
            return d->result();
        });
        press(Qt::Key_F2);
    }
    // The user's new name for the customer, typed over the shown one.
    void typeName(const char *control)
    {
        auto *name = form->findChild<TxEdit *>(QLatin1String(control));
        name->setFocus();
        name->selectAll();
        TypeText(FocusedIn(form.get()), QStringLiteral("새이름"));
    }

    std::unique_ptr<RecordForm> form;
};

} // namespace

// The other workstation: changes customer 1's code to 7 everywhere it is
// kept, or deletes customer 1, as the customer list does.
TEST(DeskCustomerRekeyChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a desk race test";
    RekeyOrDeleteCustomerOne(args, kOld, kNew);
}

TEST_P(DeskCustomerRekeyRace, TheEntryGoesUnderTheCodeTheCustomerHoldsAndTheUserIsTold)
{
    const Case &c = GetParam();
    const Desk &desk = *c.desk;
    appendRows(&OpenCustomerTable, {{{"GWM05", kOld}, {"GWM01", "가나"}, {"GWM04", "단골"}, {"GWM12", "010-1111-2222"},
                                     {"CID12", "01011112222"}, {"GWM70", "2026.01.01"}}});
    if (c.edit) {
        QList<QPair<QString, QString>> row{{QString::fromLatin1(desk.codeField), kOld}};
        for (const auto &[name, value] : desk.stored)
            row.append({QString::fromLatin1(name), QString::fromUtf8(value)});
        appendRows(desk.openEntries, {row});
    }
    if (&desk == &kConsultation)
        form = std::make_unique<TFormGWTelMain>();
    else
        form = std::make_unique<TFormGWRMain>();
    form->show();
    QApplication::setActiveWindow(form.get());
    if (c.edit) {
        press(Qt::Key_F3);
        ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    } else {
        lookUpTheCustomer();
        ASSERT_EQ(mode(), QStringLiteral("자료입력"));
    }
    {
        SecondProcess other(QStringLiteral("DeskCustomerRekeyChild.OtherWorkstation"), {QString::fromLatin1(c.other)});
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    typeName(desk.nameEdit);
    press(Qt::Key_F12);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));

    const bool rekeyed = qstrcmp(c.other, "rekey") == 0;
    const QJsonArray entries = records(QString::fromLatin1(desk.file));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(field(entries, 0, desk.codeField), rekeyed ? kNew : kOld);
    EXPECT_EQ(field(entries, 0, desk.nameField), QStringLiteral("새이름"));
    const QJsonArray customers = records(QStringLiteral("GWM.DBF"), !rekeyed);
    ASSERT_EQ(customers.size(), 1);
    if (rekeyed) {
        // The customer under its new code takes what the user typed.
        EXPECT_EQ(field(customers, 0, "GWM05"), kNew);
        EXPECT_EQ(field(customers, 0, "GWM01"), QStringLiteral("새이름"));
        EXPECT_EQ(field(customers, 0, "GWM70"), QString::fromLatin1(c.edit ? "2026.03.01" : "2026.03.09"));
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("다른 작업자가 이 고객의 관리번호를 1에서 7(으)로 변경하였습니다.\r"
                                             "입력한 내용은 변경된 관리번호로 저장되었습니다.")});
    } else {
        // A deleted customer is left as it is.
        EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());
        EXPECT_EQ(field(customers, 0, "GWM01"), QStringLiteral("가나"));
        EXPECT_EQ(field(customers, 0, "GWM70"), QStringLiteral("2026.01.01"));
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("다른 작업자가 이 고객자료를 삭제하였습니다.\r입력한 내용은 접수자료에만 "
                                             "저장되었고, 고객자료는 변경하지 않았습니다.")});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeskCustomerRekeyRace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
