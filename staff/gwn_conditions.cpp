/*
 * Builds the search conditions of the staff forms from typed text, encoded as CP949 before it is
 * compared with a field. Apart from the phone condition, each one also leaves out deleted records.
 */
#include "staff/gwn_conditions.h"

#include "core/cp949.h"

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

Condition StaffNameCondition(const QString &s)
{
    return StaffEqualsCondition("GWM01", s);
}

Condition StaffPhoneCondition(const QString &digits)
{
    // The blank makes the end of the number part of the comparison: "0101234 " does not match a
    // field holding "01012345678".
    const QByteArray key = cp949::encode(digits) + ' ';
    return Condition::compare("CID12", CompareOp::Equal, key) || Condition::compare("CID34", CompareOp::Equal, key)
           || Condition::compare("CID27", CompareOp::Equal, key);
}

Condition StaffNameClassBranchCondition(const QString &s)
{
    const QByteArray v = cp949::encode(s);
    // The brackets matter: && binds tighter than ||, so without them notDeleted() would apply to
    // the GWM24 comparison alone.
    return (Condition::compare("GWM01", CompareOp::Equal, v) || Condition::compare("GWM04", CompareOp::Equal, v)
            || Condition::compare("GWM24", CompareOp::Equal, v))
           && Condition::notDeleted();
}

Condition StaffContainsCondition(const char *field, const QString &s)
{
    return Condition::contains(cp949::encode(s), field) && Condition::notDeleted();
}

Condition StaffEqualsCondition(const char *field, const QString &s)
{
    return Condition::compare(field, CompareOp::Equal, cp949::encode(s)) && Condition::notDeleted();
}

} // namespace gw
