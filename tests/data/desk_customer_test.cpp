// The customer of a desk entry: found by the five phone keys, made with the
// next free code, updated from the desk with the customer form's keys and
// search texts, and written back with only what the entry changed while
// another workstation (a second process) changes the same customers;
// GWM.DBF read back by python3-dbfread.
#include "data/desk_customer.h"

#include "data/tables_customer.h"
#include "engine/table.h"
#include "tests/support/data_folder_fixture.h"
#include "tests/support/second_process.h"

#include <functional>

using namespace gw;
using namespace gw::test;

namespace {

class DeskCustomer : public DataFolderFixture {
protected:
    QJsonObject customer(int row) { return records(QStringLiteral("GWM.DBF")).at(row).toObject(); }
    static QString value(const QJsonObject &o, const char *field) { return o.value(QLatin1String(field)).toString(); }
};

} // namespace

TEST_F(DeskCustomer, FoundByAnyOfTheFivePhoneKeysOnlyWhenNotDeletedAndLongerThanSixDigits)
{
    appendRows(&OpenCustomerTable, {{{"GWM05", "         1"}, {"CID12", "01011112222"}},
                                    {{"GWM05", "         2"}, {"CID27B", "0244445555"}},
                                    {{"GWM05", "         3"}, {"CID28", "0277778888"}},
                                    {{"GWM05", "         4"}, {"CID34B", "0312223333"}}});
    {
        DataTable t;
        OpenCustomerTable(t);
        t.table().editRecord(4, [&t] { t.table().markDeleted(); });
    }
    DataTable gwm;
    OpenCustomerTable(gwm);
    const std::pair<const char *, bool> cases[] = {
        {"010-1111-2222", true},
        {"02-4444-5555", true},     // office 2
        {"02-7777-8888", false},    // a fax is no phone key
        {"031-222-3333", false},    // the only holder is deleted
        {"444555", false},          // six digits never match
        {"", false},
    };
    for (const auto &[typed, found] : cases)
        EXPECT_EQ(CustomerHasPhoneKey(gwm, QString::fromUtf8(typed)), found) << typed;
}

