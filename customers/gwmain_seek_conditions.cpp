/*
 * Builds the record filters that the quick searches and duplicate checks hand to the engine. Typed
 * text is encoded to CP949 first, to be compared with the stored bytes.
 */
#include "customers/gwmain_seek_conditions.h"

#include "core/cp949.h"

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

const char *const kKeys[] = {"CID12", "CID34", "CID34B", "CID27", "CID27B", "CID35", "CID28"};

Condition anyEquals(const char *const (&fields)[7], const QByteArray &value)
{
    // Starts with an empty condition and joins one comparison per field by "or".
    Condition any;
    for (const char *f : fields)
        any |= Condition::compare(f, CompareOp::Equal, value);
    return any;
}

} // namespace

Condition NameClassCompanyCondition(const QString &s)
{
    const QByteArray v = cp949::encode(s);
    // The outer brackets make the deleted test apply to all the alternatives, not just the last.
    return (Condition::compare("GWM01", CompareOp::Equal, v) || Condition::compare("GWM04", CompareOp::Equal, v)
            || (Condition::compare("GWM24", CompareOp::Equal, v) || Condition::contains(v, "GWM24")))
           && Condition::notDeleted();
}

Condition NamesakeCondition(const QString &s)
{
    return FieldEqualsCondition("GWM01", s);
}

Condition AddressCondition(const QString &s)
{
    return Condition::contains(cp949::encode(s), "GWM66") && Condition::notDeleted();
}

Condition FieldEqualsCondition(const char *field, const QString &s)
{
    return Condition::compare(field, CompareOp::Equal, cp949::encode(s)) && Condition::notDeleted();
}

Condition DuplicatePhoneCondition(const QString &digits)
{
    // For 0212345 the value ends in a blank, so a stored 02123456 differs at the eighth character.
    // Deleted records are not excluded here.
    return anyEquals(kKeys, cp949::encode(digits) + ' ');
}

} // namespace gw
