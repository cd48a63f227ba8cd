#pragma once
// The record conditions of the customer quick search and the duplicate
// checks, built with the engine's condition builder: the typed text only
// ever enters as a value.

#include "engine/condition.h"

#include <QString>

namespace gw {

// (GWM01 = s .or. GWM04 = s .or. (GWM24 = s .or. s $ GWM24)) .and. !deleted()
gwdb::Condition NameClassCompanyCondition(const QString &s);
// GWM01 = s .and. !deleted()
gwdb::Condition NamesakeCondition(const QString &s);
// s $ GWM66
gwdb::Condition AddressCondition(const QString &s);
// field = s .and. !deleted()
gwdb::Condition FieldEqualsCondition(const char *field, const QString &s);
// Any of the seven phone keys holds exactly these digits (a blank follows
// them, so a longer key does not match).
gwdb::Condition DuplicatePhoneCondition(const QString &digits);

} // namespace gw
