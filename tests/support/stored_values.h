#pragma once
// Values of one record for the tests of values a window never touched:
// another workstation's change stored as FIELD=value pairs, the values a
// record holds afterwards, and the record read back raw by python3-dbfread
// (texts with their leading blanks, memos by their text).

#include "core/cp949.h"
#include "core/text_routines.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace gw::test {

using StoredFields = QList<QPair<QString, QString>>;

// FIELD=value pairs stored into record recno in one write (memos as memos,
// everything else as text).
inline void StorePairs(gwdb::Table &t, quint32 recno, const QStringList &pairs)
{
    t.editRecord(recno, [&] {
        for (const QString &pair : pairs) {
            const int f = t.fieldIndexOrThrow(pair.section(QLatin1Char('='), 0, 0));
            const QByteArray v = cp949::encode(pair.section(QLatin1Char('='), 1));
            if (t.field(f).type == 'M')
                t.setMemo(f, v);
            else
                t.setText(f, v);
        }
    });
}

// The values as stored, with the FIELD=value pairs over them.
inline QHash<QString, QString> ValuesAfter(const StoredFields &stored, const QStringList &pairs)
{
    QHash<QString, QString> values;
    for (const auto &[name, value] : stored)
        values.insert(name, value);
    for (const QString &pair : pairs)
        values.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return values;
}

// Record `row` (0-based) of the table read back raw holds the values: texts
// compared with their leading blanks (trailing blanks dropped), memos by
// their text with trailing blanks and line ends dropped.
inline void ExpectStoredAs(const QString &dbfPath, int row, const QHash<QString, QString> &values)
{
    const QJsonObject dbf = testsupport::readDbf(dbfPath, true);
    QHash<QString, QString> types;
    for (const QJsonValue &f : dbf.value(QStringLiteral("fields")).toArray())
        types.insert(f[QStringLiteral("name")].toString(), f[QStringLiteral("type")].toString().left(1));
    const QJsonArray rows = dbf.value(QStringLiteral("records")).toArray();
    ASSERT_GT(rows.size(), row);
    const QJsonObject r = rows.at(row).toObject();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString v = r.value(it.key()).toString();
        const QString text = types.value(it.key()) == QLatin1String("M") ? testsupport::memoText(dbfPath, v).trimmed()
                                                                        : TrimRight(v);
        EXPECT_EQ(text, it.value()) << it.key().toStdString();
    }
}

} // namespace gw::test
