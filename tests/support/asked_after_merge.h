#pragma once
// What a save asked after its merge: nothing when captions is empty, else
// the one question naming exactly those captions (", " between them) as
// the values changed on both sides.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace gw::test {

inline ::testing::AssertionResult AskedAfterMerge(const QStringList &questions, const QString &captions)
{
    if (captions.isEmpty())
        return questions.isEmpty() ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << "asked: " << questions.join('/').toStdString();
    if (questions.size() != 1)
        return ::testing::AssertionFailure() << questions.size() << " questions: " << questions.join('/').toStdString();
    if (!questions.at(0).contains(QStringLiteral("함께 변경된 항목 : ") + captions + QLatin1Char('\r')))
        return ::testing::AssertionFailure() << "named otherwise: " << questions.at(0).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace gw::test
