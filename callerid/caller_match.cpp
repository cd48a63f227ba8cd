/*
 * Matches a caller's number to a customer and, in edition 3, to a listing, then logs the call and
 * announces it. Calls arrive through callerNumber and keyphoneRecord, which note the time and pass
 * the work to RunOutsideEvent, or directly through processCallerNumber. Each call fills a Match,
 * appendRow turns it into one log row, and popUpAndAnnounce follows only if that row was written.
 * The tables have to be open first: the two event entries drop a call when they are not. Texts
 * bound for the tables are CP949 bytes, so widths count bytes and not characters.
 */
#include "callerid/caller_match.h"

#include "callerid/cid_keyphone_decoders.h"
#include "callerid/cid_notice.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/session.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "engine/engine_error.h"
#include "foundation/outside_event.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <cmath>
#include <cstdio>

namespace gw {

CallerPopup::~CallerPopup() = default;

namespace {

// The customer lookup keeps its own constant for this width. The two must stay equal, or customers
// and listings would accept numbers of different lengths.
constexpr qsizetype kPhoneKeyWidth = 13;

// Literals in the source are UTF-8 while record texts are CP949, so a literal is converted before
// the two are joined.
QByteArray enc(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

QByteArray leftTrimmed(QByteArray bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && bytes.at(i) == ' ')
        ++i;
    return bytes.mid(i);
}

QByteArray rightTrimmed(QByteArray bytes)
{
    while (!bytes.isEmpty() && bytes.endsWith(' '))
        bytes.chop(1);
    return bytes;
}

// Width is in bytes, so a Korean syllable counts as two. A longer value comes back uncut.
QByteArray padRight(QByteArray bytes, qsizetype width)
{
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

QByteArray caption(const char *number)
{
    return cp949::encode(session().customerFieldCaption(QString::fromLatin1(number)));
}

// Fills the %s / %d / %-15s / %.0n places of a format in order.
QByteArray fill(const char *formatUtf8, const QList<QByteArray> &values)
{
    // The format is scanned as CP949 bytes. No second byte of a CP949 character has the value of
    // '%', so a Korean character is not mistaken for a conversion.
    const QByteArray format = enc(formatUtf8);
    QByteArray out;
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != '%') {
            out.append(format.at(i));
            continue;
        }
        // Skip the conversion: flags, width, precision and the letter.
        qsizetype j = i + 1;
        // The flags, width and precision have no effect: "%-15s" is skipped up to its 's' and
        // replaced by the value as it stands. Callers therefore pad and format values beforehand.
        // There is no "%%" escape either.
        while (j < format.size() && !QByteArrayView("sdn").contains(format.at(j)))
            ++j;
        // A list that is too short yields empty texts here, and surplus values are ignored. The
        // list has to follow the order of the places in the format.
        out.append(values.value(next++));
        i = j;
    }
    return out;
}

QByteArray integerText(const gwdb::Cursor &c, const char *field)
{
    // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    return QByteArray::number(qint64(std::llround(c.number(field))));
}

QByteArray amountText(const gwdb::Cursor &c, const char *field)
{
    return cp949::encode(FormatAmount(QString(), qint64(std::llround(c.number(field)))));
}

// Summaries use "\r" to separate their lines, so a line break inside a memo would split its entry.
// Only the pair "\r\n" is replaced; a lone "\r" or "\n" stays.
QByteArray withoutLineBreaks(QByteArray text) { return text.replace("\r\n", " "); }

// The call log's date "YYYY.MM.DD" and time "HH:MM:SS".
QByteArray dateText(const QDateTime &now)
{
    const QDate d = now.date();
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", d.year(), d.month(), d.day());
    return QByteArray(text);
}

QByteArray timeText(const QDateTime &now)
{
    const QTime t = now.time();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return QByteArray(text);
}

} // namespace

