#pragma once
// TxPostCode: fills a postal code and an address from the online
// road-address search. One object serves one lookup; its three results are
// set only when an address was taken. Messages go through the prompts; a
// failed request shows its reason and the lookup returns false. Without a
// postal service set up nothing is looked up and nothing is shown.

#include <QString>

namespace gw {

struct RoadAddressRow;

class TxPostCode {
public:
    QString ZipCode;
    QString Address1;   // the address up to its first "("
    QString Address2;   // from that "(" on, at most 255 bytes; empty without "("

    // Looks up a typed code when the address is still empty.
    bool FindByZipCode(const QString &zipCode, const QString &address);
    // Looks up address words ("세종로 81-3"): by district and lot number,
    // then by road name when that finds nothing.
    bool FindByAddress(const QString &words);

    static QString howToMessage();

private:
    void take(const RoadAddressRow &row);
};

} // namespace gw
