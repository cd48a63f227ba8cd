/*
 * Turns a reply body into a JSON object with its code, and reads single fields from it without
 * failing on a missing or wrongly typed one.
 */
#include "sms/sms_answer.h"

#include "core/cp949.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace sms {

bool ParseAnswer(const QByteArray &body, QJsonObject &answer, int &code)
{
    if (body.size() > kMaxAnswerBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue value = document.object().value(QLatin1String("code"));
    if (!value.isDouble())
        return false;
    // The outputs are set only after every check, so a refused body leaves them untouched.
    answer = document.object();
    code = value.toInt();
    return true;
}

QString AnswerText(const QJsonObject &answer, const char *name)
{
    return cp949::replaceUnencodable(answer.value(QLatin1String(name)).toString());
}

void ReadAnswerInt(const QJsonObject &answer, const char *name, int &value)
{
    const QJsonValue v = answer.value(QLatin1String(name));
    // toInt falls back on its argument, so a number like 1.5 also leaves value as it was.
    if (v.isDouble())
        value = v.toInt(value);
}

} // namespace sms
