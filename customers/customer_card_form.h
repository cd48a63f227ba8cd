#pragma once
// What the customer record forms of every edition share: the customer
// tables and their release for the maintenance commands, the controls by
// name, the code checks of an entry, the record counter, the caller entry
// points and the commands that hand the current customer to another module
// (cash book, consultation history, pictures). Each edition's form supplies
// its fields, its loading and saving.

#include "data/table_framework.h"
#include "foundation/customer_services.h"
#include "foundation/record_form.h"
#include "foundation/table_holders.h"

#include <QHash>

#include <utility>

class QCheckBox;
class QPlainTextEdit;
class TxEdit;

namespace gw {

class CustomerCardForm : public RecordForm, public CustomerFormService {
    Q_OBJECT
public:
    explicit CustomerCardForm(const QString &positionName, QWidget *parent = nullptr);

    virtual void openTables() = 0;
    virtual void closeTables() = 0;
    bool tablesOpen() const { return m_gwm.isOpen(); }

    // Caller entry points (CustomerFormService): both show the form first.
    void showCustomer(const QString &code, const QString &callerNumber) override;
    void startEntryForCaller(const QString &tel, const QString &date, const QString &company,
                             const QString &address1, const QString &address2) override;
    virtual void ShowCustomer(const QString &code, const QString &callerNumber) = 0;
    virtual void StartEntryForCaller(const QString &tel, const QString &date, const QString &company,
                                     const QString &address1, const QString &address2) = 0;

    // The browsing table (tests and the commands read it).
    DataTable &customerTable() { return m_gwm; }
    QString currentCode() const { return m_currentCode; }

protected:
    TxEdit *edit(const char *name) const;
    QCheckBox *check(const char *name) const;
    QWidget *control(const char *name) const { return m_controls.value(QLatin1String(name)); }

    // "1 / 20": the current record's place among all records.
    void updateCounter();

    // Code checks of an entry (over the second cursor).
    bool codeTaken(const QString &code);
    QString nextCode();
    // Leaving the code field while adding: a code that is taken shows its
    // customer instead of the entry.
    void codeFieldLeft();

    // The current customer's code into m_currentCode; false (with the
    // message) when there is none.
    bool needCustomer();
    void cashBookClick();
    void openConsultations(const QString &caption);
    void pictureClick();

    DataTable m_gwm;
    DataTable m_scope;
    DataTable m_cidlog;
    DataTable m_event;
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

    QString m_currentCode;
    bool m_fromCall = false;
    QString m_callTel;
    QString m_callDate;
    int m_sortItem = 2;

    QHash<QString, QWidget *> m_controls;
    QPlainTextEdit *m_memo = nullptr;
    QList<QWidget *> m_entryControls;
    QList<QWidget *> m_browseButtons;
    QList<QWidget *> m_editButtons;
};

} // namespace gw
