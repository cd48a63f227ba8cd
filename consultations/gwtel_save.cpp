// The entry side of the consultation desk: the blank record, the customer
// lookup and the call, saving with the automatic customer record and the
// customer update, and the delete.

#include "consultations/gwtel_main.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/desk_customer.h"
#include "data/query_routines.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"
#include "consultations/gwmscan2.h"
#include "consultations/gwtel_move.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTableView>

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

QString decode(const QByteArray &b)
{
    return cp949::decode(b);
}

// Drops one trailing hyphen, as a half-filled number leaves it: "010-" becomes "010".
QString shownPhone(const QString &phone)
{
    const QString t = phone.trimmed();
    return t.endsWith(QLatin1Char('-')) ? t.chopped(1).trimmed() : t;
}

} // namespace

// Empties the entry for a new reception. The date, time and remembered names are filled only in
// add mode, so the mode must be set before this is called. It also forgets the customer code, so a
// caller sets its code afterwards.
void TFormGWTelMain::blankRecord()
{
    m_currentCode.clear();
    // A new entry; a customer picked for it is noted by fillFromCustomer.
    m_entryStart = DeskEntryStart{};
    m_entryStart.newEntry = true;
    if (isAdding()) {
        const QDateTime now = currentDateTime();
        edit("xEdit07")->SetText(now.toString(QStringLiteral("yyyy.MM.dd")));
        edit("xEdit50")->SetText(now.toString(QStringLiteral("HH:mm")));
        // The consultant and the handler of the last save are offered again; SaveRecord remembers
        // them.
        edit("xEdit51")->SetText(m_lastConsultant);
        edit("xEdit62")->SetText(m_lastHandler);
        edit("xEdit52")->SetText(edit("xEdit07")->Text());
    }
    for (const char *name : {"xEdit53", "xEdit04", "xEdit32", "xEdit33", "xEdit01", "xEdit34", "xEdit10",
                             "xEdit11", "xEdit60", "xEdit61", "xEdit63"})
        edit(name)->SetText(QString());
    // The mobile number starts with its usual first digits. Two digits are too few for
    // duplicateCustomerNumber to take them as a number.
    edit("xEdit12")->SetText(QStringLiteral("01"));
    m_state->setCurrentIndex(0);
    m_notes->clear();
}

// Copies the customer's data into the entry controls and notes the customer's state for the save.
// When the record cannot be reached, the controls and the noted state stay as they are.
void TFormGWTelMain::fillFromCustomer(quint32 customerRecNo)
{
    gwdb::Cursor &c = m_gwm.cursor();
    if (!c.go(customerRecNo))
        return;
    auto t = [&c](const char *f) { return decode(c.text(f)); };
    edit("xEdit04")->SetText(t("GWM04"));
    edit("xEdit01")->SetText(t("GWM01"));
    edit("xEdit12")->SetText(t("GWM12"));
    if (m_settings.effectiveAddressType() == 1) {
        QString a = t("GWM22"), b = t("GWM23");
        // With address type 1 the office address is shown, and the home address stands in only
        // when both office parts are blank. The phone is taken from GWM27 in either case.
        if (a.trimmed().isEmpty() && b.trimmed().isEmpty()) {
            a = t("GWM32");
            b = t("GWM33");
        }
        edit("xEdit32")->SetText(a);
        edit("xEdit33")->SetText(b);
        edit("xEdit34")->SetText(t("GWM27"));
    } else {
        edit("xEdit32")->SetText(t("GWM32"));
        edit("xEdit33")->SetText(t("GWM33"));
        edit("xEdit34")->SetText(t("GWM34"));
    }
    if (!t("GWM24").trimmed().isEmpty())
        m_notes->setPlainText(QStringLiteral("직장상호 : ") + t("GWM24"));
    // The save writes back only what the user changes from here on, and
    // only where the customer still holds what was read now.
    m_entryStart.customer = NoteDeskCustomer(c.table(), customerRecNo, c.record());
    // Read back from the controls once they are filled. SaveRecord reads the typed state through
    // the same method, so an untouched value has been trimmed the same way on both sides and does
    // not look changed.
    m_entryStart.shown = deskCustomer();
}

