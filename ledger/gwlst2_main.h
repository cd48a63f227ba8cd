#pragma once
// TFormGWLST2Main: the monthly cash book (caption "현금출납 관리(월별 현금
// 내역)"). One month of one book in the grid with its running balance, the
// month's totals in the head, the entry panel below. BookKey is set by the
// opener before execModal (empty: the general book "XXXXXXXXXX"). A
// customer's book writes under the customer's record lock with the code
// the customer holds then (gwl_book_customer.h): the window follows a code
// another workstation changed meanwhile (BookKey becomes the new code) and
// says so; a customer deleted meanwhile refuses the write. Opening makes
// right, in every month of the book, the running balances a killed save
// left old, before anything shows or prints them.

#include "ledger/gwl_book_customer.h"
#include "ledger/gwl_cash_book.h"
#include "ledger/gwl_form.h"
#include "data/table_framework.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace gw {

class CursorGridModel;

class TFormGWLST2Main : public LedgerForm {
    Q_OBJECT
public:
    explicit TFormGWLST2Main(QWidget *parent = nullptr);
    ~TFormGWLST2Main() override;

    QString BookKey;

    // Opens the tables and shows the current month (or `year`/`month`).
    // False (with the message shown) when the tables could not be opened.
    bool start();
    bool start(int year, int month);
    // Shows the book modally ("stays on top"), position under its name.
    int exec();

    CashBook *book() const { return m_book.get(); }
    void showMonth();
    void stepMonth(int delta);
    void thisMonth();
    void showMonthTotals();
    void recalcShownMonth();
    // The entry panel's arithmetic (public for the fixed-item window's
    // sake of reuse and for the panel's signals).
    void priceOrQuantityChanged();
    void amountChanged();
    void amountOrVatLeft();
    void totalLeft();
    void kindLeft();
    void flagLeft();

protected:
    void applyMode(Mode mode) override;
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    void displayRecord() override;
    bool deleteRecord() override;
    void editMemo() override;   // F8: the check mark
    void printCommand() override;
    void leaving() override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool hasCurrentEntry() override;
    DataTable &entryTable() override { return m_table; }
    QList<GuardedValue> entryValues() const override { return m_book->entryValues(); }
    void reloadEntries(quint32 recno) override;

private:
    void buildLayout();
    void fixedItems();
    void monthSummary();
    void refreshGrid(quint32 recno);
    void setGridFilter();
    // Runs write under the customer's lock, the book following the code
    // the customer holds; tells the user of a code changed meanwhile.
    void underCustomer(const std::function<void()> &write);
    void showPosition();
    // At save: the total worked out from the amount and VAT the panel shows
    // when they changed after the total was last worked out or typed.
    void settleTotal();

    DataTable m_table;
    DataTable m_second;
    BookCustomer m_customer;
    std::unique_ptr<CashBook> m_book;
    QLabel *m_yearMonth = nullptr;
    QLabel *m_expense = nullptr;
    QLabel *m_income = nullptr;
    QLabel *m_position = nullptr;
    QCheckBox *m_defaultKind = nullptr;
    bool m_loading = false;
    // The amount or VAT changed after the total was last worked out or
    // typed: the total no longer follows from what the panel shows (a field
    // reached by a click skips the leaving rules).
    bool m_totalBehind = false;
};

} // namespace gw
