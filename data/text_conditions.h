#pragma once
// Conditions on text fields with the value given as the user typed it: the
// value is converted to CP949 and enters the condition builder as data, never
// as expression text. The comparisons are the engine's: `=` is a prefix match
// over the value's length, `$` containment on whole characters.

#include "engine/condition.h"

#include <QString>

namespace gw {

// field = value
gwdb::Condition TextEquals(const char *field, const QString &value);
// value <= field <= value (both bounds compared the engine's way)
gwdb::Condition TextBetween(const char *field, const QString &from, const QString &to);
// value $ field: the field contains the value
gwdb::Condition TextContainedIn(const QString &value, const char *field);

} // namespace gw