TEST_F(DeskCustomer, MadeWithTheNextFreeCodeAndUpdatedAsTheCustomerFormWouldStoreIt)
{
    DataTable gwm;
    OpenCustomerTable(gwm);
    NewDeskCustomer made;
    made.date = QStringLiteral("2026.03.09");
    made.group = QStringLiteral(" 상담 ");
    made.dmTarget = 2;
    made.note = QStringLiteral("상담접수");
    EXPECT_EQ(AppendDeskCustomer(gwm, made), QStringLiteral("         1"));
    made.note.clear();
    EXPECT_EQ(AppendDeskCustomer(gwm, made), QStringLiteral("         2"));
    EXPECT_FALSE(gwm.table().isRecordLocked(1));

    // The second customer already has a second office number and an
    // address; the desk changes the name, the mobile and the home phone.
    gwm.table().editRecord(2, [&gwm] {
        gwdb::Table &t = gwm.table();
        t.setText(t.fieldIndexOrThrow(u"GWM27B"), "02-444-5555");
        t.setText(t.fieldIndexOrThrow(u"GWM22"), cp949::encode(QStringLiteral("서울  중구")));
        t.setText(t.fieldIndexOrThrow(u"GWM01"), cp949::encode(QStringLiteral("옛이름")));
    });
    DeskCustomerUpdate u;
    u.name = QStringLiteral("새이름");
    u.mobile = QStringLiteral("010-1234-5678");
    u.homePhone = QStringLiteral("02-555-1234");
    u.homeAddress1 = QStringLiteral("부산 진구");
    u.visitDate = QStringLiteral("2026.03.10");
    // A customer the save has just made: nothing was shown, all is written.
    DeskEntryStart made2;
    made2.newEntry = true;
    QString savedUnder;
    const auto entry = [&savedUnder](const QString &code) { savedUnder = code; };
    EXPECT_TRUE(SaveDeskEntry(gwm, QStringLiteral("2"), made2, entry, &u).found());
    EXPECT_EQ(savedUnder, QStringLiteral("         2"));
    const DeskSave none = SaveDeskEntry(gwm, QStringLiteral("9"), made2, entry, &u);
    EXPECT_EQ(none.customer, DeskCustomerFound::None);
    EXPECT_EQ(savedUnder, QStringLiteral("9"));
    EXPECT_FALSE(gwm.table().isRecordLocked(2));
    gwm.close();

    const QJsonObject first = customer(0);
    EXPECT_EQ(value(first, "GWM07"), QStringLiteral("2026.03.09"));
    EXPECT_EQ(value(first, "GWM04"), QStringLiteral("상담"));
    EXPECT_EQ(value(first, "GWM39"), QStringLiteral("2"));
    const QJsonObject second = customer(1);
    EXPECT_EQ(value(second, "GWM05"), QStringLiteral("         2"));
    EXPECT_EQ(value(second, "GWM01"), QStringLiteral("새이름"));
    EXPECT_EQ(value(second, "GWM12"), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(value(second, "CID12"), QStringLiteral("01012345678"));
    EXPECT_EQ(value(second, "CID12N"), QStringLiteral("5678"));
    EXPECT_EQ(value(second, "GWM34"), QStringLiteral(" 02-555-1234"));
    EXPECT_EQ(value(second, "CID34"), QStringLiteral("025551234"));
    EXPECT_EQ(value(second, "GWM27B"), QStringLiteral("02-444-5555"));   // kept
    EXPECT_EQ(value(second, "GWM70"), QStringLiteral("2026.03.10"));
    // Every phone and address the record holds, as the customer form keys them.
    EXPECT_EQ(value(second, "GWM65"), QStringLiteral("01012345678025551234024445555"));
    EXPECT_EQ(value(second, "GWM66"), QStringLiteral("부산 진구서울 중구"));
    EXPECT_EQ(value(second, "GWM04"), QStringLiteral("상담"));   // unset: kept
}

namespace {

using Fields = QList<QPair<const char *, const char *>>;

// One customer per case: what the other workstation stores into it after
// the entry began, how the entry began and what the user typed, what the
// save found, and what the customer must hold afterwards.
struct WriteBackCase {
    const char *name;
    std::function<void(gwdb::Table &)> other;   // inside editRecord; none: no change
    bool newEntry;
    DeskCustomerUpdate shown;
    DeskCustomerUpdate typed;
    DeskCustomerFound found;
    QStringList keptTheirs;
    Fields stored;   // as read back (deleted ones among the deleted)
    const char *savedUnder = nullptr;   // the code the entry went under; none: the case's own
};

void setField(gwdb::Table &t, const char *field, const char *value)
{
    t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(QString::fromUtf8(value)));
}

// A desk's view of the customer as it is appended below.
DeskCustomerUpdate picked(const char *visit = "2026.03.09")
{
    DeskCustomerUpdate u;
    u.name = QStringLiteral("가나");
    u.carNumber = QStringLiteral("12가3456");
    u.mobile = QStringLiteral("010-1111-2222");
    u.visitDate = QString::fromLatin1(visit);
    return u;
}

DeskCustomerUpdate with(DeskCustomerUpdate u, std::optional<QString> DeskCustomerUpdate::*field, const char *value)
{
    u.*field = QString::fromUtf8(value);
    return u;
}

QList<WriteBackCase> writeBackCases()
{
    const auto theirs = [](const char *field, const char *value) {
        return [field, value](gwdb::Table &t) { setField(t, field, value); };
    };
    DeskCustomerUpdate old = picked("2025.01.01");
    old.name = QStringLiteral("옛이름");
    old.mobile = QStringLiteral("010-0000-0000");
    return {
        {"a field the user left keeps the other workstation's change", theirs("GWM01", "다른이름"), true, picked(),
         with(picked(), &DeskCustomerUpdate::carNumber, "34나5678"), DeskCustomerFound::Same, {},
         {{"GWM01", "다른이름"}, {"GWM14", "34나5678"}, {"GWM12", "010-1111-2222"}, {"GWM70", "2026.03.09"}}},
        {"both changed the mobile: the other's stays and is named",
         [](gwdb::Table &t) {
             setField(t, "GWM12", "010-9999-8888");
             setField(t, "CID12", "01099998888");
         },
         true, picked(), with(picked(), &DeskCustomerUpdate::mobile, "010-3333-4444"), DeskCustomerFound::Same,
         {QStringLiteral("휴대폰")},
         {{"GWM12", "010-9999-8888"}, {"CID12", "01099998888"}}},
        {"both stored the same mobile: nothing to name",
         [](gwdb::Table &t) {
             setField(t, "GWM12", "010-3333-4444");
             setField(t, "CID12", "01033334444");
         },
         true, picked(),
         with(picked(), &DeskCustomerUpdate::mobile, "010-3333-4444"), DeskCustomerFound::Same, {},
         {{"GWM12", "010-3333-4444"}, {"CID12", "01033334444"}}},
        {"an old entry edited writes only what the user changed in it", {}, false, old,
         with(old, &DeskCustomerUpdate::carNumber, "34나5678"), DeskCustomerFound::Same, {},
         {{"GWM01", "가나"}, {"GWM12", "010-1111-2222"}, {"GWM14", "34나5678"}, {"GWM70", "2026.01.01"}}},
        {"a customer deleted meanwhile is left alone", [](gwdb::Table &t) { t.markDeleted(); }, true, picked(),
         with(picked(), &DeskCustomerUpdate::name, "새이름"), DeskCustomerFound::Gone, {},
         {{"GWM01", "가나"}, {"GWM70", "2026.01.01"}}},
        {"a customer re-keyed meanwhile is followed to its new code", theirs("GWM05", "        99"), true, picked(),
         with(picked(), &DeskCustomerUpdate::name, "새이름"), DeskCustomerFound::Rekeyed, {},
         {{"GWM05", "        99"}, {"GWM01", "새이름"}, {"GWM70", "2026.03.09"}}, "        99"},
    };
}

QString codeOf(int row)
{
    return QStringLiteral("%1").arg(row + 1, 10);
}

class DeskWriteBackRace : public DeskCustomer {};

} // namespace