// Call this when m_currentCode and the controls already hold the record to be edited, since both
// are read here. Resetting the whole start first drops what an earlier entry noted.
void TFormGWTelMain::noteEditStart()
{
    m_entryStart = DeskEntryStart{};
    // The entry shows the consultation's own copy of the customer, which
    // may be older than the customer: only what the user changes in it is
    // written back. The customer is noted whatever AUTOGWM says: the save
    // follows it to its code as stored then.
    m_entryStart.customer = NoteDeskCustomer(m_gwm, m_currentCode);
    m_entryStart.shown = deskCustomer();
}

// Lists the undeleted past records that meet the condition and selects the last row. When there
// are none, the panel is hidden and its filter removed.
void TFormGWTelMain::showPastRecords(const Condition &condition)
{
    if (!m_pastModel)
        return;
    m_pastModel->setFilter(condition && Condition::notDeleted());
    if (m_pastModel->rowCount() == 0) {
        hidePastRecords();
        return;
    }
    m_sub->show();
    m_pastGrid->selectRow(m_pastModel->rowCount() - 1);
}

void TFormGWTelMain::hidePastRecords()
{
    m_sub->hide();
    if (m_pastModel)
        m_pastModel->clearFilter();
}

void TFormGWTelMain::prepareNewEntry()
{
    // A desk entry starts with the customer lookup.
    if (!runLookup()) {
        // Without a lookup result there is nothing to enter, so the desk leaves add mode and shows
        // the current record again.
        setMode(Mode::Browse);
        displayRecord();
    }
}

// Runs the customer lookup and starts the entry from its result. A found customer fills the entry
// and brings up the past records, a new one starts with the searched name or number, and any other
// result returns false with the entry untouched.
bool TFormGWTelMain::runLookup()
{
    TFormGWMScan2 lookup(m_gwm, this);
    prompts().execDialog(&lookup);
    if (lookup.Result == QLatin1String("FOUND")) {
        // Must come before the code and the customer are set, because it clears both.
        blankRecord();
        m_gwm.cursor().go(lookup.ResultRecNo);
        m_currentCode = decode(m_gwm.cursor().paddedText("GWM05"));
        fillFromCustomer(lookup.ResultRecNo);
        showPastRecords(Condition::compare("GWT05", CompareOp::Equal, cp949::encode(m_currentCode)));
        edit("xEdit10")->setFocus();
        return true;
    }
    if (lookup.Result == QLatin1String("NEW")) {
        blankRecord();
        const QString text = lookup.SearchText;
        if (lookup.SearchKind == TFormGWMScan2::ByName) {
            edit("xEdit01")->SetText(text);
        } else if (lookup.SearchKind == TFormGWMScan2::ByPhone) {
            const QString formatted = FormatPhoneNumber(KeepDigits(text));
            // The number goes to the mobile field when the typed text starts with 01, otherwise to
            // the phone field: "01012345678" to xEdit12, "0212345678" to xEdit34.
            edit(text.startsWith(QLatin1String("01")) ? "xEdit12" : "xEdit34")->SetText(formatted);
        }
        return true;
    }
    return false;
}

