#pragma once
// The caller-ID keys a converter writes from a phone's digits: CIDnn holds
// the digits, CIDnnN their last four. Tables differ in when they are written.

#include "data/table_catalog.h"

namespace gw {

// Customer and listing rule (MakePhoneTailKey): both keys, only when the
// digits have five or more characters.
void WritePhoneKeys(ConvertRecord &record, const QString &keyField, const QString &digits);

// Consultation and reservation rule: the digits only when longer than six
// characters; the last four whenever there are four.
void WriteLongPhoneKeys(ConvertRecord &record, const QString &keyField, const QString &digits);

} // namespace gw
