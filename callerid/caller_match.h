#pragma once
// The end of every incoming call: the caller is matched against the
// customers (and, in the property edition, the listings) by the phone keys,
// one row is appended to the shared call log CIDLOG.DBF, the caller-ID
// window pops up unless the operator is busy, and the other workstations
// get the notice.
//
// Matching compares the whole key with the whole number: a caller number
// that is only the beginning of a customer's number matches nobody.
#include "callerid/caller_key_lookup.h"
#include "callerid/cid_decoder.h"
#include "data/table_framework.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

namespace gw {

class CidNoticeSender;

// What the reception asks of the caller-ID window (implemented by it).
class CallerPopup {
public:
    virtual ~CallerPopup();
    // Shows the window and moves its own call-log cursor to the last row.
    virtual void showLatestCall() = 0;
};

// The short customer text of the call log for the current record of a
// customer cursor (CP949), by edition and summary layout (CIDPRT).
QByteArray BuildCustomerSummary(const gwdb::Cursor &customer, int edition, int layout);
// The listing summary of the property edition for the current GWU record.
QByteArray BuildListingSummary(const gwdb::Cursor &listing);

class CallerRoad : public CidCallSink {
public:
    CallerRoad();
    ~CallerRoad() override;

    void setPopup(CallerPopup *popup) { m_popup = popup; }
    // Sender of the notice; broadcaster: this workstation holds the devices.
    void setNoticeSender(CidNoticeSender *sender, bool broadcaster);
    void setSummaryLayout(int layout) { m_layout = layout; }

    // Opens the customer table and the call log (and, in the property
    // edition, the listing table when it exists). Engine errors reach the
    // caller.
    void openTables();
    void closeTables();
    bool tablesOpen() const;

    // One received call, logged now; the tables must be open. Returns false
    // when the row could not be written (the error has been shown).
    bool processCallerNumber(const QString &lineLabel, const QString &number);

    // A device's call: logged with the time it came, at once or, while a
    // write of this program waits for another workstation, after that write
    // (RunOutsideEvent), when the tables are open then.
    void callerNumber(const QString &lineLabel, const QString &number) override;
    void keyphoneRecord(const KeyphoneCallRecord &record) override;

    DataTable &customers() { return m_customers; }
    DataTable &callLog() { return m_callLog; }

private:
    struct Match {
        QByteArray code, summary, notes, company, listingCode, listingSummary;
        bool customer = false;
    };
    void matchCustomer(const QByteArray &number, Match &match, bool withCompany);
    void matchListing(const QByteArray &number, Match &match);
    bool appendRow(const QByteArray &date, const QByteArray &time, const QString &line,
                   const QByteArray &number, const Match &match, const KeyphoneCallRecord *keyphone);
    void bindTables();
    void popUpAndAnnounce(const QString &number);
    bool logCall(const QString &lineLabel, const QString &number, const QDateTime &at);
    void logKeyphoneRecord(const KeyphoneCallRecord &record, const QDateTime &at);

    DataTable m_customers;
    DataTable m_callLog;
    DataTable m_listings;
    CallerKeyLookup m_keys;
    // Field numbers of the call log, taken when it is opened.
    struct LogFields {
        int date, time, com, tel, ext, duration, opname, null_, stat, dbname, code, memo, memo88,
            name, code2, memo2;
    } m_log{};
    bool m_logBound = false;
    CallerPopup *m_popup = nullptr;
    CidNoticeSender *m_sender = nullptr;
    bool m_broadcaster = false;
    int m_layout = 1;
    // What device calls kept for later belong to: they go with the road.
    QObject m_calls;
};

} // namespace gw
