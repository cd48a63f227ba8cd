// The reservation desk's new entries (from the command bar and from a call),
// the hourly reception check and saving with the automatic customer.

#include "reservations/gwr_main.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/desk_customer.h"
#include "data/query_routines.h"
#include "engine/condition.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"
#include "reservations/gwmscan.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

namespace {

// Both formats are zero-padded with the largest unit first, so comparing the texts compares the
// moments: "09:30" sorts before "10:00". endTimeValid relies on this.
const QString kDate = QStringLiteral("yyyy.MM.dd");
const QString kTime = QStringLiteral("HH:mm");

QString storedPhone(const QString &typed)
{
    return FormatPhoneNumber(KeepDigits(typed));
}

// CID12 / CID34 / CID27 and their last-four keys from the three phones.
void setPhoneKeys(const std::function<void(const char *, const QString &)> &set, const QString &m12,
                  const QString &m34, const QString &m27)
{
    // The second key's field name is the first with an N appended, so CID12 takes the digits and
    // CID12N the tail. Values go out through set, which lets the caller decide for each field
    // whether it is written.
    for (const auto &[field, typed] : {std::pair{"CID12", m12}, std::pair{"CID34", m34}, std::pair{"CID27", m27}}) {
        const PhoneKey key = MakePhoneKey(typed);
        set(field, key.digits);
        set((QByteArray(field) + 'N').constData(), key.tail);
    }
}

} // namespace

// --- the hourly reception check ----------------------------------------------

bool TFormGWRMain::CheckHourlyLimit()
{
    if (!m_settings.check)
        return false;
    tickClock();
    const QString today = currentDateTime().date().toString(kDate);
    const QString now = m_clockLabel->text().left(5);
    const QString hour = now.left(2);
    gwdb::Cursor &view = m_view.cursor();
    view.setOrder(QByteArrayLiteral("GWR03"));
    if (!view.seek(today.toLatin1()))
        return false;
    // The count covers the current clock hour, not the length of the band: at 10:20 a band from
    // 09:00 to 11:59 with limit 50 is tested against the receptions of hour 10.
    const Condition thisHour = Condition::compare("GWR03", CompareOp::Equal, today.toLatin1())
                               && Condition::compare("GWR04", CompareOp::Equal, hour.toLatin1())
                               && Condition::notDeleted();
    bool triggered = false;
    for (const GwrBand &band : m_settings.bands) {
        // Texts are compared, which needs zero-padded HH:MM on both sides. Both ends belong to the
        // band: 11:59 is still inside one that ends at 11:59.
        if (!band.on || now < band.from || now > band.to)
            continue;
        const qint64 count = view.countMatching(thisHour);
        // The limit is reached at equality, so 50 receptions trigger a limit of 50. The test for
        // more than zero keeps a limit that reads as 0 from triggering in an empty hour.
        if (count > 0 && count >= StrToIntSafe(band.limit)) {
            triggered = true;
            break;
        }
    }
    if (triggered)
        ShowInfoMessage(QStringLiteral("금일 일자 : ") + today + QStringLiteral("\r현재 시간 : ") + now
                        + QStringLiteral("\r\r알림 : 시간별 예약건수 제한 설정\r\r{예약접수관리-환경설정}에서 확인 요망"));
    return triggered;
}

// --- new entries ---------------------------------------------------------------

void TFormGWRMain::newEntryCommand()
{
    if (!isBrowsing() || !checkRight(addRight()))
        return;
    // The result is not used: reaching the limit shows a message, but the new entry goes on.
    CheckHourlyLimit();
    TFormGWMScan scan(m_gwm, this);
    withClockStopped([&] { prompts().execDialog(&scan); });
    if (scan.Result == QLatin1String("CANCEL"))
        return;
    EntryStamp = MakeTimeStampId();
    setMode(Mode::Add);
    prepareNewEntry();
    if (scan.Result == QLatin1String("FOUND")) {
        gwdb::Cursor customer(m_gwm.table(), nullptr);
        if (customer.go(scan.ChosenRecNo)) {
            fillCustomer(customer);
            showPast(CustomerCode);
        }
        m_date01->setFocus();
    } else if (scan.Result == QLatin1String("NEW")) {
        const QString text = scan.SearchText;
        switch (scan.SearchKind) {
        case 0:
            edit("xEditR21")->SetText(text);
            break;
        case 1:
            edit("xEditM14")->SetText(text);
            break;
        case 2:
            // Numbers starting with 01 go to the mobile field and the rest to the home phone: one
            // starting 010 lands in xEditM12, one starting 02 in xEditM34.
            edit(text.startsWith(QLatin1String("01")) ? "xEditM12" : "xEditM34")->SetText(storedPhone(text));
            break;
        default:
            break;
        }
        edit("xEditR21")->setFocus();
        edit("xEditR21")->selectAll();
    }
}

