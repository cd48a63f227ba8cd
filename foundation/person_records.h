#pragma once
// What the customer and staff modules do alike with the records of their
// one field layout (GWM.DBF and GWN.DBF: key GWM05, name GWM01, mobile
// GWM12, e-mail GWM18, member number GWM19, birth date GWM08): the question
// before a delete, the SMS dialog over the records and the selection
// dialogs' conditions on the fields both keep alike.

#include "engine/condition.h"

#include <QString>

#include <functional>

namespace gwdb {
class Cursor;
}

namespace gw {

struct CardRules;

// The focus jumps and the postal-lookup fields of the full person card (the
// general customer form, the staff form): the sex after the name goes on
// at the name in Latin or Hanja, the fax at the notes, the check boxes after the third
// anniversary are skipped by Tab; home address xEdit31-33, office 21-23.
void UsePersonCardFields(CardRules &rules);

// The question asked before deleting the cursor's current record; kind
// names what it is ("고객", "직원").
QString PersonDeleteQuestion(const gwdb::Cursor &record, const QString &kind);

// Opens the SMS dialog on the records of cursor: in bulk over its filter
// and order, or (single) its current record alone, with name GWM01, phone
// GWM12 and birth date GWM08, the reply number preset and the message
// "[[성명]]귀하,메세지를 적으세요.". The caller-ID pop-up is held by holder
// while the dialog shows. False when no SMS module is registered.
bool OpenPersonSms(gwdb::Cursor &records, bool single, const QString &replyNumber, const void *holder);

// The DM target GWM39 of the cursor's record as the lists show it: "제외",
// office (officeWord: "직장", "지사"), "자택", "모두", else "오류".
QString PersonDmTargetText(const gwdb::Cursor &record, const QString &officeWord);

// The selection dialogs' conditions on the items both keep alike: "26" the
// code GWM26, "22" / "32" the office / home address (either line contains
// the text), "DM" the address of the DM target, "88" the notes. ticked says
// whether an item is ticked; typed gives the trimmed text of its edit
// ("xEdit26", "xEditDM", ...).
gwdb::Condition PersonAddressConditions(const std::function<bool(const char *item)> &ticked,
                                        const std::function<QString(const char *edit)> &typed);

} // namespace gw
