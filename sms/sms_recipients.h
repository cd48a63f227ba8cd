#pragma once
// Recipient entries from a source: in bulk mode every record whose number
// has more than six digits, each number once (the first record keeps it).

#include "sms/sms_send_job.h"
#include "foundation/sms_dialog_service.h"

#include <functional>

// progress runs after each record read.
QList<SmsRecipient> BuildBulkRecipients(SmsRecipientSource &source,
                                        const std::function<void()> &progress = {});

// The one entry of single mode: the current record's name (right-trimmed)
// and the digits of its number, whatever their count.
SmsRecipient CurrentRecipient(const SmsRecipientSource &source);
