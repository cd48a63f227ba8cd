#pragma once
// The send loop of the SMS dialog, without any window: one gateway call per
// recipient entry, in order, each entry removed once the service answered.

#include "sms/sms_gateway.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct SmsRecipient {
    QString name;
    QString number;                      // digits
    std::optional<QString> birthDate;    // as the source stores it
    bool typed = false;                  // the typed number of single mode
    bool uncertain = false;              // a call whose answer never came
};

// Account values kept between calls.
struct SmsAccount {
    QString memberId;
    QString password;
    QString affiliateCode;
    QString memberName;
    int balance = 0;
    int unitPrice = 0;
    int resultCode = 0;
};

struct SmsSendPlan {
    QString message;        // the memo's text, line breaks as CR LF
    bool mms = false;
    QString title;          // MMS title
    QString reply;          // reply number, digits
    QString date;           // "YYYYMMDD" or "00000000"
    QString time;           // "HHNN00" or "000000"
    QDate today;            // for the age placeholder
};

struct SmsSendOutcome {
    int sent = 0;           // calls made
    int answered = 0;       // calls the service answered
    int failed = 0;         // answered with a failure code
    int lastCode = 0;
    std::optional<QString> error;   // the call that ended the loop
};

// Sends to entries from the front until none is left or a call fails
// without an answer. An answered entry is removed; the entry whose call got
// no answer stays first in the list marked uncertain (it may have been sent),
// with the entries not yet tried after it. After MMS the balance is asked
// again, since MMS answers do not carry it. progress(sent) runs after each
// answered call.
SmsSendOutcome RunSmsSend(SmsGateway &gateway, SmsAccount &account, QList<SmsRecipient> &entries,
                          const SmsSendPlan &plan, const std::function<void(int)> &progress = {});

// The text sent to one recipient: placeholders filled, then CR LF.
QString PersonalisedMessage(const QString &message, const SmsRecipient &recipient, const QDate &today);
