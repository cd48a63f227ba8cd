#pragma once
// The edition-3 menu "중개매물관리": the listing form and the overview.

namespace gw {

void ShowListingForm();       // "&1. 매물 등록"
void ShowListingOverview();   // "&2. 매물 현황"

} // namespace gw