// The other workstation: stores each case's change into its customer.
TEST(DeskWriteBackChild, ChangesTheCustomers)
{
    if (SecondProcessArgs().isEmpty())
        GTEST_SKIP() << "runs only as the second process of a write-back test";
    DataTable gwm;
    OpenCustomerTable(gwm);
    const QList<WriteBackCase> cases = writeBackCases();
    for (int i = 0; i < cases.size(); ++i)
        if (cases[i].other)
            gwm.table().editRecord(quint32(i + 1), [&] { cases[i].other(gwm.table()); });
    TellParent("changed");
}

TEST_F(DeskWriteBackRace, WritesOnlyWhatTheEntryChangedAndNeverOverAnotherWorkstationsChange)
{
    const QList<WriteBackCase> cases = writeBackCases();
    for (int i = 0; i < cases.size(); ++i)
        appendRows(&OpenCustomerTable, {{{"GWM05", codeOf(i)},
                                         {"GWM19", QString::number(i)},
                                         {"GWM01", "가나"},
                                         {"GWM14", "12가3456"},
                                         {"GWM12", "010-1111-2222"},
                                         {"CID12", "01011112222"},
                                         {"GWM70", "2026.01.01"}}});
    DataTable gwm;
    OpenCustomerTable(gwm);
    QList<DeskEntryStart> starts;
    for (int i = 0; i < cases.size(); ++i)
        starts.append({NoteDeskCustomer(gwm, codeOf(i)), cases[i].shown, cases[i].newEntry});

    SecondProcess other(QStringLiteral("DeskWriteBackChild.ChangesTheCustomers"), {QStringLiteral("change")});
    ASSERT_TRUE(other.waitForLine("changed")) << other.output().constData();
    ASSERT_TRUE(other.finish()) << other.output().constData();

    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const quint32 recno = quint32(i + 1);
        QString savedUnder;
        bool underLock = false;
        const DeskSave done = SaveDeskEntry(gwm, codeOf(i), starts[i], [&](const QString &code) {
            savedUnder = code;
            underLock = gwm.table().isRecordLocked(recno);
        }, &cases[i].typed);
        EXPECT_EQ(done.customer, cases[i].found);
        EXPECT_EQ(done.keptTheirs, cases[i].keptTheirs);
        // The entry is written with the code settled under the customer's
        // lock, while it is held.
        EXPECT_EQ(done.code, cases[i].savedUnder ? QString::fromLatin1(cases[i].savedUnder) : codeOf(i));
        EXPECT_EQ(savedUnder, done.code);
        EXPECT_TRUE(underLock);
        EXPECT_FALSE(gwm.table().isRecordLocked(recno));
    }
    gwm.close();

    // Each case's customer by its member number, deleted ones included.
    QHash<QString, QJsonObject> byCase;
    for (const bool deleted : {false, true}) {
        const QJsonArray rows = records(QStringLiteral("GWM.DBF"), deleted);
        for (int r = 0; r < rows.size(); ++r)
            byCase.insert(value(rows.at(r).toObject(), "GWM19"), rows.at(r).toObject());
    }
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(byCase.contains(QString::number(i)));
        for (const auto &[name, expected] : cases[i].stored)
            EXPECT_EQ(value(byCase.value(QString::number(i)), name), QString::fromUtf8(expected)) << name;
    }
    // The notice says what the user is to know, one paragraph each.
    const QString kept = QStringLiteral("다른 작업자가 고객자료의 휴대폰, 회사주소을(를) 먼저 변경하였습니다.\r입력한 내용은 "
                                        "접수자료에만 저장되었고, 고객자료의 해당 항목은 변경하지 않았습니다.");
    const QStringList both{QStringLiteral("휴대폰"), QStringLiteral("회사주소")};
    const QString one = QStringLiteral("         1");
    const QString nine = QStringLiteral("         9");
    EXPECT_EQ(DeskSaveNotice({DeskCustomerFound::Same, one, one, both}), kept);
    EXPECT_TRUE(DeskSaveNotice({DeskCustomerFound::Same, one, one, {}}).isEmpty());
    EXPECT_TRUE(DeskSaveNotice({DeskCustomerFound::None, one, one, {}}).isEmpty());
    EXPECT_EQ(DeskSaveNotice({DeskCustomerFound::Rekeyed, nine, one, both}),
              QStringLiteral("다른 작업자가 이 고객의 관리번호를 1에서 9(으)로 변경하였습니다.\r입력한 내용은 변경된 "
                             "관리번호로 저장되었습니다.\r\r")
                  + kept);
    EXPECT_EQ(DeskSaveNotice({DeskCustomerFound::Gone, one, one, {}}),
              QStringLiteral("다른 작업자가 이 고객자료를 삭제하였습니다.\r입력한 내용은 접수자료에만 저장되었고, "
                             "고객자료는 변경하지 않았습니다."));
}
