#include "quotations/gwg_quote.h"

#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/text_routines.h"
#include "core/wait_cursor.h"
#include "data/guarded_edit_texts.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/sql.h"
#include "engine/table.h"
#include "foundation/record_form.h"
#include "quotations/gwg_quote_merge.h"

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


// The header fields the form shows and the user types: the values of the
// header's guarded edit. The quoted amount follows from the lines and is
// none of them.
const char *const kTypedHeaderFields[] = {"GWG02", "GWG04", "GWG05", "GWG77", "GWG88"};

QList<GuardedValue> typedHeaderValues(const gwdb::Table &h)
{
    QList<GuardedValue> values;
    for (const char *field : kTypedHeaderFields)
        values.append(GuardedValue({h.fieldIndexOrThrow(QString::fromLatin1(field))}));
    return values;
}

} // namespace

QString QuoteAmountTooWide()
{
    return QStringLiteral("금액이 입력 가능한 범위를 넘었습니다. 수량과 단가를 확인요망");
}

bool LineAmount(qint64 quantity, qint64 price, qint64 &amount)
{
    amount = quantity * price;   // both within 32 bits: no 64-bit overflow
    return FitsWidth(amount, 12);   // the width of the quotation's amount fields
}

Quote LoadQuote(DataTable &quotes, DataTable &lines, const QString &key, QuoteNote *noted)
{
    gwdb::Cursor &h = quotes.cursor();
    if (noted) {
        // The edit begins from the header as stored now.
        const quint32 recno = h.recno();
        if (recno == 0 || !h.go(recno))
            throw UserError(guardtext::QuotationGone(GoneReason::Replaced));
        if (h.isDeleted())
            throw UserError(guardtext::QuotationGone(GoneReason::Deleted));
        if (h.paddedText("GWG01") != cp949::encode(key))
            throw UserError(guardtext::QuotationGone(GoneReason::Rekeyed));
        const gwdb::Table &t = quotes.table();
        noted->header.begin(t, recno, h.record(), t.fieldIndexOrThrow(QStringLiteral("GWG01")), typedHeaderValues(t));
        noted->lineRecords.clear();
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
    for (quint32 recno : QuoteLineRecords(lines, key)) {
        c.go(recno);
        if (noted)
            noted->lineRecords.append(recno);
        q.lines.append(ReadQuoteLine(c));
    }
    if (noted)
        noted->shown = q;
    return q;
}

quint32 SaveQuote(DataTable &quotes, DataTable &lines, Quote &quote, bool newKey, const QuoteNote *began)
{
    gwdb::Table &h = quotes.table();
    gwdb::Table &t = lines.table();
    // Every value is checked against its field before anything is written,
    // so a value too wide stops the save with nothing changed.
    const auto fits = [](gwdb::Table &table, const char *field, qint64 value) {
        return FitsWidth(value, table.field(table.fieldIndexOrThrow(QString::fromLatin1(field))).width);
    };
    for (const QuoteLine &l : std::as_const(quote.lines)) {
        qint64 amount = 0;
        if (!LineAmount(l.quantity, l.price, amount) || l.amount != amount || !fits(t, "LST_B", l.quantity)
            || !fits(t, "LST_D", l.price))
            throw UserError(QuoteAmountTooWide());
    }
    if (quote.amount > kMaxQuoteAmount || !fits(h, "GWG10", quote.amount) || !fits(h, "GWG13", quote.total))
        throw UserError(QuoteAmountTooWide());

    const auto fillHeader = [&](gwdb::Table &table) {
        put(table, "GWG02", quote.date);
        put(table, "GWG04", quote.client.trimmed());
        put(table, "GWG05", quote.contact.trimmed());
        putMemo(table, "GWG77", quote.title.trimmed());
        putMemo(table, "GWG88", quote.note.trimmed());
        putNumber(table, "GWG10", quote.amount);
        putNumber(table, "GWG13", quote.total);
    };
    // An edit's header: the fields typed over since the edit began, and the
    // quoted amount of the lines as they will be stored.
    const auto setEditedHeader = [&](qint64 amount) {
        const Quote &was = began->shown;
        if (quote.date != was.date)
            put(h, "GWG02", quote.date);
        if (quote.client != was.client)
            put(h, "GWG04", quote.client.trimmed());
        if (quote.contact != was.contact)
            put(h, "GWG05", quote.contact.trimmed());
        if (quote.title != was.title)
            putMemo(h, "GWG77", quote.title.trimmed());
        if (quote.note != was.note)
            putMemo(h, "GWG88", quote.note.trimmed());
        putNumber(h, "GWG10", amount);
    };
    quint32 recno = 0;
    QuoteNote fresh;   // an edit given without a note begins from what is stored now
    if (newKey) {
        // The key and the header's values in one write.
        recno = AppendWithNextKey(quotes, QStringLiteral("GWG01"), 10, fillHeader, &quote.key);
    } else if (began) {
        if (!began->header.isSet())
            throw UserError(guardtext::QuotationDeleted());
        recno = began->header.recno();
    } else {
        recno = SeekKey(quotes, QStringLiteral("GWG01"), quote.key, true);
        if (recno == 0)
            throw UserError(QStringLiteral("견적서 자료가 없습니다. 확인요망"));
        quotes.cursor().go(recno);
        LoadQuote(quotes, lines, quote.key, &fresh);
        began = &fresh;
    }

    const auto fillLine = [&](const QuoteLine &l) {
        put(t, "LST_X", l.marked ? QStringLiteral("Y") : QStringLiteral("N"));
        put(t, "LST_A", TrimRight(l.item));
        putNumber(t, "LST_B", l.quantity);
        putMemo(t, "LST_C", l.spec.trimmed());
        putNumber(t, "LST_D", l.price);
        putNumber(t, "LST_E", l.amount);
    };
    // The whole save is one batch of the line table (no other workstation
    // writes a line between the rows or sees half of them) and, for an
    // edit, one step under the header's lock: everything is compared
    // first, and a save that finds a value changed on both sides writes
    // nothing.
    try {
        t.runBatch([&] {
            // A new quotation's rows take the key's stored lines (none) in
            // their order.
            QuoteNote positional;
            if (!began) {
                gwdb::Cursor &c = lines.cursor();
                positional.lineRecords = QuoteLineRecords(lines, quote.key);
                for (const quint32 r : std::as_const(positional.lineRecords)) {
                    c.go(r);
                    positional.shown.lines.append(ReadQuoteLine(c));
                }
            }
            const QuoteLinePlan plan = PlanQuoteLines(lines, quote, began ? *began : positional);
            const auto writeLines = [&] {
                for (const quint32 r : plan.remove)
                    t.editRecord(r, [&] { t.markDeleted(); });
                for (const auto &[r, l] : plan.rewrite)
                    t.editRecord(r, [&] { fillLine(l); });
                for (const QuoteLine *l : plan.add) {
                    t.appendRecord([&] {
                        put(t, "LST01", quote.key);
                        fillLine(*l);
                    });
                }
            };
            if (newKey) {
                writeLines();
                return;
            }
            if (plan.amount > kMaxQuoteAmount || !fits(h, "GWG10", plan.amount))
                throw UserError(QuoteAmountTooWide());
            // The lines are written under the header's lock, after the
            // header's comparison and only when nothing is asked about.
            struct LinesChangedOnBothSides {
                GuardOutcome found;
            };
            GuardedEdit::Options options;
            options.policy = GuardPolicy::Ask;
            options.derive = [&](const GuardOutcome &found) {
                if (!plan.both.isEmpty())
                    throw LinesChangedOnBothSides{found};
                writeLines();
            };
            GuardResult result;
            try {
                result = began->header.write(h, [&] { setEditedHeader(plan.amount); }, options);
            } catch (const LinesChangedOnBothSides &lines) {
                result.kind = GuardKind::Asked;
                result.outcome = lines.found;
            }
            if (result.kind == GuardKind::Gone)
                throw RecordGoneElsewhere(result.gone);
            if (!result.wrote) {
                result.outcome.both.append(plan.both);
                throw RecordChangedElsewhere(result.outcome, GuardKind::Asked);
            }
        });
    } catch (const RecordGoneElsewhere &gone) {
        throw UserError(guardtext::QuotationGone(gone.reason()));
    } catch (...) {
        // A new quotation whose lines could not be written is taken back
        // whole (its header and any line already written), so that no
        // header stands without its lines and a second save does not add
        // another; the first error is the one reported.
        if (newKey) {
            try {
                for (quint32 r : QuoteLineRecords(lines, quote.key))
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