// Edition 2 has one fixed form and ignores layout. In other editions a layout besides 1 and 2
// gives an empty summary, for which appendRow writes no memo.
QByteArray BuildCustomerSummary(const gwdb::Cursor &c, int edition, int layout)
{
    // The three readers differ in the blanks they keep: raw keeps the field's padding, phone drops
    // leading blanks and address drops trailing ones.
    auto raw = [&](const char *f) { return c.paddedText(f); };
    auto phone = [&](const char *f) { return leftTrimmed(c.paddedText(f)); };
    auto address = [&](const char *f) { return rightTrimmed(c.paddedText(f)); };
    if (edition == 2) {
        return fill("접 수 일: %s\r고객성명: %s\r휴 대 폰: %s\r\r동 호 수: %s\r\r자택주소: %s\r"
                    "자택전화: %s %s\r\r누적점수: %d\r출 고 일: %s",
                    {raw("GWM07"), raw("GWM01"), raw("GWM12"), address("GWM33"), address("GWM32"),
                     phone("GWM34"), phone("GWM34B"), integerText(c, "GWM56"), raw("GWM70")});
    }
    if (layout == 1) {
        // GWM70 is padded to 15 by hand because fill ignores the width in "%-15s".
        return fill("%s: %s\r고객성명: %s\r휴 대 폰: %s\r직장주소: %s\r직장전화: %s %s\r\r"
                    "자택주소: %s\r자택전화: %s %s\r\r%s: %d\r%s: %-15s 미수금액: %.0n",
                    {caption("24"), raw("GWM24"), raw("GWM01"), raw("GWM12"), address("GWM22"),
                     phone("GWM27"), phone("GWM27B"), address("GWM32"), phone("GWM34"),
                     phone("GWM34B"), caption("55"), integerText(c, "GWM55"), caption("70"),
                     padRight(raw("GWM70"), 15), amountText(c, "GWM58")});
    }
    if (layout == 2) {
        return fill("%s: %s\r고객성명: %s\r%s: %s\r직장전화: %s %s\r자택전화: %s %s\r%s: %s\r"
                    "직장주소: %s\r          %s\r%s: %-15s 미수금액: %.0n\r%s: %d",
                    {caption("04"), raw("GWM04"), raw("GWM01"), caption("24"), raw("GWM24"),
                     phone("GWM27"), raw("GWM27B"), phone("GWM34"), raw("GWM34B"), caption("14"),
                     raw("GWM14"), address("GWM22"), address("GWM23"), caption("70"),
                     padRight(raw("GWM70"), 15), amountText(c, "GWM58"), caption("56"),
                     integerText(c, "GWM56")});
    }
    return {};
}

QByteArray BuildListingSummary(const gwdb::Cursor &c)
{
    auto raw = [&](const char *f) { return c.paddedText(f); };
    // The mark for a closed deal has its own place in the format, so an open deal passes an empty
    // text to keep the later values in line.
    const QByteArray done = c.text("GWU90") == "Y" ? enc("(거래완료)") : QByteArray();
    return fill("접수일자 : %s  물건구분 : %s %s\r부동산표시: %s  %s\r물건내역 : %s\r금    액 : %s\r"
                "전화번호 : %s\r           %s %s\r           %s %s\r거 래 처 : %s",
                {raw("GWU10"), raw("GWU80"), raw("GWU81"), raw("GWU11"), done,
                 withoutLineBreaks(c.memo("GWU12")), withoutLineBreaks(c.memo("GWU13")),
                 raw("GWM12"), raw("GWM34"), raw("GWU30"), raw("GWM34B"), raw("GWU31"),
                 raw("GWU20")});
}

CallerRoad::CallerRoad() = default;
CallerRoad::~CallerRoad() = default;

// A notice goes out only with both a sender and the broadcaster flag set; a null sender or a false
// flag turns notices off.
void CallerRoad::setNoticeSender(CidNoticeSender *sender, bool broadcaster)
{
    m_sender = sender;
    m_broadcaster = broadcaster;
}

// Can be called again: tables already open are left alone. A failure to open the customer or log
// table reaches the caller, while one on the listing table is absorbed and tried again on the next
// call.
void CallerRoad::openTables()
{
    if (!m_customers.isOpen())
        OpenCustomerTable(m_customers);
    if (!m_callLog.isOpen())
        OpenCallLogTable(m_callLog);
    if (session().edition == 3 && !m_listings.isOpen()) {
        try {
            OpenListingTable(m_listings);
        } catch (const std::exception &) {
            // No listing table yet: calls are matched against customers only.
            m_listings.close();
        }
    }
    bindTables();
}

