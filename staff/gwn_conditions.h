#pragma once
// The record conditions of the staff forms, built with the engine's
// condition builder: typed text only ever enters as a value.

#include "engine/condition.h"

#include <QString>

namespace gw {

// GWM01 = s (the name warning and the duplicate list).
gwdb::Condition StaffNameCondition(const QString &s);
// CID12, CID34 or CID27 holds exactly these digits (a blank follows them,
// so a longer key does not match).
gwdb::Condition StaffPhoneCondition(const QString &digits);
// Quick search items 0-3: name, work class or branch name = s; s $ GWM65;
// s $ GWM66; GWM08 = s. Each with !deleted().
gwdb::Condition StaffNameClassBranchCondition(const QString &s);
gwdb::Condition StaffContainsCondition(const char *field, const QString &s);
gwdb::Condition StaffEqualsCondition(const char *field, const QString &s);

} // namespace gw
