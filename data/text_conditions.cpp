/*
 * Thin wrappers that encode typed text to CP949 and build engine conditions from it.
 */
#include "data/text_conditions.h"

#include "core/cp949.h"

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

Condition TextEquals(const char *field, const QString &value)
{
    return Condition::compare(field, CompareOp::Equal, cp949::encode(value));
}

Condition TextBetween(const char *field, const QString &from, const QString &to)
{
    // Each bound compares over its own length, so an upper bound of "AB" still admits a field
    // holding "ABC".
    return Condition::compare(field, CompareOp::GreaterEqual, cp949::encode(from))
           && Condition::compare(field, CompareOp::LessEqual, cp949::encode(to));
}

Condition TextContainedIn(const QString &value, const char *field)
{
    return Condition::contains(cp949::encode(value), field);
}

} // namespace gw
