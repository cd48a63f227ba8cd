#pragma once
// TFormGWLSTMain: one customer's receipts and receivables (caption
// "입금/미수 관리"). LedgerKey (customer code + "M") is set by the opener;
// after the window closed, BalanceChanged tells whether any save or
// delete recomputed the ledger and ClosingBalance is the receivable after
// its last entry. A save or delete runs under the customer's record lock
// with the code the customer holds then (gwl_book_customer.h): the window
// follows a code another workstation changed meanwhile (LedgerKey becomes
// the new code + "M") and says so; a customer deleted meanwhile refuses it.
// Opening makes right the balances a killed save left old.

#include "ledger/gwl_book_customer.h"
#include "ledger/gwl_form.h"
#include "ledger/gwl_receivables.h"
#include "data/table_framework.h"

#include <memory>

class QLabel;

namespace gw {

class CursorGridModel;

class TFormGWLSTMain : public LedgerForm {
    Q_OBJECT
public:
    explicit TFormGWLSTMain(QWidget *parent = nullptr);
    ~TFormGWLSTMain() override;

    QString LedgerKey;
    bool BalanceChanged = false;
    qint64 ClosingBalance = 0;

    // Opens the table scoped to the ledger; false when it could not be.
    bool start();
    int exec();

    // The entry panel's rules on leaving a field.
    void quantityLeft();
    void amountLeft();
    void paidLeft();

protected:
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    void displayRecord() override;
    bool deleteRecord() override;
    void printCommand() override;
    void leaving() override;
    void applyMode(Mode mode) override;
    bool previewKeyPress(QKeyEvent *event) override;
    DataTable &entryTable() override { return m_table; }
    QList<GuardedValue> entryValues() const override { return m_ledger->entryValues(); }

private:
    void buildLayout();
    void afterRecalc(quint32 recno);
    // Runs write under the customer's lock, the ledger following the code
    // the customer holds; tells the user of a code changed meanwhile.
    void underCustomer(const std::function<void()> &write);
    void setGridFilter();

    DataTable m_table;
    BookCustomer m_customer;
    std::unique_ptr<ReceivableLedger> m_ledger;
    QLabel *m_count = nullptr;
};

} // namespace gw
