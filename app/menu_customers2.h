#pragma once
// The customer menu items of the delivery / laundry edition.

namespace gw {

// "&1. 개인정보 자료관리": the start-up instance of the record form.
void ShowCustomerRecord2();
// "&3. 전체고객 문자메세지": the customer list, modal, on its last record.
void ShowCustomerSmsList2();

} // namespace gw
