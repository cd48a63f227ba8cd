#pragma once
// The general edition's customer lists (the delivery edition has its own,
// TFormGWMainSMS2 in customers/gwmain_sms2.h); both on CustomerListForm:
//  - TFormGWMainALL "전체고객 관리대장" (every edition): the DM target
//    column, the code change (F2) and the address labels;
//  - TFormGWmainSMS "전체고객 문자메세지(SMS)" (editions 1 and 3): the
//    bulk-SMS exclusion column, the SMS exclusion (F8) and bulk SMS (F9),
//    and a scope that starts with mobile numbers only.
// Both have the waybills.

#include "customers/customer_list_form.h"

namespace gw {

class TFormGWMainALL : public CustomerListForm {
    Q_OBJECT
public:
    explicit TFormGWMainALL(QWidget *parent = nullptr);

    void keyChangeCommand();
    void labelsCommand();

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
};

class TFormGWmainSMS : public CustomerListForm {
    Q_OBJECT
public:
    explicit TFormGWmainSMS(QWidget *parent = nullptr);

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
    bool scopeMobileOnly() const override { return true; }
};

// Registers TFormGWmainSMS as the customer list the record form opens (F7).
void RegisterCustomerLists();

} // namespace gw
