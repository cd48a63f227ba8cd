#pragma once
// TFormGWLSTMain: one customer's receipts and receivables (caption
// "입금/미수 관리"). LedgerKey (customer code + "M") is set by the opener;
// after the window closed, BalanceChanged tells whether any save or
// delete recomputed the ledger and ClosingBalance is the receivable after
// its last entry.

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

    DataTable m_table;
    std::unique_ptr<ReceivableLedger> m_ledger;
    QLabel *m_count = nullptr;
};

} // namespace gw
