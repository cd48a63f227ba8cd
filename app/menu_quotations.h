#pragma once
// The main menu's "&4. 견적서(見積書) 관리": the quotation register, modal.

namespace gw {

void ShowQuotations();

} // namespace gw
