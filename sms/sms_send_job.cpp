/*
 * Sends one message per entry through the gateway and uses the entry list itself as the record of
 * what is left. Each answer updates the account and removes the front entry, whatever its result
 * code; an exception ends the loop with the entry still in place. After MMS a further account call
 * refreshes the balance.
 */
#include "sms/sms_send_job.h"

#include "sms/sms_codes.h"
#include "sms/sms_text.h"

#include <QRegularExpression>

QString PersonalisedMessage(const QString &message, const SmsRecipient &recipient, const QDate &today)
{
    return sms::personalise(message, recipient.name,
                            sms::ageText(recipient.birthDate, today))
        + QStringLiteral("\r\n");
}

SmsSendOutcome RunSmsSend(SmsGateway &gateway, SmsAccount &account, QList<SmsRecipient> &entries,
                          const SmsSendPlan &plan, const std::function<void(int)> &progress)
{
    SmsSendOutcome out;
    const sms::NumberParts from = sms::splitNumber(plan.reply);
    while (!entries.isEmpty()) {
        // This reference is valid only until removeFirst() below.
        SmsRecipient &entry = entries.first();
        const QString name = QString(entry.name).replace(QRegularExpression(QStringLiteral("\\s+$")), QString());
        const QString text = PersonalisedMessage(plan.message, entry, plan.today);
        // Counted before the call, so a call without an answer leaves sent one above answered: if
        // the third call throws, sent is 3 and answered is 2.
        ++out.sent;
        int code = 0;
        try {
            if (plan.mms) {
                code = gateway.sendMms(QStringLiteral("0"), account.memberId, account.affiliateCode,
                                       entry.number, plan.reply, plan.title, text,
                                       plan.date + plan.time + QStringLiteral("00"), 0, 0, 0);
            } else {
                const sms::NumberParts to = sms::splitNumber(entry.number);
                code = gateway.sendSms(0, account.memberId, account.memberName, account.affiliateCode,
                                       QStringLiteral("DeptName"), to.first, to.middle, to.last, name,
                                       from.first, from.middle, from.last, text, plan.date, plan.time,
                                       account.balance, account.unitPrice);
            }
        } catch (const SmsGatewayError &e) {
            entry.uncertain = true;
            out.error = e.message();
            break;
        }
        account.resultCode = code;
        out.lastCode = code;
        ++out.answered;
        // A failure code is still an answer: the entry is counted as failed, removed and not tried
        // again, and the loop goes on.
        if (!sms::isSendSuccess(plan.mms, code))
            ++out.failed;
        entries.removeFirst();
        if (progress)
            progress(out.sent);
    }
    // With no answered call there is no new balance to ask for. The code this call returns is not
    // kept, so account.resultCode stays that of the last message.
    if (plan.mms && out.answered > 0) {
        QString text;
        int n1 = 0, n2 = 0;
        try {
            gateway.getAccountInfo(account.memberId, account.password, account.affiliateCode,
                                   QStringLiteral("0"), account.balance, account.unitPrice,
                                   text, n1, n2);
        } catch (const SmsGatewayError &e) {
            // An error from the send loop takes precedence, since it tells why entries are left
            // over.
            if (!out.error)
                out.error = e.message();
        }
    }
    return out;
}
