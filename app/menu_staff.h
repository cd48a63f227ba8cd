#pragma once
// The staff items of the main menu "직원관리(&N)".

namespace gw {

// "&1. 직원정보 자료관리": the staff record form, modal.
void ShowStaffForm();
// "&2. 전체직원 관리대장": the staff register, modal, from no record.
void ShowStaffRegister();
// "&3. 직원 근태관리": the monthly attendance, modal (the caller checks SYS).
void ShowStaffAttendance();

} // namespace gw
