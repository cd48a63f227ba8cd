#pragma once
// Every message of the guarded edit: what a writer of an edited record says
// when another workstation changed, deleted, closed or re-keyed it first.
// Writers word nothing of their own; they pick from here.

#include "data/guarded_edit.h"

#include <QString>
#include <QStringList>

namespace gw::guardtext {

// "다른 작업자가 이 자료를 먼저 변경하였습니다. 입력한 내용은 저장되지 않았습니다."
QString ChangedElsewhere();
// The first line of a refusal: what became of the record.
QString GoneHappened(GoneReason reason);
// The refusal of a save: what happened, then that the entry cannot be saved.
QString GoneMessage(GoneReason reason);

// The question after a merge found values changed on both sides (named by
// their captions; none named when the record kept changing while it was
// merged): yes shows the stored record, no keeps the merged entry.
QString BothChangedQuestion(const QStringList &both);
// A record form saved a record whose code another workstation changed
// meanwhile: the entry went to the record under its new code.
QString SavedUnderNewCode(const QString &oldCode, const QString &newCode);
// A browse-mode write (a delete, a mark) refused: look and try again.
QString ChangedCheckAndRetry();

// The other-notes form: its customer deleted or re-keyed meanwhile.
QString CustomerChangedCannotProcess();
// A desk's write-back kept another workstation's values of the customer.
QString DeskKeptTheirs(const QStringList &captions);
// A desk saved for a customer re-keyed meanwhile: the entry went to the
// customer's new code (both codes as stored or trimmed).
QString DeskCustomerRekeyed(const QString &oldCode, const QString &newCode);
// A desk saved for a customer deleted meanwhile.
QString DeskCustomerGone();

// A ledger entry (or a customer's receivable) for a customer deleted
// meanwhile: nothing was saved.
QString CustomerGoneNotSaved();

// The processing change of a reception (a close is worded as every other
// refusal over a closed record: GoneHappened(GoneReason::Closed)).
enum class StateRefusal { StateChanged, Changed, Closed, Deleted };
QString StateRefused(StateRefusal why);

// An attendance cell (what: "근태를", "출근시간을", "퇴근시간을").
QString AttendanceChanged(const QString &name, const QString &what);
QString AttendanceDeleted(const QString &name);

// A quotation deleted meanwhile.
QString QuotationDeleted();
// A quotation gone meanwhile, said as what happened to it: deleted
// (QuotationDeleted), re-keyed or made anew with its table (GoneMessage).
QString QuotationGone(GoneReason reason);
// A quotation's line as the question names it: by its row on the form
// (1-based), "3번 품목".
QString QuotationLine(int row);
// One input of a quotation's line (caption: the form's column, "단가") as
// the question names it: "3번 품목 단가".
QString QuotationLineInput(int row, const QString &caption);

} // namespace gw::guardtext
