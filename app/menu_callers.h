#pragma once
// The call reports of the menu "발신자관리".

namespace gw {

void ShowCallerCountReport();   // "&2. 발신자 콜수 현황"
void ShowKeyphoneReport();      // "&3. 키폰별 처리 현황(인바운드)"

} // namespace gw