// Does its work once per opening. matchCustomer and appendRow call it first, so they also work
// when the tables were opened without openTables having bound them.
void CallerRoad::bindTables()
{
    if (m_customers.isOpen() && !m_keys.isBound())
        m_keys.bind(m_customers);
    if (m_callLog.isOpen() && !m_logBound) {
        const gwdb::Table &t = m_callLog.table();
        auto field = [&](const char *name) { return t.fieldIndex(QString::fromLatin1(name)); };
        // The values are assigned by position, so this list has to follow the member order of
        // LogFields exactly.
        m_log = {field("DATE"),   field("TIME"),   field("COM"),    field("TEL"),
                 field("EXT"),    field("DURATION"), field("OPNAME"), field("NULL"),
                 field("STAT"),   field("DBNAME"), field("CODE"),   field("MEMO"),
                 field("MEMO88"), field("NAME"),   field("CODE2"),  field("MEMO2")};
        m_logBound = true;
    }
}

void CallerRoad::closeTables()
{
    // The lookup holds a cursor on the customer table, so it is released before that table closes.
    // Clearing m_logBound makes the field numbers be looked up afresh after reopening.
    m_keys.release();
    m_logBound = false;
    m_customers.close();
    m_callLog.close();
    m_listings.close();
}

// The listing table is not required, since matchListing simply finds nothing while it is closed.
bool CallerRoad::tablesOpen() const { return m_customers.isOpen() && m_callLog.isOpen(); }

// Leaves match untouched when nobody has the number, so match.customer stays false and appendRow
// writes no customer fields.
void CallerRoad::matchCustomer(const QByteArray &number, Match &match, bool withCompany)
{
    bindTables();
    gwdb::Cursor *found = m_keys.find(session().edition, number);
    if (!found)
        return;
    const gwdb::Cursor &c = *found;
    match.customer = true;
    if (withCompany && session().edition == 3)
        match.company = c.paddedText("GWM24");
    match.notes = c.memo("GWM88");
    match.code = c.paddedText("GWM05");
    match.summary = BuildCustomerSummary(c, session().edition, m_layout);
}

void CallerRoad::matchListing(const QByteArray &number, Match &match)
{
    if (!m_listings.isOpen())
        return;
    // The added blank stops a number from matching a longer one that begins with it: "0212345" is
    // compared as "0212345 ", which the key "02123456" does not start with. A number of 13 bytes
    // fills the key and needs no blank.
    const QByteArray value = number.size() < kPhoneKeyWidth ? number + ' ' : number;
    if (number.size() > kPhoneKeyWidth)
        return;
    gwdb::Condition keys;
    for (const char *f : {"CID12", "CID34", "CID34B"})
        keys |= gwdb::Condition::compare(f, gwdb::CompareOp::Equal, value);
    gwdb::Cursor &c = m_listings.cursor();
    // Order 0 walks by record number, so last() below gives the newest matching listing, whereas
    // the customer lookup takes the lowest record number. The order and filter stay set on this
    // cursor, and each call sets both anew.
    c.setOrder(0);
    c.setFilter(keys);
    if (!c.last())
        return;
    match.listingCode = c.paddedText("GWU01");
    match.listingSummary = BuildListingSummary(c);
}

// A null keyphone means a plain caller number. Failure is reported by an exception from the
// engine, not by the return value.
bool CallerRoad::appendRow(const QByteArray &date, const QByteArray &time, const QString &line,
                           const QByteArray &number, const Match &match,
                           const KeyphoneCallRecord *keyphone)
{
    static const QByteArray withheld = enc("미표시"), matched = enc("√");
    bindTables();
    const LogFields &f = m_log;
    gwdb::Table &t = m_callLog.table();
    // The row goes in whole, with its keys, in one write: nothing is
    // appended when a field cannot be set.
    t.appendRecord([&] {
        t.setText(f.date, date);
        t.setText(f.time, time);
        t.setText(f.com, cp949::encode(line));
        t.setText(f.tel, number);
        if (keyphone) {
            t.setText(f.ext, cp949::encode(keyphone->extension));
            t.setText(f.duration, cp949::encode(keyphone->duration));
            t.setText(f.opname, cp949::encode(keyphone->extension));
        }
        // Three cases share STAT: an empty number is marked withheld, a known customer gets the
        // check mark, and an unknown number leaves the field blank. An empty number is not looked
        // up, so the first two do not meet.
        if (number.isEmpty()) {
            t.setLogical(f.null_, true);
            t.setText(f.stat, withheld);
        } else if (match.customer) {
            t.setText(f.stat, matched);
        }
        if (match.customer) {
            t.setText(f.dbname, "GWM");
            t.setText(f.code, match.code);
            if (!match.summary.isEmpty())
                t.setMemo(f.memo, match.summary);
            if (!match.notes.isEmpty())
                t.setMemo(f.memo88, match.notes);
        }
        // Keyphone rows leave these fields alone, which is why logKeyphoneRecord does no listing
        // match and asks for no company.
        if (session().edition == 3 && !keyphone) {
            if (!match.company.isEmpty())
                t.setMemo(f.name, match.company);
            t.setText(f.code2, match.listingCode);
            if (!match.listingSummary.isEmpty())
                t.setMemo(f.memo2, match.listingSummary);
        }
    });
    return true;
}

