#pragma once
// The rules the property-listing windows share: the price text's thousands
// separators, how a listing's cells are shown, the conditions of the quick
// search and the overview (built from the typed texts as data), and the
// append of a new listing under a stamp key nobody else holds.

#include "data/guarded_edit.h"
#include "data/table_framework.h"
#include "engine/condition.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace gw {

// Within each run of digits a "," goes before every third digit counted
// from the run's right end; commas, letters and line breaks end a run. A
// text of at most three CP949 bytes stays as it is.
QString InsertThousandsSeparators(const QString &text);

// "대기" / "완료" / "보류" for "N" / "Y" / "H".
QString ListingStatusWord(const QString &status);
// The registration date, with a second line " 완료" / " 보류" for "Y" / "H".
QString ListingDateCell(const QString &date, const QString &status);
// A phone after its tag (the tag's surrounding blanks removed).
QString TaggedPhone(const QString &tag, const QString &phone);
// The mobile as the lists show it: empty when shorter than 4 characters.
QString ShownMobile(const QString &mobile);

// The refusal for a listing gone meanwhile: deleted by another
// workstation (the default) in the listing's words, else what happened.
QString ListingGoneMessage(GoneReason reason = GoneReason::Deleted);
// The delete question, naming the listing (the record the cursor stands on)
// by its date, designation, kind and deal, and the first line of its unit.
QString ListingDeleteQuestion(const gwdb::Cursor &listing);

// The quick search: item 0 designation / client / unit text, item 1 phone
// (full digits, or the last four when exactly four remain after removing
// "-"). The period limits only the designation part; client and unit hits
// count whatever their date. An empty text gives the period alone.
gwdb::Condition ListingSeekCondition(int item, const QString &text, const QString &fromDate,
                                     const QString &toDate);

// The overview's search. A phone switches the status to "A" (every status);
// status "A" adds no status term. Always excludes deleted records.
gwdb::Condition ListingOverviewCondition(const QString &phone, QString &status, const QString &unitText);

// Appends a new listing under the append lock: its key GWU01 is the stamp
// of `at`, or of the next second whose stamp no listing holds yet, checked
// and appended as one step; `fill` sets the other fields on the new record
// (current in `table`). Returns the record number, the record unlocked.
quint32 AppendListing(DataTable &table, const QDateTime &at, const std::function<void(gwdb::Table &)> &fill,
                      QString *key = nullptr);

// The record number of the listing with this key (tag GWU01), 0 when none.
quint32 FindListing(DataTable &table, const QString &key);

} // namespace gw