// Starts a new entry for a caller, with the customer's data when the code is known. Returns true
// only when the entry was started; a missing right or a refused question leaves false, and the
// entry in progress stays.
bool TFormGWTelMain::bringUpEntryForCaller(const QString &code, const QString &phone)
{
    bool started = false;
    RunAction([&] {
        // The call may come before the desk was ever opened, so its settings and tables are made
        // ready here.
        if (!m_gwt.isOpen()) {
            readSettings();
            rememberNames(false);
            openTables();
        }
        // Checked before the question, so a user without the right is not asked to give up an
        // entry for nothing.
        if (!checkRight(addRight()))
            return;
        if (isEditing()
            && !AskYesNo(QStringLiteral("입력(수정) 중인 상담자료가 있습니다.\r입력 중인 자료를 취소하고 새로 접수하겠습니까 ?")))
            return;
        // The desk comes up first (its opening work runs on that show), then
        // takes the caller's entry, as the reservation desk does.
        show();
        raise();
        activateWindow();
        hidePastRecords();
        // The mode comes first: blankRecord fills in the date and time only while adding.
        setMode(Mode::Add);
        blankRecord();
        const QString trimmedCode = code.trimmed();
        // A caller without a code has no customer to fill in. The number is put in the field that
        // suits it, and typing goes on at the address.
        if (trimmedCode.isEmpty()) {
            m_currentCode.clear();
            if (!phone.isEmpty())
                edit(phone.startsWith(QLatin1String("01")) ? "xEdit12" : "xEdit34")
                    ->SetText(FormatPhoneNumber(KeepDigits(phone)));
            edit("xEdit32")->setFocus();
            started = true;
            return;
        }
        // Past closed records under the code or the number; a blank number
        // stays out of the filter (as a prefix it would match every record).
        Condition past = Condition::compare("GWT05", CompareOp::Equal, cp949::encode(code));
        const QByteArray digits = cp949::encode(phone.trimmed());
        if (!digits.isEmpty())
            past = past || Condition::compare("CID12", CompareOp::Equal, digits)
                   || Condition::compare("CID34", CompareOp::Equal, digits);
        showPastRecords(past);
        // Set after blankRecord, which clears it. It stays set even when no customer is found
        // below, so writeEntry does not take the entry for a new customer.
        m_currentCode = code;
        // The key is right-aligned in 10 columns: code "123" is sought as seven blanks and "123".
        const quint32 recno = SeekKey(m_gwm, QStringLiteral("GWM05"), PadLeftWith(trimmedCode, 10, QLatin1Char(' ')), false);
        if (recno)
            fillFromCustomer(recno);
        edit("xEdit10")->setFocus();
        started = true;
    });
    return started;
}

bool TFormGWTelMain::duplicateCustomerNumber()
{
    // Only a full mobile number starts the comparison.
    const QString mobile = edit("xEdit12")->Text();
    // Six digits or fewer, such as the preset "01", are not taken as a full number. Once the
    // comparison starts, a match on either phone is enough.
    if (KeepDigits(mobile).size() <= 6)
        return false;
    return CustomerHasPhoneKey(m_gwm, mobile) || CustomerHasPhoneKey(m_gwm, edit("xEdit34")->Text());
}

// Adds only the frame of the customer and returns the new code. The name, phones and addresses are
// not set here; they are in the update that SaveRecord passes to SaveDeskEntry.
QString TFormGWTelMain::appendCustomer()
{
    NewDeskCustomer customer;
    customer.date = edit("xEdit07")->Text();
    customer.group = edit("xEdit04")->Text();
    customer.dmTarget = m_settings.effectiveAddressType();
    customer.note = QStringLiteral("상담접수");
    return AppendDeskCustomer(m_gwm, customer);
}

// Names the controls that show a field, which tells writeConsultation whether the field may be
// left as stored. A new field written there needs its entry here too. GWT05 has none, because
// SaveRecord sets it itself.
std::optional<QList<const QWidget *>> TFormGWTelMain::controlsOf(const QString &field) const
{
    // The phone keys follow their phone.
    static const QHash<QString, QStringList> shownBy = [] {
        QHash<QString, QStringList> m;
        for (const char *n : {"07", "50", "51", "52", "53", "04", "32", "33", "01", "12", "34", "10", "11", "60",
                              "61", "62", "63"})
            m.insert(QStringLiteral("GWT") + QLatin1String(n), {QStringLiteral("xEdit") + QLatin1String(n)});
        for (const char *n : {"12", "34"}) {
            const QStringList phone = {QStringLiteral("xEdit") + QLatin1String(n)};
            m.insert(QStringLiteral("CID") + QLatin1String(n), phone);
            m.insert(QStringLiteral("CID") + QLatin1String(n) + QLatin1Char('N'), phone);
        }
        // One box shows both the state's number and its text, so GWT40 and GWT41 depend on the
        // same control.
        m.insert(QStringLiteral("GWT40"), {QStringLiteral("ComboBox40")});
        m.insert(QStringLiteral("GWT41"), {QStringLiteral("ComboBox40")});
        m.insert(QStringLiteral("GWT88"), {QStringLiteral("Memo88")});
        return m;
    }();
    return controlsNamed(shownBy, field);
}

