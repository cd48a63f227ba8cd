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
#include "foundation/record_form.h"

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

const QString kQuoteDeletedElsewhere =
    QStringLiteral("다른 작업자가 이 견적서를 먼저 삭제하였습니다. 입력한 내용은 저장할 수 없습니다.");

Quote LoadQuote(DataTable &quotes, DataTable &lines, const QString &key, QuoteSnapshot *noted)
{
    gwdb::Cursor &h = quotes.cursor();
    if (noted) {
        // The edit begins from the header as stored now.
        const quint32 recno = h.recno();
        if (recno == 0 || !h.go(recno) || h.isDeleted() || h.paddedText("GWG01") != cp949::encode(key))
            throw UserError(kQuoteDeletedElsewhere);
        noted->header = {recno, h.record()};
        noted->lines.clear();
    }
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
        if (noted)
            noted->lines.append({recno, c.record()});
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

quint32 SaveQuote(DataTable &quotes, DataTable &lines, Quote &quote, bool newKey, const QuoteSnapshot *began)
{
    gwdb::Table &h = quotes.table();
    gwdb::Table &t = lines.table();
    // Every value is checked against its field before anything is written,
    // so a value too wide stops the save with nothing changed.
    const auto fits = [](gwdb::Table &table, const char *field, qint64 value) {
        return FitsWidth(value, table.field(table.fieldIndexOrThrow(QString::fromLatin1(field))).width);
    };
    QList<const QuoteLine *> filled;
    for (const QuoteLine &l : std::as_const(quote.lines)) {
        qint64 amount = 0;
        if (!LineAmount(l.quantity, l.price, amount) || l.amount != amount || !fits(t, "LST_B", l.quantity)
            || !fits(t, "LST_D", l.price))
            throw UserError(kTooWide);
        if (!TrimRight(l.item).isEmpty())
            filled.append(&l);
    }
    if (quote.amount > kMaxQuoteAmount || !fits(h, "GWG10", quote.amount) || !fits(h, "GWG13", quote.total))
        throw UserError(kTooWide);

    const auto fillHeader = [&](gwdb::Table &table) {
        put(table, "GWG02", quote.date);
        put(table, "GWG04", quote.client.trimmed());
        put(table, "GWG05", quote.contact.trimmed());
        putMemo(table, "GWG77", quote.title.trimmed());
        putMemo(table, "GWG88", quote.note.trimmed());
        putNumber(table, "GWG10", quote.amount);
        putNumber(table, "GWG13", quote.total);
    };
    quint32 recno = 0;
    if (newKey) {
        // The key and the header's values in one write.
        recno = AppendWithNextKey(quotes, QStringLiteral("GWG01"), 10, fillHeader, &quote.key);
    } else if (began) {
        if (!began->header.isSet())
            throw UserError(kQuoteDeletedElsewhere);
        recno = began->header.recno;
    } else {
        recno = SeekKey(quotes, QStringLiteral("GWG01"), quote.key, true);
        if (recno == 0)
            throw UserError(QStringLiteral("견적서 자료가 없습니다. 확인요망"));
    }
    // An edit's header: the stored header and lines are still the ones the
    // edit began from (the batch holds the line table, the header's lock
    // the header), then the header is written.
    const auto writeHeader = [&](const QList<quint32> &stored) {
        h.editRecord(recno, [&] {
            if (began) {
                CheckRecordUnchanged(h, began->header, h.fieldIndexOrThrow(QStringLiteral("GWG01")));
                if (stored.size() != began->lines.size())
                    throw RecordChangedElsewhere();
                for (qsizetype i = 0; i < stored.size(); ++i) {
                    if (stored[i] != began->lines[i].recno)
                        throw RecordChangedElsewhere();
                    CheckStoredRecordUnchanged(t, began->lines[i], -1);
                }
            }
            fillHeader(h);
        });
    };

    const auto fillLine = [&](const QuoteLine &l) {
        put(t, "LST_X", l.marked ? QStringLiteral("Y") : QStringLiteral("N"));
        put(t, "LST_A", TrimRight(l.item));
        putNumber(t, "LST_B", l.quantity);
        putMemo(t, "LST_C", l.spec.trimmed());
        putNumber(t, "LST_D", l.price);
        putNumber(t, "LST_E", l.amount);
    };
    // The lines are reconciled as one batch: no other workstation writes
    // between the rows or sees half of them. Surplus stored lines go from
    // the first, the rest are rewritten in row order, further rows appended
    // with their values.
    try {
        t.runBatch([&] {
            QList<quint32> stored = lineRecords(lines, quote.key);
            if (!newKey)
                writeHeader(stored);
            while (stored.size() > filled.size()) {
                const quint32 r = stored.takeFirst();
                t.editRecord(r, [&] { t.markDeleted(); });
            }
            for (qsizetype i = 0; i < filled.size(); ++i) {
                const QuoteLine &l = *filled[i];
                if (i < stored.size()) {
                    t.editRecord(stored[i], [&] { fillLine(l); });
                } else {
                    t.appendRecord([&] {
                        put(t, "LST01", quote.key);
                        fillLine(l);
                    });
                }
            }
        });
    } catch (const RecordGoneElsewhere &) {
        throw UserError(kQuoteDeletedElsewhere);
    } catch (...) {
        // A new quotation whose lines could not be written is taken back
        // whole (its header and any line already written), so that no
        // header stands without its lines and a second save does not add
        // another; the first error is the one reported.
        if (newKey) {
            try {
                for (quint32 r : lineRecords(lines, quote.key))
                    t.editRecord(r, [&] { t.markDeleted(); });
                h.editRecord(recno, [&] { h.markDeleted(); });
            } catch (...) {
            }
        }
        throw;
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
    // The marker and the delete mark go to the file in one write under the
    // header's lock: a failed delete leaves the header as it was, never
    // marked and still there.
    gwdb::Table &t = quotes.table();
    t.editRecord(recno, [&] {
        put(t, "GWG01", RecordForm::deletedMarker());
        t.markDeleted();
    });
    return true;
}

} // namespace gw
