/*
 * Writes a phone's full-digit and last-four lookup keys into a converted record, under two
 * different length rules.
 */
#include "data/tables_phone_keys.h"

#include "core/text_routines.h"

namespace gw {

void WritePhoneKeys(ConvertRecord &record, const QString &keyField, const QString &digits)
{
    QString number = digits;
    QString tail;
    MakePhoneTailKey(number, tail);
    if (tail.isEmpty())
        return;
    record.setString(keyField, number);
    record.setString(keyField + QLatin1Char('N'), tail);
}

void WriteLongPhoneKeys(ConvertRecord &record, const QString &keyField, const QString &digits)
{
    // Six digits such as 123456 store only the tail key, 3456; three digits store nothing.
    if (digits.size() > 6)
        record.setString(keyField, digits);
    if (digits.size() >= 4)
        record.setString(keyField + QLatin1Char('N'), TakeRight(digits, 4));
}

} // namespace gw
