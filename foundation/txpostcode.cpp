/*
 * Turns a typed postal code or address words into a code and a two-part address through the online
 * search. Both lookups fetch rows under a handler that shows exceptions, settle on one row, with a
 * dialog when there are several, and copy it with take. The result fields are set in that last
 * step, so a lookup that returns false leaves them as they were.
 */
#include "foundation/txpostcode.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "foundation/form_postcode.h"
#include "foundation/postcode_lookup.h"

#include <memory>

namespace gw {

namespace {

// Runs one or more requests; false (message shown) when a request failed.
bool fetch(const std::function<void()> &requests)
{
    try {
        requests();
        return true;
    } catch (const std::exception &) {
        ShowCurrentException();
        return false;
    }
}

} // namespace

QString TxPostCode::howToMessage()
{
    return QStringLiteral("검색할 (도로명 또는 동명)과 (번지)를 입력하십시오!\r\r* 검색(입력)방법:\r"
                          "  찾고자 하는 주소 : 서울특별시 종로구 세종로 81-3 세종문화회관\r"
                          "  예) 동명 번지 => 세종로 81-3");
}

void TxPostCode::take(const RoadAddressRow &row)
{
    ZipCode = row.zipCode;
    // Splits at the first parenthesis: "세종로 81-3 (세종로)" gives Address1 "세종로 81-3 ", its trailing
    // blank kept, and Address2 "(세종로)". Only Address2 is cut to a byte limit.
    const qsizetype paren = row.address.indexOf(QLatin1Char('('));
    if (paren < 0) {
        Address1 = row.address;
        Address2.clear();
    } else {
        Address1 = row.address.left(paren);
        Address2 = cp949::cutText(row.address.mid(paren), 255);
    }
}

static bool choose(const QList<RoadAddressRow> &rows, RoadAddressRow &chosen)
{
    // A single hit needs no dialog. Callers rule out an empty list first, since it would open the
    // form with nothing to choose.
    if (rows.size() == 1) {
        chosen = rows.first();
        return true;
    }
    auto form = std::make_unique<TFormPostCode>();
    form->setRows(rows);
    if (prompts().execDialog(form.get()) != QDialog::Accepted)
        return false;
    chosen = form->currentRow();
    return true;
}

bool TxPostCode::FindByZipCode(const QString &zipCode, const QString &address)
{
    const QString zip = zipCode.trimmed();
    if (zip.isEmpty() || !address.trimmed().isEmpty() || !PostalLookupSettings::load().isSetUp())
        return false;
    QList<RoadAddressRow> rows;
    bool success = false;
    // Two kinds of failure are kept apart: an exception has already been shown by fetch, while
    // success false or no rows still needs the message below.
    if (!fetch([&] { success = FetchRoadAddresses(zip, QStringLiteral("post"), rows); }))
        return false;
    if (!success || rows.isEmpty()) {
        ShowInfoMessage(QStringLiteral("해당 우편번호가 없습니다. 확인요망"));
        return false;
    }
    RoadAddressRow row;
    if (!choose(rows, row))
        return false;
    take(row);
    return true;
}

bool TxPostCode::FindByAddress(const QString &words)
{
    // Without a postal service there is nothing to look up: the field's
    // Enter is an Enter like any other.
    if (!PostalLookupSettings::load().isSetUp())
        return false;
    const QString term = words.trimmed();
    if (term.isEmpty()) {
        ShowInfoMessage(howToMessage());
        return false;
    }
    QList<RoadAddressRow> rows;
    bool success = false;
    const bool reached = fetch([&] {
        success = FetchRoadAddresses(term, QStringLiteral("dong"), rows);
        // The road-name search also runs when the lot-number search
        // succeeded without finding anything.
        if (!success || rows.isEmpty())
            success = FetchRoadAddresses(term, QStringLiteral("road"), rows);
    });
    if (!reached)
        return false;
    if (!success || rows.isEmpty()) {
        ShowInfoMessage(howToMessage());
        return false;
    }
    // Must come before choose, which hands the rows to the form in the order they have here.
    SortRoadAddressRows(rows);
    RoadAddressRow row;
    if (!choose(rows, row))
        return false;
    take(row);
    return true;
}

} // namespace gw