// Fills the record from the controls. It runs inside the append or the guarded write of
// SaveRecord, which provide the record being written. A negative index from idx means the field is
// left alone.
void TFormGWTelMain::writeConsultation(gwdb::Table &t)
{
    // A value whose controls still show what they showed is written as shown.
    auto idx = [&](const char *f) { return unlessAsShown(t, QString::fromLatin1(f)); };
    auto text = [&](const char *f, const QString &v) {
        if (const int i = idx(f); i >= 0)
            t.setText(i, cp949::encode(v));
    };
    auto memo = [&](const char *f, const QString &v) {
        if (const int i = idx(f); i >= 0)
            t.setMemo(i, cp949::encode(MemoWithCrLf(v)));
    };
    auto shown = [this](const char *n) { return edit(n)->Text(); };
    // The formatted number and both search keys come from the same digits, so the quick search
    // finds a record by the number it shows.
    const QString d12 = KeepDigits(shownPhone(shown("xEdit12")));
    const QString d34 = KeepDigits(shownPhone(shown("xEdit34")));
    const PhoneKey k12 = MakePhoneKey(d12);
    const PhoneKey k34 = MakePhoneKey(d34);
    text("GWT07", shown("xEdit07"));
    text("GWT50", shown("xEdit50"));
    text("GWT51", LeftTrimmed(shown("xEdit51")));
    text("GWT52", shown("xEdit52"));
    text("GWT53", LeftTrimmed(shown("xEdit53")));
    text("GWT04", TrimRight(shown("xEdit04")));
    text("GWT32", shown("xEdit32").trimmed());
    text("GWT33", shown("xEdit33").trimmed());
    text("GWT01", CutToBytes(LeftTrimmed(shown("xEdit01")), 8));
    text("GWT12", FormatPhoneNumber(d12));
    text("GWT34", FormatPhoneNumber(d34));
    memo("GWT10", shown("xEdit10").trimmed());
    memo("GWT11", shown("xEdit11").trimmed());
    if (const int i = idx("GWT40"); i >= 0)
        t.setInteger(i, m_state->currentIndex());
    text("GWT41", m_state->currentText());
    text("GWT60", shown("xEdit60"));
    text("GWT61", shown("xEdit61"));
    text("GWT62", LeftTrimmed(shown("xEdit62")));
    memo("GWT63", LeftTrimmed(shown("xEdit63")));
    const QString notes = m_notes->toPlainText().trimmed();
    // The words "참고사항란" alone are a caption, not a note, and are stored as empty.
    memo("GWT88", notes == QLatin1String("참고사항란") ? QString() : notes);
    text("CID12", k12.digits);
    text("CID12N", k12.tail);
    text("CID34", k34.digits);
    text("CID34N", k34.tail);
}

// Reads the customer's part of the entry from the controls. It serves both as the state shown at
// the start and as the typed state at the save, so a change in the trimming here applies to both.
// The address kind not in use stays empty.
DeskCustomerUpdate TFormGWTelMain::deskCustomer() const
{
    // The address type (JUSOTYPE) says whether the desk's address and phone
    // are the customer's office or home ones.
    const bool office = m_settings.effectiveAddressType() == 1;
    DeskCustomerUpdate u;
    u.group = TrimRight(edit("xEdit04")->Text());
    u.name = LeftTrimmed(edit("xEdit01")->Text());
    u.mobile = shownPhone(edit("xEdit12")->Text());
    (office ? u.officePhone : u.homePhone) = shownPhone(edit("xEdit34")->Text());
    (office ? u.officeAddress1 : u.homeAddress1) = edit("xEdit32")->Text().trimmed();
    (office ? u.officeAddress2 : u.homeAddress2) = edit("xEdit33")->Text().trimmed();
    u.visitDate = edit("xEdit07")->Text();
    return u;
}

RecordForm::EditedRecord TFormGWTelMain::editedRecord()
{
    if (!m_gwt.isOpen())
        return {};
    return {&m_gwt.cursor(), currentRecNo()};
}

