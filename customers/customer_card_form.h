#pragma once
// What the customer record forms of both editions share on top of the card
// form: the customer tables and their release for the maintenance
// commands, the caller entry points, the namesake warning, the delete with
// its ledger cascade, the card print and the commands that hand the current
// customer to another module (cash book, consultation history, pictures).
// Each edition's form supplies its fields, its loading and saving.

#include "foundation/card_form.h"
#include "foundation/customer_services.h"
#include "foundation/table_holders.h"

#include <utility>

namespace gw {

class CustomerCardForm : public CardForm, public CustomerFormService {
    Q_OBJECT
public:
    // editionRules: the edition's own rules (memo placeholder, reminder
    // label, blank text); the customer rules are added to them.
    CustomerCardForm(const QString &positionName, CardRules editionRules, QWidget *parent = nullptr);

    virtual void openTables() = 0;
    virtual void closeTables() = 0;

    // Caller entry points (CustomerFormService): both show the form first.
    void bringUpCustomer(const QString &code, const QString &callerNumber) override;
    void bringUpEntryForCaller(const QString &tel, const QString &date, const QString &company,
                             const QString &address1, const QString &address2) override;
    // A customer for a caller: an entry in progress is saved first (a
    // declined save keeps it as typed), then the customer is shown.
    void ShowCustomer(const QString &code, const QString &callerNumber);
    // A new customer started from a call (right "ADD"): the call's number
    // and date are kept for its call-log row, the entry is filled by
    // fillFromCall.
    void StartEntryForCaller(const QString &tel, const QString &date, const QString &company,
                             const QString &address1, const QString &address2);

    // The browsing table (tests and the commands read it).
    DataTable &customerTable() { return m_card; }
    QString currentCode() const { return m_currentCode; }

protected:
    // The caller's number, company and address into the new entry.
    virtual void fillFromCall(const QString &tel, const QString &company, const QString &address1,
                              const QString &address2) = 0;
    // Lists the customers of a name held by several (the edition's quick
    // search in namesake mode).
    virtual void listNamesakes(const QString &name) = 0;

    // The namesake warning while adding (Enter in the name field).
    void checkNamesake() override;
    // The phone warning while adding: a phone of more than six digits that
    // another customer has (any of its seven keys).
    void checkPhone(TxEdit *phone) override;
    virtual QString duplicatePhoneMessage(const gwdb::Cursor &found) const = 0;
    bool deleteRecord() override;
    void printCard() override;
    void openPicture(const QString &key, const QString &title) override;
    void afterWrite(const QString &key) override;

    void cashBookClick();
    void openConsultations(const QString &caption);

    DataTable &m_gwm = m_card;
    DataTable m_cidlog;
    // The maintenance commands have the tables to themselves for their run.
    bool m_reopenAfterMaintenance = false;
    TableHolderRegistration m_tableHolder{
        [this] {
            m_reopenAfterMaintenance = tablesOpen();
            closeTables();
        },
        [this] {
            if (std::exchange(m_reopenAfterMaintenance, false))
                openTables();
        }};

    bool m_fromCall = false;
    QString m_callTel;
    QString m_callDate;
    int m_sortItem = 2;
};

} // namespace gw
