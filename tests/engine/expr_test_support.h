#pragma once
// Hand-built record images for expression tests: a small field list and a
// record filled from name/value pairs, without any table file.

#include "engine/expr.h"

#include <QByteArray>
#include <QMap>

namespace exprtest {

inline gwdb::ExprSchema customerSchema()
{
    gwdb::ExprSchema s;
    int offset = 1;
    auto add = [&](const char *name, char type, int width, int decimals = 0) {
        s.fields.append({QByteArray(name), type, width, decimals, offset});
        offset += width;
    };
    add("GWM01", 'C', 10);
    add("GWM05", 'C', 10);
    add("GWM24", 'C', 30);
    add("GWM51", 'C', 10);
    add("CID12", 'C', 13);
    add("GWT40", 'N', 1);
    add("GWM55", 'N', 10);
    add("LST15", 'N', 8, 1);
    add("GWM80", 'L', 1);
    add("GWM88", 'M', 10);
    add("LST_X", 'C', 1);
    return s;
}

inline int recordLength(const gwdb::ExprSchema &s)
{
    const auto &last = s.fields.last();
    return last.offset + last.width;
}

// values: field name -> bytes (numbers as text, right-aligned by the caller or
// here; texts left-aligned and blank-padded). "*" as the key "DELETED" marks
// the record deleted.
inline QByteArray makeRecord(const gwdb::ExprSchema &s, const QMap<QByteArray, QByteArray> &values)
{
    QByteArray rec(recordLength(s), ' ');
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == "DELETED") {
            rec[0] = '*';
            continue;
        }
        const int i = s.indexOf(it.key());
        if (i < 0)
            continue;
        const gwdb::ExprField &f = s.fields[i];
        QByteArray v = it.value().left(f.width);
        if (f.type == 'N')
            v = v.rightJustified(f.width, ' ');
        else
            v = v.leftJustified(f.width, ' ');
        rec.replace(f.offset, f.width, v);
    }
    return rec;
}

// Memo texts by field index for the records of a test.
class MapMemoReader : public gwdb::MemoReader {
public:
    QMap<int, QByteArray> texts;
    QByteArray readMemo(int fieldIndex, QByteArrayView) const override
    {
        return texts.value(fieldIndex);
    }
};

} // namespace exprtest