// With a code, the customer's past and data are loaded and the focus goes to the date; without
// one, only the phone is carried over and the focus goes to the name. An entry in progress is not
// checked for here, so bringUpEntryForCaller settles that before calling.
void TFormGWRMain::StartEntryForCaller(const QString &code, const QString &phone)
{
    m_gwm.table(); // refuses with its message while the tables are closed
    setMode(Mode::Add);
    prepareNewEntry();
    const QString trimmed = code.trimmed();
    if (!trimmed.isEmpty()) {
        // The code is padded with blanks on the left to ten characters, so "123" becomes seven
        // blanks and "123". showPast and the GWM05 lookup both get this form.
        CustomerCode = PadLeftWith(trimmed, 10, QLatin1Char(' '));
        showPast(CustomerCode);
        const quint32 recno = SeekKey(m_gwm, QStringLiteral("GWM05"), CustomerCode, false);
        gwdb::Cursor customer(m_gwm.table(), nullptr);
        // A record number of 0 means the code was not found; the entry then keeps the code, but
        // fillCustomer is skipped.
        if (recno && customer.go(recno))
            fillCustomer(customer);
        m_date01->setFocus();
        return;
    }
    CustomerCode.clear();
    const QString number = phone.trimmed();
    if (!number.isEmpty())
        edit(number.startsWith(QLatin1String("01")) ? "xEditM12" : "xEditM34")->SetText(storedPhone(number));
    edit("xEditR21")->setFocus();
    edit("xEditR21")->selectAll();
}

bool TFormGWRMain::bringUpEntryForCaller(const QString &code, const QString &phone)
{
    bool started = false;
    RunAction([&] {
        if (!checkRight(addRight()))
            return;
        if (isEditing()) {
            if (!AskYesNo(QStringLiteral("입력 중인 예약 자료가 있습니다.\r\r입력 중인 자료를 취소하고\r"
                                         "전화 고객의 예약을 새로 접수하겠습니까 ?")))
                return;
            // The old entry is cancelled before the new one starts, since StartEntryForCaller sets
            // Add whatever mode the form is in.
            cancelCommand();
        }
        show();
        raise();
        activateWindow();
        StartEntryForCaller(code, phone);
        started = true;
    });
    return started;
}

// --- saving -------------------------------------------------------------------

bool TFormGWRMain::endTimeValid()
{
    // The times are compared only when start and end fall on the same date; across dates an end at
    // 09:00 may follow a start at 18:00. A blank end date or time leaves nothing to check.
    if (m_endDateBlank || m_endTimeBlank || m_date12->date() != m_date01->date())
        return true;
    const QString start = m_time02->time().toString(kTime);
    const QString end = m_time13->time().toString(kTime);
    if (end >= start)
        return true;
    ShowInfoMessage(QStringLiteral("예약종료 시간은 예약시간 이후로 입력해야 합니다. 확인요망"));
    m_time13->setFocus();
    return false;
}

bool TFormGWRMain::duplicateCustomer()
{
    // These are the conditions under which SaveEntry appends a customer, so entries that will not
    // create one are not compared. A change to one place has to be made in the other.
    if (!m_settings.autoCustomer || !isAdding() || !CustomerCode.trimmed().isEmpty())
        return false;
    const QString mobile = edit("xEditM12")->Text();
    // Only a full mobile number starts the comparison.
    if (KeepDigits(mobile).size() < 7)
        return false;
    // One match among the three phones is enough. The mobile number opens the comparison, so an
    // entry with only a home phone does not get this far.
    if (!CustomerHasPhoneKey(m_gwm, mobile) && !CustomerHasPhoneKey(m_gwm, edit("xEditM34")->Text())
        && !CustomerHasPhoneKey(m_gwm, edit("xEditM27")->Text()))
        return false;
    ShowInfoMessage(QStringLiteral("휴대전화 : ") + edit("xEditM12")->Text() + QStringLiteral("\r\r자택번호 : ")
                    + edit("xEditM34")->Text() + QStringLiteral("\r\r회사번호 : ") + edit("xEditM27")->Text()
                    + QStringLiteral("\r\r이미 존재하는 고객을 신규로 중복 저장할수 없습니다.\r고객 전화번호 확인요망"));
    edit("xEditM12")->setFocus();
    return true;
}

RecordForm::EditedRecord TFormGWRMain::editedRecord()
{
    if (!m_gwr.isOpen())
        return {};
    return {&m_gwr.cursor(), currentRecNo()};
}

bool TFormGWRMain::writeEntry(bool)
{
    // The checks run before anything is written; each shows its own message and moves the focus to
    // the field concerned.
    if (!endTimeValid() || duplicateCustomer())
        return false;
    SaveEntry();
    return true;
}

// The new customer starts here without name or phones; SaveEntry hands those over from
// deskCustomer when it calls SaveDeskEntry.
QString TFormGWRMain::appendCustomer()
{
    NewDeskCustomer customer;
    customer.date = edit("xEditR03")->Text();
    customer.group = QStringLiteral("예약접수");
    customer.dmTarget = 1;
    return AppendDeskCustomer(m_gwm, customer);
}

