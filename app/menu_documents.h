#pragma once
// The main menu's "3. 세금계산서 / 거래명세표": the trading-party window,
// created modally and freed when it closes.

namespace gw {

void ShowDocumentParties();

} // namespace gw
