#include "quotations/gwg_quote.h"

#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/text_routines.h"
#include "core/wait_cursor.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/sql.h"
#include "engine/table.h"

namespace gw {

namespace {

QString text(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.paddedText(field));
}

void put(gwdb::Table &t, const char *field, const QString &value)
{
    const int i = t.fieldIndexOrThrow(QString::fromLatin1(field));
    t.setText(i, cp949::encode(cp949::cutText(value, t.field(i).width)));
}

void putMemo(gwdb::Table &t, const char *field, const QString &value)
{
    t.setMemo(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(value));
}

void putNumber(gwdb::Table &t, const char *field, qint64 value)
{
    t.setInteger(t.fieldIndexOrThrow(QString::fromLatin1(field)), value);
}

// Record numbers of the key's stored lines in LST01 order.
QList<quint32> lineRecords(DataTable &lines, const QString &key)
{
    gwdb::Cursor &c = lines.cursor();
    c.clearFilter();
    c.setOrder(QByteArray("LST01"));
    const QByteArray k = cp949::encode(key);
    QList<quint32> out;
    for (bool ok = c.seek(k); ok && c.paddedText("LST01") == k; ok = c.next())
        out.append(c.recno());
    return out;
}

const QString kTooWide = QStringLiteral("금액이 입력 가능한 범위를 넘었습니다. 수량과 단가를 확인요망");

} // namespace

bool LineAmount(qint64 quantity, qint64 price, qint64 &amount)
{
    amount = quantity * price;   // both within 32 bits: no 64-bit overflow
    return FitsWidth(amount, 12);   // the width of the quotation's amount fields
}

Quote LoadQuote(DataTable &quotes, DataTable &lines, const QString &key)
{
    const gwdb::Cursor &h = quotes.cursor();
    Quote q;
    q.key = key;
    q.date = text(h, "GWG02");
    q.client = TrimRight(text(h, "GWG04"));
    q.contact = TrimRight(text(h, "GWG05"));
    q.title = TrimRight(cp949::decode(h.memo("GWG77")));
    q.note = TrimRight(cp949::decode(h.memo("GWG88")));
    q.amount = h.integer("GWG10");
    q.total = h.integer("GWG13");
    gwdb::Cursor &c = lines.cursor();
    for (quint32 recno : lineRecords(lines, key)) {
        c.go(recno);
        QuoteLine l;
        l.marked = text(c, "LST_X") == QLatin1String("Y");
        l.item = TrimRight(text(c, "LST_A"));
        l.quantity = c.integer("LST_B");
        l.spec = TrimRight(cp949::decode(c.memo("LST_C")));
        l.price = c.integer("LST_D");
        l.amount = c.integer("LST_E");
        q.lines.append(l);
    }
    return q;
}

quint32 SaveQuote(DataTable &quotes, DataTable &lines, Quote &quote, bool newKey)
{
    QList<const QuoteLine *> filled;
    for (const QuoteLine &l : std::as_const(quote.lines)) {
        qint64 amount = 0;
        if (!LineAmount(l.quantity, l.price, amount) || l.amount != amount)
            throw UserError(kTooWide);
        if (!TrimRight(l.item).isEmpty())
            filled.append(&l);
    }
    if (quote.amount > kMaxQuoteAmount)
        throw UserError(kTooWide);

    gwdb::Table &h = quotes.table();
    quint32 recno = 0;
    if (newKey) {
        recno = AppendWithNextKey(quotes, QStringLiteral("GWG01"), 10, {}, &quote.key);
    } else {
        recno = SeekKey(quotes, QStringLiteral("GWG01"), quote.key, true);
        if (recno == 0)
            throw UserError(QStringLiteral("견적서 자료가 없습니다. 확인요망"));
    }
    h.editRecord(recno, [&] {
        put(h, "GWG02", quote.date);
        put(h, "GWG04", quote.client.trimmed());
        put(h, "GWG05", quote.contact.trimmed());
        putMemo(h, "GWG77", quote.title.trimmed());
        putMemo(h, "GWG88", quote.note.trimmed());
        putNumber(h, "GWG10", quote.amount);
        putNumber(h, "GWG13", quote.total);
    });

    gwdb::Table &t = lines.table();
    QList<quint32> stored = lineRecords(lines, quote.key);
    while (stored.size() < filled.size()) {
        const quint32 r = t.appendRecord([&] { put(t, "LST01", quote.key); });
        t.unlock(r);
        stored.append(r);
    }
    while (stored.size() > filled.size()) {
        const quint32 r = stored.takeFirst();
        t.lockRecord(r);
        t.markDeleted();
        t.unlock(r);
    }
    for (qsizetype i = 0; i < filled.size(); ++i) {
        const QuoteLine &l = *filled[i];
        t.editRecord(stored[i], [&] {
            put(t, "LST_X", l.marked ? QStringLiteral("Y") : QStringLiteral("N"));
            put(t, "LST_A", TrimRight(l.item));
            putNumber(t, "LST_B", l.quantity);
            putMemo(t, "LST_C", l.spec.trimmed());
            putNumber(t, "LST_D", l.price);
            putNumber(t, "LST_E", l.amount);
        });
    }
    return recno;
}

bool DeleteQuote(DataTable &quotes, quint32 recno)
{
    gwdb::Cursor &c = quotes.cursor();
    c.go(recno);
    const QString key = cp949::decode(c.paddedText("GWG01"));
    try {
        const WaitCursor wait;
        gwdb::SqlConnection connection(GetServerFolder());
        connection.execute(QStringLiteral("Delete from GWGLST where LST01=?"), {key});
    } catch (const std::exception &) {
        ShowInfoMessage(QStringLiteral("자료 저장 실패, 해당 자료 확인후 다시 처리 요망"));
        return false;
    }
    gwdb::Table &t = quotes.table();
    t.editRecord(recno, [&] { put(t, "GWG01", QStringLiteral("<삭제자료>")); });
    t.lockRecord(recno);
    t.markDeleted();
    t.unlock(recno);
    return true;
}

} // namespace gw
