#pragma once
// TFormGWMainSMS2 "전체고객 문자메세지(SMS)": the customer list of the
// delivery / laundry edition. The SMS list of the general edition with the
// delivery edition's columns and export, its search, sort and scope
// dialogs and GWMAIN2.INI; it has no waybill command.

#include "customers/gwmain_all.h"

namespace gw {

class TFormGWMainSMS2 : public CustomerListForm {
    Q_OBJECT
public:
    explicit TFormGWMainSMS2(QWidget *parent = nullptr) : CustomerListForm(true, true, parent) {}
};

} // namespace gw
