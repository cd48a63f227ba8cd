#include "callerid/caller_match.h"

#include "callerid/cid_keyphone_decoders.h"
#include "callerid/cid_notice.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/session.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "engine/engine_error.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace gw {

CallerPopup::~CallerPopup() = default;

namespace {

constexpr qsizetype kPhoneKeyWidth = 13;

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
        while (j < format.size() && !QByteArrayView("sdn").contains(format.at(j)))
            ++j;
        out.append(values.value(next++));
        i = j;
    }
    return out;
}

QByteArray integerText(const gwdb::Cursor &c, const char *field)
{
    return QByteArray::number(qint64(std::llround(c.number(field))));
}

QByteArray amountText(const gwdb::Cursor &c, const char *field)
{
    return cp949::encode(FormatAmount(QString(), qint64(std::llround(c.number(field)))));
}

QByteArray withoutLineBreaks(QByteArray text) { return text.replace("\r\n", " "); }

} // namespace

QByteArray BuildCustomerSummary(const gwdb::Cursor &c, int edition, int layout)
{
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
    const QByteArray done = c.text("GWU90") == "Y" ? enc("(거래완료)") : QByteArray();
    return fill("접수일자 : %s  물건구분 : %s %s\r부동산표시: %s  %s\r물건내역 : %s\r금    액 : %s\r"
                "전화번호 : %s\r           %s %s\r           %s %s\r거 래 처 : %s",
                {raw("GWU10"), raw("GWU80"), raw("GWU81"), raw("GWU11"), done,
                 withoutLineBreaks(c.memo("GWU12")), withoutLineBreaks(c.memo("GWU13")),
                 raw("GWM12"), raw("GWM34"), raw("GWU30"), raw("GWM34B"), raw("GWU31"),
                 raw("GWU20")});
}

gwdb::Condition CallerKeyCondition(int edition, const QByteArray &number)
{
    if (number.isEmpty() || number.size() > kPhoneKeyWidth)
        return {};
    // A value ending in a blank compares the whole padded key; a number as
    // wide as the key is already compared whole.
    const QByteArray value = number.size() < kPhoneKeyWidth ? number + ' ' : number;
    static const char *const edition2[] = {"CID12", "CID34", "CID34B"};
    static const char *const others[] = {"CID12", "CID27", "CID27B", "CID34",
                                         "CID34B", "CID35", "CID28"};
    gwdb::Condition c;
    if (edition == 2) {
        for (const char *f : edition2)
            c |= gwdb::Condition::compare(f, gwdb::CompareOp::Equal, value);
    } else {
        for (const char *f : others)
            c |= gwdb::Condition::compare(f, gwdb::CompareOp::Equal, value);
    }
    return c;
}

CallerRoad::CallerRoad() = default;
CallerRoad::~CallerRoad() = default;

void CallerRoad::setNoticeSender(CidNoticeSender *sender, bool broadcaster)
{
    m_sender = sender;
    m_broadcaster = broadcaster;
}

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
}

void CallerRoad::closeTables()
{
    m_customers.close();
    m_callLog.close();
    m_listings.close();
}

bool CallerRoad::tablesOpen() const { return m_customers.isOpen() && m_callLog.isOpen(); }

void CallerRoad::matchCustomer(const QByteArray &number, Match &match, bool withCompany)
{
    const gwdb::Condition keys = CallerKeyCondition(session().edition, number);
    if (keys.isEmpty())
        return;
    gwdb::Cursor &c = m_customers.cursor();
    c.setOrder(0);
    c.setFilter(keys);
    if (!c.first())
        return;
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
    const QByteArray value = number.size() < kPhoneKeyWidth ? number + ' ' : number;
    if (number.size() > kPhoneKeyWidth)
        return;
    gwdb::Condition keys;
    for (const char *f : {"CID12", "CID34", "CID34B"})
        keys |= gwdb::Condition::compare(f, gwdb::CompareOp::Equal, value);
    gwdb::Cursor &c = m_listings.cursor();
    c.setOrder(0);
    c.setFilter(keys);
    if (!c.last())
        return;
    match.listingCode = c.paddedText("GWU01");
    match.listingSummary = BuildListingSummary(c);
}

bool CallerRoad::appendRow(const QByteArray &time, const QString &line, const QByteArray &number,
                           const Match &match, const KeyphoneCallRecord *keyphone)
{
    gwdb::Table &t = m_callLog.table();
    auto field = [&](const char *name) { return t.fieldIndex(QString::fromLatin1(name)); };
    t.appendBlank();
    try {
        t.setText(field("DATE"), cp949::encode(currentDateTime().date().toString("yyyy.MM.dd")));
        t.setText(field("TIME"), time);
        t.setText(field("COM"), cp949::encode(line));
        t.setText(field("TEL"), number);
        if (keyphone) {
            t.setText(field("EXT"), cp949::encode(keyphone->extension));
            t.setText(field("DURATION"), cp949::encode(keyphone->duration));
            t.setText(field("OPNAME"), cp949::encode(keyphone->extension));
        }
        if (number.isEmpty()) {
            t.setLogical(field("NULL"), true);
            t.setText(field("STAT"), enc("미표시"));
        } else if (match.customer) {
            t.setText(field("STAT"), enc("√"));
        }
        if (match.customer) {
            t.setText(field("DBNAME"), "GWM");
            t.setText(field("CODE"), match.code);
            if (!match.summary.isEmpty())
                t.setMemo(field("MEMO"), match.summary);
            if (!match.notes.isEmpty())
                t.setMemo(field("MEMO88"), match.notes);
        }
        if (session().edition == 3 && !keyphone) {
            if (!match.company.isEmpty())
                t.setMemo(field("NAME"), match.company);
            t.setText(field("CODE2"), match.listingCode);
            if (!match.listingSummary.isEmpty())
                t.setMemo(field("MEMO2"), match.listingSummary);
        }
        t.post();
        t.unlock();
    } catch (...) {
        // The blank row must not stay behind as a call that never was.
        t.markDeleted();
        t.unlock();
        throw;
    }
    return true;
}

void CallerRoad::popUpAndAnnounce(const QString &number)
{
    QWidget *active = QApplication::activeModalWidget();
    if (m_popup && session().cidPopupEnabled() && !active)
        m_popup->showLatestCall();
    if (m_broadcaster && m_sender)
        m_sender->sendNotice(number);
}

bool CallerRoad::processCallerNumber(const QString &lineLabel, const QString &number)
{
    QString trimmed = number;
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    const QByteArray tel = cp949::encode(trimmed);
    Match match;
    bool written = false;
    try {
        if (!tel.isEmpty()) {
            if (session().edition == 3)
                matchListing(tel, match);
            matchCustomer(tel, match, true);
        }
        const QByteArray time =
            cp949::encode(currentDateTime().time().toString(QStringLiteral("HH:mm:ss")));
        written = appendRow(time, lineLabel, tel, match, nullptr);
    } catch (const gwdb::EngineError &e) {
        ShowInfoMessage(e.message());
    }
    if (written)
        popUpAndAnnounce(trimmed);
    return written;
}

void CallerRoad::callerNumber(const QString &lineLabel, const QString &number)
{
    if (tablesOpen())
        processCallerNumber(lineLabel, number);
}

void CallerRoad::keyphoneRecord(const KeyphoneCallRecord &record)
{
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
        written = appendRow(cp949::encode(record.time), record.line, tel, match, &record);
    } catch (const gwdb::EngineError &e) {
        ShowInfoMessage(e.message());
    }
    if (written)
        popUpAndAnnounce(trimmed);
}

} // namespace gw