// A reception a bulk close moved to the closed table was closed, not deleted.
GoneReason TFormGWTelMain::deletedReason(const gwdb::Table &table, const QByteArray &image) const
{
    return LeftByMove(table, image) ? GoneReason::Closed : GoneReason::Deleted;
}

// Checks the entry and saves it, adding the customer first when it has none and AUTOGWM is on.
// False means the user must correct a number and nothing was written; failures are thrown.
bool TFormGWTelMain::writeEntry(bool continuing)
{
    if (!m_gwt.isOpen())
        throw UserError(QStringLiteral("상담 자료(GWT.DBF)가 열려 있지 않습니다. 확인 요망"));
    const bool newCustomer = m_settings.autoCustomer && isAdding() && m_currentCode.trimmed().isEmpty();
    // The check for an existing number is left out when a save is being continued.
    if (newCustomer && !continuing && duplicateCustomerNumber()) {
        ShowInfoMessage(QStringLiteral("휴대전화 : ") + edit("xEdit12")->Text() + QStringLiteral("\r\r전화번호 : ")
                        + edit("xEdit34")->Text()
                        + QStringLiteral("\r\r이미 존재하는 고객을 신규로 중복 저장할수 없습니다.\r고객 전화번호 확인요망"));
        edit("xEdit12")->setFocus();
        return false;
    }
    // The customer comes first because the reception needs its code. The code stays in
    // m_currentCode, so if SaveRecord fails, saving again does not add a second customer.
    if (newCustomer)
        m_currentCode = appendCustomer();
    SaveRecord();
    return true;
}

void TFormGWTelMain::SaveRecord()
{
    gwdb::Table &t = m_gwt.table();
    const int codeField = t.fieldIndexOrThrow(u"GWT05");
    // Set by the write below and used afterwards to find the saved record in the reloaded grid.
    quint32 recno = 0;
    // The reception is written under the customer's lock with the code the
    // customer holds then (another workstation may have changed it since
    // the lookup), and the customer is updated in the same step.
    const DeskCustomerUpdate typed = deskCustomer();
    // The code handed to the function is the one to write; m_currentCode may be out of date by
    // then. The customer update is passed only when AUTOGWM is on, otherwise a null pointer leaves
    // the customer out.
    const DeskSave saved = SaveDeskEntry(m_gwm, m_currentCode, m_entryStart, [&](const QString &code) {
        if (isAdding()) {
            recno = t.appendRecord([&] {
                t.setText(codeField, cp949::encode(code));
                writeConsultation(t);
            });
        } else {
            recno = currentRecNo();
            guardedWrite(t, [&] {
                t.setText(codeField, cp949::encode(code));
                writeConsultation(t);
            });
        }
    }, m_settings.autoCustomer ? &typed : nullptr);
    // Takes over the code the customer held at the save, so later steps work with the stored one.
    m_currentCode = saved.code;
    m_lastConsultant = LeftTrimmed(edit("xEdit51")->Text());
    m_lastHandler = LeftTrimmed(edit("xEdit62")->Text());
    const QString notice = DeskSaveNotice(saved);
    QApplication::beep();
    hidePastRecords();
    m_model->reload();
    const int row = m_model->rowOf(recno);
    // The saved record may not be among the rows shown, for example under a filter. The last row
    // is selected then.
    m_grid->selectRow(row >= 0 ? row : m_model->rowCount() - 1);
    // Shown last, when the grid already stands on the saved record.
    if (!notice.isEmpty())
        ShowInfoMessage(notice);
}

bool TFormGWTelMain::deleteRecord()
{
    if (!needRecord())
        return false;
    if (!AskYesNo(QStringLiteral("현재 자료를 정말로 삭제하겠습니까 ?")))
        return false;
    // The row is kept from before the reload. Afterwards the same row holds the next record, or
    // the last one is taken: deleting row 4 of rows 0 to 4 leaves four rows and selects row 3.
    const int row = m_grid->currentIndex().row();
    MarkAndDeleteRecord(m_gwt.table(), currentRecNo(), m_gwt.table().fieldIndexOrThrow(u"GWT07"));
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_grid->selectRow(qMin(row, m_model->rowCount() - 1));
    return true;
}

} // namespace gw
