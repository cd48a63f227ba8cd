#pragma once
// The search keys a customer record carries beside what the user typed:
// the caller-ID phone keys, the phone and address search texts, the lunar
// anniversary keys, the DM target and the joined e-mail address. Computed
// from the form's texts on every save; pure functions.

#include <QString>

namespace gw {

struct PhoneKey {
    QString digits; // CIDnn: the digits, empty when fewer than 5
    QString tail;   // CIDnnN: their last four, empty with them
    // The phone as stored: the digits formatted again (empty when no key).
    QString stored() const;
};

PhoneKey MakePhoneKey(const QString &typed);

// GWM65: the digits of the seven phone texts as typed, in the order mobile,
// home, office, home 2, office 2, office fax, home fax (at most 91).
QString PhoneSearchText(const QString &m12, const QString &m34, const QString &m27,
                        const QString &m34b, const QString &m27b, const QString &m28,
                        const QString &m35);

// GWM66: home address 2, office address 2, home address 1, office address 1
// joined, trimmed, inner runs of blanks reduced to one.
QString AddressSearchKey(const QString &m33, const QString &m23, const QString &m32,
                         const QString &m22);

// GWM5nLUN: "-MM.DD" (lunar) or "+MM.DD" for a date whose month-day part is
// above "00.00"; otherwise the previous key.
QString LunarKey(const QString &date, bool lunar, const QString &previous);

// GWM39: 1 office, 2 home, 3 both, 0 none.
int DmTarget(bool office, bool home);
// GWM17: the office zip for target 1, else the home zip.
QString DmZip(int target, const QString &officeZip, const QString &homeZip);

// GWM18: id and site joined by "@", every blank removed; empty when nothing
// but "@" is left.
QString JoinEmail(const QString &id, const QString &site);
// Splits at the first "@" (trimmed text): name before, site after; without
// "@" the whole text is the name.
void SplitEmail(const QString &text, QString &name, QString &site);

} // namespace gw

namespace gw {
// The text without its leading blanks.
QString LeftTrimmed(const QString &text);
} // namespace gw
