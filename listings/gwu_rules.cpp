/*
 * Holds the listing rules as free functions: texts for display, conditions for searching, and
 * finding or appending a record by its key. Typed text reaches a condition only as CP949 bytes
 * handed over as a value, never as part of an expression's source. The two condition builders
 * share the phone matching, and AppendListing uses FindListing to pick a free key.
 */
#include "listings/gwu_rules.h"
#include "data/guarded_edit_texts.h"
#include "data/keyed_append.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "engine/cursor.h"

namespace gw {

QString InsertThousandsSeparators(const QString &text)
{
    // At most three bytes cannot hold four digits, so no separator could be due.
    if (cp949::encode(text).size() <= 3)
        return text;
    QString out;
    int run = 0;   // digits of the current run seen so far, from the right
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit) {
            run = 0;
            out.prepend(c);
            continue;
        }
        // Without the check for run > 0 a comma would land behind the last digit. "1234567"
        // becomes "1,234,567", and "1,234" stays as it is because its comma restarts the count.
        if (run > 0 && run % 3 == 0)
            out.prepend(QLatin1Char(','));
        out.prepend(c);
        ++run;
    }
    return out;
}

QString ListingStatusWord(const QString &status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("Y"))
        return QStringLiteral("완료");
    if (s == QLatin1String("H"))
        return QStringLiteral("보류");
    if (s == QLatin1String("N"))
        return QStringLiteral("대기");
    // Any other status, "A" and blank among them, has no word.
    return {};
}

QString ListingDateCell(const QString &date, const QString &status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("Y") || s == QLatin1String("H"))
        return date + QStringLiteral("\n ") + ListingStatusWord(s);
    return date;
}

QString ListingGoneMessage(GoneReason reason)
{
    if (reason != GoneReason::Deleted)
        return guardtext::GoneMessage(reason);
    return QStringLiteral("다른 작업자가 삭제한 매물자료입니다. 처리할수 없습니다. 확인요망");
}

QString ListingDeleteQuestion(const gwdb::Cursor &listing)
{
    // Fields come padded to their width, so the blanks are trimmed before the texts are joined.
    auto text = [&](const char *field) { return cp949::decode(listing.paddedText(field)).trimmed(); };
    const QString kind = text("GWU80");
    const QString deal = text("GWU81");
    // The first trim drops leading blank lines, so the section is the first line with text; the
    // last trim removes a carriage return left before the line feed.
    const QString unit = cp949::decode(listing.memo("GWU12")).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return QStringLiteral("등록일자 : ") + text("GWU10") + QStringLiteral("\r") + QStringLiteral("부동산표시 : ")
        + text("GWU11") + QStringLiteral("\r") + QStringLiteral("물건구분 : ")
        + (deal.isEmpty() ? kind : kind + QStringLiteral(" (") + deal + QLatin1Char(')')) + QStringLiteral("\r")
        + QStringLiteral("동/호수 : ") + unit + QStringLiteral("\r\r")
        + QStringLiteral("현재 자료를 정말로 삭제하겠습니까 ?");
}

// Either part may be missing: "집" with "123-4567" gives "집 123-4567", and a lone tag or phone
// appears without a stray blank.
QString TaggedPhone(const QString &tag, const QString &phone)
{
    const QString t = tag.trimmed();
    const QString p = phone.trimmed();
    if (t.isEmpty())
        return p;
    return p.isEmpty() ? t : t + QLatin1Char(' ') + p;
}

QString ShownMobile(const QString &mobile)
{
    const QString m = mobile.trimmed();
    return m.size() < 4 ? QString() : m;
}

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

Condition equal(const char *field, const QString &value)
{
    return Condition::compare(field, CompareOp::Equal, cp949::encode(value));
}

Condition anyPhone(const QString &digits)
{
    // Exactly four digits are matched against the fields for phone endings, any other length
    // against those for whole numbers: "5678" looks in CID12N, "01012345678" in CID12.
    if (digits.size() == 4)
        return equal("CID12N", digits) || equal("CID34N", digits) || equal("CID34BN", digits);
    return equal("CID12", digits) || equal("CID34", digits) || equal("CID34B", digits);
}

} // namespace

Condition ListingSeekCondition(int item, const QString &text, const QString &fromDate, const QString &toDate)
{
    // Both ends are included. Dates compare as text, which follows the calendar as long as they
    // are written year, month, day at fixed width.
    const Condition period = Condition::compare("GWU10", CompareOp::GreaterEqual, cp949::encode(fromDate))
                             && Condition::compare("GWU10", CompareOp::LessEqual, cp949::encode(toDate));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return period;
    if (item == 1)
        return period && anyPhone(QString(t).remove(QLatin1Char('-')));
    const QByteArray v = cp949::encode(t);
    // (period .and. designation) .or. client .or. unit: ".and." binds first.
    return (period && (equal("GWU11", t) || Condition::contains(v, "GWU11")))
           || (equal("GWU20", t) || Condition::contains(v, "GWU20")) || Condition::contains(v, "GWU12");
}

// `status` is also an output: the caller gets "A" back when a phone was typed.
Condition ListingOverviewCondition(const QString &phone, QString &status, const QString &unitText)
{
    Condition c;
    const QString digits = phone.trimmed().remove(QLatin1Char('-'));
    if (!digits.isEmpty()) {
        status = QStringLiteral("A");
        c = anyPhone(digits);
    }
    if (status != QLatin1String("A"))
        c = c && equal("GWU90", status);
    const QString unit = unitText.trimmed();
    if (!unit.isEmpty())
        c = c && Condition::contains(cp949::encode(unit), "GWU12");
    // With status "A", no phone and no unit text the condition stays empty. CollectListingOverview
    // then reads every record and drops the deleted ones itself.
    return c.isEmpty() ? c : c && Condition::notDeleted();
}

quint32 FindListing(DataTable &table, const QString &key)
{
    gwdb::Cursor c(table.table(), table.index());
    c.setOrder(QByteArrayLiteral("GWU01"));
    const QByteArray k = cp949::encode(key.trimmed());
    // Comparing the whole key after the seek rules out a longer key that merely starts with k. A
    // blank key finds nothing.
    if (k.isEmpty() || !c.seek(k) || c.text("GWU01") != k)
        return 0;
    return c.recno();
}

quint32 AppendListing(DataTable &table, const QDateTime &at, const std::function<void(gwdb::Table &)> &fill,
                      QString *keyOut)
{
    return AppendWithFreeKey(
        table, QStringLiteral("GWU01"),
        [&] {
            QString key = MakeTimeStampId(at);
            // Seconds are counted from `at` itself: if the stamps for 10:00:00 and 10:00:01 are
            // taken, the key becomes that of 10:00:02.
            for (int s = 1; FindListing(table, key) != 0; ++s)
                key = MakeTimeStampId(at.addSecs(s));
            return key;
        },
        [&](gwdb::Table &t) {
            // The status is set before `fill` runs, so `fill` can replace the "N".
            t.setText(t.fieldIndexOrThrow(u"GWU90"), QByteArrayLiteral("N"));
            fill(t);
        },
        keyOut);
}

} // namespace gw
