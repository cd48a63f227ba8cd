/*
 * Routes modal questions to the installed Prompts object, or to a shared QtPrompts when none is
 * installed. ShowInfoMessage and AskYesNo look it up on each call, so a replacement takes effect
 * at the next prompt.
 */
#include "core/prompts.h"
#include "core/prompts_qt.h"

#include "core/cp949.h"

#include <QDate>
#include <QDateTime>

namespace gw {

Prompts::~Prompts() = default;

namespace {
QtPrompts &defaultPrompts()
{
    static QtPrompts instance;
    return instance;
}
Prompts *g_installed = nullptr;
} // namespace

Prompts &prompts()
{
    return g_installed ? *g_installed : defaultPrompts();
}

// Passing the returned pointer back later restores the earlier state, including nullptr for the
// default.
Prompts *setPrompts(Prompts *p)
{
    Prompts *previous = g_installed;
    g_installed = p;
    return previous;
}

QString messageValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("yyyy.MM.dd"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Handled apart from the default branch because QVariant would convert the bytes as UTF-8.
    case QMetaType::QByteArray: {
        // Field values arrive from the tables as CP949 bytes.
        const QString text = cp949::decode(value.toByteArray());
        return text.isEmpty() ? QStringLiteral("[변수값 미지정]") : text;
    }
    default:
        break;
    }
    // An invalid QVariant also converts to empty text and gets the placeholder.
    const QString text = value.toString();
    if (text.isEmpty())
        return QStringLiteral("[변수값 미지정]");
    return text;
}

int ShowInfoMessage(const QVariant &value)
{
    return prompts().information(QStringLiteral("정보"), messageValueText(value));
}

bool AskYesNo(const QString &message)
{
    return prompts().question(QStringLiteral("확인"), message);
}

} // namespace gw
