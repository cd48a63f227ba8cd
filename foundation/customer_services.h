#pragma once
// How modules reach the customer record form and how the customer form
// reaches the ledger, consultation and waybill modules, without depending
// on each other's forms. Each side registers its implementation at start-up
// (not owned; nullptr unregisters); a caller finding nothing registered
// gets false back and tells its user the function is not available.

#include <QString>

#include <functional>

class QWidget;

namespace gw {

class DataTable;

// Implemented by customers/ (the customer record form).
class CustomerFormService {
public:
    virtual ~CustomerFormService() = default;
    // Shows the form and the customer with this code (as stored, left-padded
    // to 10 characters). callerNumber is accepted for the callers' sake.
    virtual void bringUpCustomer(const QString &code, const QString &callerNumber) = 0;
    // Shows the form and starts a new customer for a call: the call-log
    // row's TEL and DATE as stored, and the phone-directory name and its
    // two address lines (empty when the lookup found nothing).
    virtual void bringUpEntryForCaller(const QString &tel, const QString &date,
                                     const QString &company, const QString &address1,
                                     const QString &address2) = 0;
};

// Implemented by customers/ (the customer list of editions 1 and 3): shows
// the list modally on a record and returns the record number the user left
// on (0: none).
class CustomerListService {
public:
    virtual ~CustomerListService() = default;
    virtual quint32 openCustomerList(quint32 startRecNo) = 0;
};

// What the customer form hands to the ledger, consultation and waybill
// forms, and what it reads back.
struct ReceivablesRequest {
    QString ledgerKey;          // customer code + "M"
    bool balanceChanged = false; // read back
    qint64 closingBalance = 0;   // read back, valid when balanceChanged
};

struct CashBookRequest {
    QString bookKey;            // customer code as stored
};

struct ConsultationHistoryRequest {
    QString customerCode;       // as stored
    QString caption;            // window caption
    QWidget *notesMemo = nullptr; // the customer form's notes control
};

// The customer list's own cursor, filtered to its selection, in the list's
// order and at the first selected customer; the waybill form reads it to
// its end and the list clears the filter afterwards. confirmSelection (when
// set) is the list's check of its selection, run again just before the
// batch is made: false when the user stopped.
struct WaybillRequest {
    DataTable *source = nullptr;
    std::function<bool()> confirmSelection;
};

// Implemented by ledger/ (receivables, cash book), consultations/ (closed
// consultations) and waybills/. Each call shows its form modally.
class CustomerLedgerService {
public:
    virtual ~CustomerLedgerService() = default;
    virtual void openReceivables(ReceivablesRequest &request) = 0;
    virtual void openCashBook(CashBookRequest &request) = 0;
};

class CustomerConsultationService {
public:
    virtual ~CustomerConsultationService() = default;
    virtual void openConsultationHistory(ConsultationHistoryRequest &request) = 0;
};

class CustomerWaybillService {
public:
    virtual ~CustomerWaybillService() = default;
    virtual void openWaybills(WaybillRequest &request) = 0;
};

namespace detail {
template <typename T>
T *&serviceSlot()
{
    static T *service = nullptr;
    return service;
}
} // namespace detail

inline void RegisterCustomerFormService(CustomerFormService *s)
{
    detail::serviceSlot<CustomerFormService>() = s;
}
inline void RegisterCustomerListService(CustomerListService *s)
{
    detail::serviceSlot<CustomerListService>() = s;
}
inline void RegisterCustomerLedgerService(CustomerLedgerService *s)
{
    detail::serviceSlot<CustomerLedgerService>() = s;
}
inline void RegisterCustomerConsultationService(CustomerConsultationService *s)
{
    detail::serviceSlot<CustomerConsultationService>() = s;
}
inline void RegisterCustomerWaybillService(CustomerWaybillService *s)
{
    detail::serviceSlot<CustomerWaybillService>() = s;
}

// Whether a customer form is registered (callers ask before they stamp or
// change anything on its behalf).
inline bool CustomerFormAvailable()
{
    return detail::serviceSlot<CustomerFormService>() != nullptr;
}

// Entry points; false when no implementation is registered.
inline bool ShowCustomerByCode(const QString &code, const QString &callerNumber = {})
{
    auto *s = detail::serviceSlot<CustomerFormService>();
    if (s)
        s->bringUpCustomer(code, callerNumber);
    return s != nullptr;
}
inline bool StartCustomerEntryForCaller(const QString &tel, const QString &date,
                                        const QString &company, const QString &address1,
                                        const QString &address2)
{
    auto *s = detail::serviceSlot<CustomerFormService>();
    if (s)
        s->bringUpEntryForCaller(tel, date, company, address1, address2);
    return s != nullptr;
}
inline bool OpenCustomerList(quint32 startRecNo, quint32 &chosenRecNo)
{
    auto *s = detail::serviceSlot<CustomerListService>();
    chosenRecNo = s ? s->openCustomerList(startRecNo) : 0;
    return s != nullptr;
}
inline bool OpenCustomerReceivables(ReceivablesRequest &request)
{
    auto *s = detail::serviceSlot<CustomerLedgerService>();
    if (s)
        s->openReceivables(request);
    return s != nullptr;
}
inline bool OpenCustomerCashBook(CashBookRequest &request)
{
    auto *s = detail::serviceSlot<CustomerLedgerService>();
    if (s)
        s->openCashBook(request);
    return s != nullptr;
}
inline bool OpenCustomerConsultationHistory(ConsultationHistoryRequest &request)
{
    auto *s = detail::serviceSlot<CustomerConsultationService>();
    if (s)
        s->openConsultationHistory(request);
    return s != nullptr;
}
inline bool OpenCustomerWaybills(WaybillRequest &request)
{
    auto *s = detail::serviceSlot<CustomerWaybillService>();
    if (s)
        s->openWaybills(request);
    return s != nullptr;
}

// The message for a function whose module has not registered yet.
inline QString FunctionNotAvailableMessage()
{
    return QStringLiteral("이 기능은 아직 사용할 수 없습니다. 확인 요망");
}

} // namespace gw
