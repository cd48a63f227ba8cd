#include "ledger/gwl_amounts.h"

#include "core/gw_error.h"
#include "engine/table.h"

namespace gw {

qint64 ReadAmount(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (c.isDigit() || c == u'+' || c == u'-')
            kept.append(c);
    }
    bool ok = false;
    const qint64 value = kept.toLongLong(&ok);
    return ok ? value : 0;
}

void CheckFitsField(const gwdb::Table &table, const char *field, qint64 value, const QString &caption)
{
    const int width = table.field(table.fieldIndexOrThrow(QString::fromLatin1(field))).width;
    if (QString::number(value).size() > width)
        throw UserError(QStringLiteral("%1 값이 너무 큽니다 (최대 %2자리). 확인 요망")
                            .arg(caption.trimmed())
                            .arg(width));
}

} // namespace gw