void CallerRoad::popUpAndAnnounce(const QString &number)
{
    // An open modal dialog holds back only the popup; the notice to others is still sent.
    QWidget *active = QApplication::activeModalWidget();
    if (m_popup && session().cidPopupEnabled() && !active)
        m_popup->showLatestCall();
    if (m_broadcaster && m_sender)
        m_sender->sendNotice(number);
}

// Calls logCall directly, without the tablesOpen check that callerNumber makes, so the tables must
// already be open.
bool CallerRoad::processCallerNumber(const QString &lineLabel, const QString &number)
{
    return logCall(lineLabel, number, currentDateTime());
}

bool CallerRoad::logCall(const QString &lineLabel, const QString &number, const QDateTime &at)
{
    // Only trailing blanks go. A number made up entirely of blanks becomes empty and is logged as
    // withheld.
    QString trimmed = number;
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    const QByteArray tel = cp949::encode(trimmed);
    Match match;
    bool written = false;
    // Matching and writing share one try, so an engine error during a match also means no row, no
    // popup and no notice. Other exceptions pass through to the caller.
    try {
        if (!tel.isEmpty()) {
            if (session().edition == 3)
                matchListing(tel, match);
            matchCustomer(tel, match, true);
        }
        written = appendRow(dateText(at), timeText(at), lineLabel, tel, match, nullptr);
    } catch (const gwdb::EngineError &) {
        ShowCurrentException();   // a wait the user gave up says nothing more
    }
    if (written)
        popUpAndAnnounce(trimmed);
    return written;
}

void CallerRoad::callerNumber(const QString &lineLabel, const QString &number)
{
    // The time is taken before the work is handed over, so the row shows when the call arrived
    // however late the lambda runs. The lambda captures copies because the references may be gone
    // by then, and it checks the tables at the moment it runs.
    const QDateTime at = currentDateTime();
    RunOutsideEvent(&m_calls, [this, lineLabel, number, at] {
        if (tablesOpen())
            logCall(lineLabel, number, at);
    });
}

void CallerRoad::keyphoneRecord(const KeyphoneCallRecord &record)
{
    const QDateTime at = currentDateTime();
    RunOutsideEvent(&m_calls, [this, record, at] { logKeyphoneRecord(record, at); });
}

void CallerRoad::logKeyphoneRecord(const KeyphoneCallRecord &record, const QDateTime &at)
{
    // A record that comes while the tables are closed, or whose kind is not a logged one, is
    // dropped without a message.
    if (!tablesOpen() || !IsLoggedKeyphoneKind(record.kind))
        return;
    QString trimmed = record.number;
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    const QByteArray tel = cp949::encode(trimmed);
    Match match;
    bool written = false;
    try {
        if (!tel.isEmpty())
            matchCustomer(tel, match, false);
        // The time comes from the keyphone's own record and only the date from the arrival time.
        // Passing the record also makes appendRow fill the extension and duration.
        written = appendRow(dateText(at), cp949::encode(record.time), record.line, tel, match, &record);
    } catch (const gwdb::EngineError &) {
        ShowCurrentException();   // a wait the user gave up says nothing more
    }
    if (written)
        popUpAndAnnounce(trimmed);
}

} // namespace gw
