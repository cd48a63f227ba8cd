#pragma once
// Reading the SMS service's answers (the JSON objects of SmsHttpGateway's
// protocol). Answers come from outside: they are read within the gateway's
// size limit, and every text taken from them is cut to what CP949 holds.

#include <QByteArray>
#include <QJsonObject>

namespace sms {

// The most of an answer's body the gateway takes; every answer of the
// protocol is a small object, far below it.
constexpr qint64 kMaxAnswerBytes = 256 * 1024;

// True when body is a JSON object carrying the number "code" (then answer
// and code are set); false for anything else.
bool ParseAnswer(const QByteArray &body, QJsonObject &answer, int &code);

// The answer's text under name ("" when missing), characters that CP949
// cannot hold replaced by "?".
QString AnswerText(const QJsonObject &answer, const char *name);

// The answer's integer under name; value stays as it was when the answer
// has no number there.
void ReadAnswerInt(const QJsonObject &answer, const char *name, int &value);

} // namespace sms
