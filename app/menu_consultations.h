#pragma once
// The main menu's consultation items ("상담/주문관리").

namespace gw {

// "&1. 상담주문 관리" and the toolbar's "상담/ＡＳ": the consultation desk.
void ShowConsultationDesk();
// "&2. 상담주문 마감자료": the closed consultations, modally.
void ShowClosedConsultations();
// "&3. 상담주문 전체보고서": the period report, modally.
void ShowConsultationReport();

} // namespace gw
