#pragma once
// Compares printed bytes with a golden file kept beside the tests. With
// GW_WRITE_GOLDEN set, a missing golden file is written from the output
// first (for a new report; check it by eye before committing it).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace gw::test {

inline void ExpectGolden(const QByteArray &printed, const QString &goldenPath)
{
    QFile in(goldenPath);
    const QByteArray golden = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (golden.isEmpty() && qEnvironmentVariableIsSet("GW_WRITE_GOLDEN")) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(printed);
        return;
    }
    EXPECT_EQ(printed, golden) << goldenPath.toStdString();
}

} // namespace gw::test
