#pragma once
// The customer lists over GWM.DBF with the selection stamp GWM99:
//  - TFormGWMainALL "전체고객 관리대장" (every edition): besides the group
//    commands it changes a customer's code (F2) and prints labels;
//  - TFormGWmainSMS "전체고객 문자메세지(SMS)" (editions 1 and 3): marks
//    customers as excluded from bulk SMS (F8) and sends bulk SMS (F9).
// Both: toggle (Enter / Space / double click), delete (F4), quick search
// (F5), sort (F6), cash book (F7), scope, show all, go to customer, list
// print, waybills and XLS export. Group commands work on the second cursor
// (scopeTable()) so that the grid does not move.

#include "foundation/list_form.h"

namespace gw {

class CustomerListForm : public ListForm {
    Q_OBJECT
public:
    CustomerListForm(bool smsList, QWidget *parent);
    // edition2: the delivery edition's list (TFormGWMainSMS2): its columns,
    // export, GWMAIN2.INI and its own search, sort and scope dialogs; no
    // waybill command, and sorting leaves the columns and heading alone.
    CustomerListForm(bool smsList, bool edition2, QWidget *parent);
    ~CustomerListForm() override;

    // The commands (each also behind its button and key).
    void keyChangeCommand();
    void deleteCommand();
    void searchCommand();
    void sortCommand();
    void cashBookCommand();
    void smsExclusionCommand();
    void bulkSmsCommand();
    void scopeCommand();
    void showAllCommand();
    void labelsCommand();
    void goToCustomerCommand();
    void printCommand();
    void waybillCommand();
    void xlsCommand();

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
    QList<QByteArray> hiddenFields() const override;
    bool commandKey(int key) override;
    void afterOpen() override;
    void beforeClose() override;

private:
    // After the order changed (sort, scope): columns shown, the caption.
    void afterOrderChange();
    QString currentCode();
    // The delivery edition's columns and export (gwmain_sms2.cpp).
    QList<CursorGridModel::Column> edition2Columns() const;
    void exportEdition2();

    bool m_sms;
    bool m_edition2 = false;
    DataTable m_event;
};

class TFormGWMainALL : public CustomerListForm {
    Q_OBJECT
public:
    explicit TFormGWMainALL(QWidget *parent = nullptr) : CustomerListForm(false, parent) {}
};

class TFormGWmainSMS : public CustomerListForm {
    Q_OBJECT
public:
    explicit TFormGWmainSMS(QWidget *parent = nullptr) : CustomerListForm(true, parent) {}
};

// Registers TFormGWmainSMS as the customer list the record form opens (F7).
void RegisterCustomerLists();

} // namespace gw