std::optional<QList<const QWidget *>> TFormGWRMain::controlsOf(const QString &field) const
{
    // The phone keys follow their phone.
    static const QHash<QString, QStringList> shownBy = [] {
        QHash<QString, QStringList> m;
        for (const char *n : {"R03", "R04", "R21", "M14", "M12", "M34", "M27"})
            m.insert(QStringLiteral("GW") + QLatin1String(n), {QStringLiteral("xEdit") + QLatin1String(n)});
        // Each phone answers for three fields: xEditM12 stands behind GWM12, CID12 and CID12N, so
        // the number and its keys are judged shown or changed together.
        for (const char *n : {"12", "34", "27"}) {
            const QStringList phone = {QStringLiteral("xEditM") + QLatin1String(n)};
            m.insert(QStringLiteral("CID") + QLatin1String(n), phone);
            m.insert(QStringLiteral("CID") + QLatin1String(n) + QLatin1Char('N'), phone);
        }
        m.insert(QStringLiteral("GWR01"), {QStringLiteral("DateR01")});
        m.insert(QStringLiteral("GWR02"), {QStringLiteral("TimeR02")});
        m.insert(QStringLiteral("GWR11"), {QStringLiteral("SpinR11")});
        m.insert(QStringLiteral("GWR12"), {QStringLiteral("DateR12")});
        m.insert(QStringLiteral("GWR13"), {QStringLiteral("TimeR13")});
        m.insert(QStringLiteral("GWR10"), {QStringLiteral("MemoR10")});
        return m;
    }();
    return controlsNamed(shownBy, field);
}

void TFormGWRMain::writeReservation(gwdb::Table &t, bool adding, const QString &code)
{
    // A value whose controls still show what they showed is written as shown.
    auto idx = [&](const char *f) { return unlessAsShown(t, QString::fromLatin1(f)); };
    auto set = [&](const char *f, const QString &v) {
        if (const int i = idx(f); i >= 0)
            t.setText(i, cp949::encode(v));
    };
    const QString m12 = edit("xEditM12")->Text();
    const QString m34 = edit("xEditM34")->Text();
    const QString m27 = edit("xEditM27")->Text();
    set("GWR20", code);
    // The stamp is written when the record is added and is left alone by later edits.
    if (adding)
        set("GWR99", EntryStamp);
    set("GWR03", edit("xEditR03")->Text());
    set("GWR04", edit("xEditR04")->Text());
    set("GWR21", LeftTrimmed(edit("xEditR21")->Text()));
    set("GWM14", LeftTrimmed(edit("xEditM14")->Text()));
    set("GWM12", storedPhone(m12));
    set("GWM34", storedPhone(m34));
    set("GWM27", storedPhone(m27));
    set("GWR01", m_date01->date().toString(kDate));
    set("GWR02", m_time02->time().toString(kTime));
    if (const int i = idx("GWR11"); i >= 0)
        t.setNumber(i, m_people->value());
    if (const int i = idx("GWR10"); i >= 0)
        t.setMemo(i, cp949::encode(MemoWithCrLf(m_notes->toPlainText().trimmed())));
    set("GWR12", m_endDateBlank ? QString() : m_date12->date().toString(kDate));
    set("GWR13", m_endTimeBlank ? QString() : m_time13->time().toString(kTime));
    setPhoneKeys(set, m12, m34, m27);
}

DeskCustomerUpdate TFormGWRMain::deskCustomer() const
{
    DeskCustomerUpdate u;
    u.name = LeftTrimmed(edit("xEditR21")->Text());
    u.carNumber = LeftTrimmed(edit("xEditM14")->Text());
    u.mobile = edit("xEditM12")->Text();
    u.homePhone = edit("xEditM34")->Text();
    u.officePhone = edit("xEditM27")->Text();
    u.visitDate = edit("xEditR03")->Text();
    return u;
}

void TFormGWRMain::SaveEntry()
{
    const bool adding = isAdding();
    if (m_settings.autoCustomer && adding && CustomerCode.trimmed().isEmpty())
        CustomerCode = appendCustomer();
    gwdb::Table &t = m_gwr.table();
    // For an edit this number stays; for an added record the lambda below replaces it with the new
    // one, which goRecNo needs to select the saved row.
    quint32 recno = currentRecNo();
    // The reservation is written under the customer's lock with the code
    // the customer holds then (another workstation may have changed it
    // since the lookup), and the customer is updated in the same step.
    const DeskCustomerUpdate typed = deskCustomer();
    const DeskSave saved = SaveDeskEntry(m_gwm, CustomerCode, m_entryStart, [&](const QString &code) {
        if (adding) {
            recno = t.appendRecord([&] { writeReservation(t, true, code); });
        } else {
            guardedWrite(t, [&] {
                writeReservation(t, false, code);
            });
        }
    }, m_settings.autoCustomer ? &typed : nullptr);
    CustomerCode = saved.code;
    const QString notice = DeskSaveNotice(saved);
    QApplication::beep();
    hidePast();
    // The list is reloaded before goRecNo so that an added record is there to go to, and the
    // notice waits until the form is settled.
    m_listModel->reload();
    goRecNo(recno);
    if (!notice.isEmpty())
        ShowInfoMessage(notice);
}

} // namespace gw
