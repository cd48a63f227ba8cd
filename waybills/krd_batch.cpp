/*
 * Copies customers into the shared waybill table under one time-stamp key, narrows the table to
 * that key for printing, and removes the rows again. The source cursor drives the copying: each
 * record is turned into a waybill row before the cursor moves on. The first row is appended
 * together with the choice of the key, and the later rows reuse it. Everything afterwards finds
 * the batch by this key alone, through the KRD11 order.
 */
#include "waybills/krd_batch.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/server_folder.h"
#include "core/text_routines.h"
#include "core/wait_cursor.h"
#include "data/batch_writes.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/table.h"

namespace gw {

namespace {

struct Address {
    QString phone;
    QString post;
    QString line1;
    QString line2;
};

const char *const kFeeTexts[] = {"선불", "착불", "신용"};

QString text(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.paddedText(field));
}

// Takes telephone, postal code and both address lines from one side, so home and office data never
// mix. The second telephone field is used only when the first is blank.
Address addressOf(const gwdb::Cursor &c, bool office)
{
    auto phone = [&](const char *key, const char *spare) {
        const QString k = text(c, key).trimmed();
        return FormatPhoneNumber(k.isEmpty() ? text(c, spare).trimmed() : k);
    };
    if (office)
        return {phone("CID27", "CID27B"), text(c, "GWM21"), TrimRight(text(c, "GWM22")),
                TrimRight(text(c, "GWM23"))};
    return {phone("CID34", "CID34B"), text(c, "GWM31"), TrimRight(text(c, "GWM32")),
            TrimRight(text(c, "GWM33"))};
}

bool officeChosen(int choice, const QString &dm)
{
    // The cases differ when the customer has no DM mark: choice 2 takes the office only for "1"
    // and so falls back to home, while choice 3 takes it for everything but "2" and so falls back
    // to the office.
    switch (choice) {
    case 1:
        return true;
    case 2:
        return dm == QLatin1String("1");
    case 3:
        return dm != QLatin1String("2");
    default:
        return false;
    }
}

// Fills the waybill row of the source's current customer.
void fillRow(gwdb::Table &t, const gwdb::Cursor &c, const QString &key, const WaybillChoices &choices)
{
    // Cuts the value to the field's own width in CP949 bytes before storing it, so a long text
    // never ends in half a character.
    auto put = [&](const char *field, const QString &value) {
        const int i = t.fieldIndexOrThrow(QString::fromLatin1(field));
        t.setText(i, cp949::encode(cp949::cutText(value, t.field(i).width)));
    };
    QString name = text(c, "GWM01").trimmed();
    const QString dm = text(c, "GWM39").trimmed();
    const Address a = addressOf(c, officeChosen(choices.address, dm));
    const QString company = TrimRight(text(c, "GWM24"));
    if (choices.nameWithCompany && !company.isEmpty())
        name = name + QLatin1Char('/') + company;
    else if (name.isEmpty())
        name = company;
    if (!choices.date.isEmpty())
        put("KRD10", choices.date);
    put("KRD11", key);
    put("KRD50", name);
    put("KRD51", a.phone);
    put("KRD52", text(c, "GWM12"));
    put("KRD53", a.post);
    put("KRD54", a.line1);
    put("KRD55", a.line2);
    // The bound keeps the index inside the three texts; -1, which a button group reports with
    // nothing checked, becomes 0.
    put("KRD33", QString::fromUtf8(kFeeTexts[qBound(0, choices.fee, 2)]));
    if (choices.feeApplied)
        t.setInteger(t.fieldIndexOrThrow(u"KRD35"), choices.feeAmount);
    const QString note = choices.note.trimmed();
    if (!note.isEmpty())
        t.setMemo(t.fieldIndexOrThrow(u"KRD36"), cp949::encode(note));
}

} // namespace

QString CopyWaybillBatch(DataTable &waybills, gwdb::Cursor &source, const WaybillChoices &choices,
                         const std::function<void()> &afterBatch)
{
    gwdb::Table &t = waybills.table();
    gwdb::Cursor &w = waybills.cursor();
    // The search for a free key below looks in the current order, so this one must be set first.
    w.setOrder(QByteArray("KRD11"));
    QString key;
    // The batch key is free until its first row is written; the rows after
    // it carry a key nobody else can choose any more.
    auto chooseKey = [&] {
        QDateTime at = currentDateTime();
        key = MakeTimeStampId(at);
        // If the stamp of 10:15:30 is taken, 10:15:31 is tried next, and so on until no row has
        // the key.
        while (w.seek(cp949::encode(key)) && w.found()) {
            at = at.addSecs(1);
            key = MakeTimeStampId(at);
        }
        return key;
    };
    // Without customers no row is written, but a key is still returned; limiting the table to it
    // then reports an empty batch.
    if (source.eof()) {
        t.underAppendLock([&] { chooseKey(); });
        return key;
    }
    // Bounded batches (the table locked once and the index written once per
    // batch); the window's pending events run between batches, never while
    // the locks are held.
    WriteInBatches(
        t, [&] { return !source.eof(); },
        [&] {
            // The key is empty for the first row only. chooseKey fills it, and fillRow reads the
            // same variable.
            if (key.isEmpty())
                AppendWithFreeKey(waybills, QStringLiteral("KRD11"), chooseKey,
                                  [&](gwdb::Table &) { fillRow(t, source, key, choices); });
            else
                t.appendRecord([&] { fillRow(t, source, key, choices); });
            source.next();
        },
        [&] {
            // The callback is optional, and calling an empty std::function would throw.
            if (afterBatch)
                afterBatch();
        });
    return key;
}

bool LimitToWaybillBatch(DataTable &waybills, const QString &key)
{
    gwdb::Cursor &w = waybills.cursor();
    w.setOrder(QByteArray("KRD11"));
    const QByteArray k = cp949::encode(key);
    // The same key as lower and upper limit leaves exactly this batch in view.
    w.setScope(k, k);
    return w.first();
}

void DeleteWaybillBatch(const QString &key)
{
    const WaitCursor wait;
    SqlQuery query(GetServerFolder());
    ExecuteSql(query, QStringLiteral("Delete from KRDEXT where KRD11=?"), {key});
}

} // namespace gw
