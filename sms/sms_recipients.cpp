/*
 * Turns source records into recipient entries, either all usable records for a bulk send or just
 * the current one. Both ways reduce the number to its digits, but only the bulk way checks its
 * length and drops duplicates.
 */
#include "sms/sms_recipients.h"

#include "sms/sms_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

QString rightTrimmed(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

} // namespace

QList<SmsRecipient> BuildBulkRecipients(SmsRecipientSource &source, const std::function<void()> &progress)
{
    QList<SmsRecipient> entries;
    // Holds the numbers already accepted; inserting at the lower_bound position keeps it sorted,
    // which the next search relies on.
    QStringList taken;  // sorted, searched by halving
    source.forEachRow([&](const SmsRecipientRow &row) {
        const QString digits = sms::keepDigits(row.number);
        // Six digits are dropped, seven are kept. Comparing digits makes "010-1234-5678" and
        // "01012345678" the same number.
        if (digits.size() > 6) {
            const auto at = std::lower_bound(taken.begin(), taken.end(), digits);
            if (at == taken.end() || *at != digits) {
                taken.insert(at, digits);
                entries.append({row.name.trimmed(), digits, row.birthDate});
            }
        }
        // Runs for skipped records too, so it counts records read, not entries made.
        if (progress)
            progress();
    });
    return entries;
}

SmsRecipient CurrentRecipient(const SmsRecipientSource &source)
{
    const SmsRecipientRow row = source.currentRow();
    return {rightTrimmed(row.name), sms::keepDigits(row.number), row.birthDate};
}
