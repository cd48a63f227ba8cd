#pragma once
// Small helpers of the table tests: old-layout fixtures written through the
// engine, conversions run the way the system check runs them, and records
// read back as decoded texts.

#include "core/cp949.h"
#include "core/paths.h"
#include "data/table_catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QVariant>

namespace gw::test {

using namespace gw::tabledef;

using Row = QMap<QString, QVariant>;

// Writes a table with these fields and rows (QString -> text or memo by the
// field's type, integer, double, bool).
inline void writeTable(const QString &path, const QList<gwdb::FieldDef> &fields, const QList<Row> &rows)
{
    gwdb::Table::create(path, fields);
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Exclusive);
    for (const Row &row : rows) {
        t.appendBlank();
        for (auto it = row.begin(); it != row.end(); ++it) {
            const int i = t.fieldIndexOrThrow(it.key());
            const QVariant &v = it.value();
            switch (v.typeId()) {
            case QMetaType::Bool:
                t.setLogical(i, v.toBool());
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                t.setInteger(i, v.toLongLong());
                break;
            case QMetaType::Double:
                t.setNumber(i, v.toDouble());
                break;
            default:
                if (t.field(i).type == 'M')
                    t.setMemo(i, cp949::encode(v.toString()));
                else
                    t.setText(i, cp949::encode(v.toString()));
            }
        }
        t.unlock();
    }
    t.close();
}

// Declares the logical field `name` of an empty table `width` bytes wide on
// disk, as some installations keep GWM80 (the engine writes logicals one
// byte wide).
inline void widenLogical(const QString &path, const QByteArray &name, int width)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes = file.readAll();
    int grow = 0;
    for (int at = 32; at + 32 <= bytes.size() && bytes[at] != '\r'; at += 32) {
        if (bytes.mid(at, name.size() + 1) == name + '\0') {
            grow = width - quint8(bytes[at + 16]);
            bytes[at + 16] = char(width);
        }
    }
    const int length = quint8(bytes[10]) | (quint8(bytes[11]) << 8);
    bytes[10] = char((length + grow) & 0xFF);
    bytes[11] = char((length + grow) >> 8);
    file.seek(0);
    file.write(bytes);
}

// Every visible record, each field as text: C and M decoded and right-trimmed,
// N as its trimmed digits, L as "T"/"F".
inline QList<Row> readRows(const QString &path)
{
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Shared);
    QList<Row> rows;
    for (bool ok = t.first(); ok; ok = t.skip(1)) {
        Row row;
        for (int i = 0; i < t.fieldCount(); ++i) {
            const gwdb::Field &f = t.field(i);
            QString value;
            if (f.type == 'M')
                value = cp949::decode(t.memo(i));
            else if (f.type == 'L')
                value = t.logical(i) ? QStringLiteral("T") : QStringLiteral("F");
            else
                value = cp949::decode(t.text(i)).trimmed();
            if (f.type == 'C')
                value = cp949::decode(t.text(i));
            row.insert(f.name, value);
        }
        rows.append(row);
    }
    t.close();
    return rows;
}

// Runs a converter as the system check does: the new table created by the
// creator at newPath, opened exclusively, the old one opened shared.
inline int runConversion(TableCreator creator, TableConverter converter, const QString &oldPath,
                         const QString &newPath)
{
    DataTable work;
    if (!creator(work, newPath))
        return -1;
    DataTable fresh;
    fresh.setFolder(QFileInfo(newPath).absolutePath());
    fresh.setTableName(QFileInfo(newPath).fileName());
    fresh.open(gwdb::OpenMode::Exclusive);
    DataTable old;
    old.setFolder(QFileInfo(oldPath).absolutePath());
    old.setTableName(QFileInfo(oldPath).fileName());
    old.open(gwdb::OpenMode::Shared);
    const int result = converter(fresh, old);
    old.close();
    fresh.close();
    return result;
}

// Records the areas reported through ShowConvertProblem while it lives.
class ProblemRecorder {
public:
    ProblemRecorder()
    {
        SetConvertProblemHook([this](const QString &area, const QStringList &lost) {
            areas.append(area);
            lostValues += lost;
        });
    }
    ~ProblemRecorder() { SetConvertProblemHook({}); }
    QStringList areas;
    QStringList lostValues;
};

} // namespace gw::test
