#pragma once
// The online road-address search: builds the request of the national
// postal open API, sends it and reads its XML answer into rows.
//
// Settings (program folder's LOG/QNUSER.INI, section POSTAL): HOST (the
// service's base address, "http://host[:port]"; empty = not set up, nothing
// is sent), SERVICEKEY (already URL-encoded, appended as stored) and
// TIMEOUT (milliseconds for the whole request, default 10000).

#include <QList>
#include <QString>

namespace gw {

struct RoadAddressRow {
    QString zipCode;   // at most 7 CP949 bytes
    QString address;   // at most 70 CP949 bytes
};

struct PostalLookupSettings {
    QString host;
    QString serviceKey;
    int timeoutMs = 10000;
    bool isSetUp() const { return !host.trimmed().isEmpty(); }
    static PostalLookupSettings load();
};

// The term's UTF-8 bytes form-encoded: letters, digits and ! $ ' ( ) * - . @ _
// kept, a blank as "+", every other byte as "%" and two lower-case hex digits.
QByteArray FormEncodeTerm(const QString &term);

// Path and query of one request (kind "post", "dong" or "road").
QByteArray RoadAddressTarget(const QString &term, const QString &kind, const QString &serviceKey);

// Reads an answer: rows are appended to rows (two per address element:
// code with the lot-number address, code with the road-name address);
// returns whether the header reported success. A document that is not XML
// gives false and no rows.
bool ParseRoadAddressReply(const QByteArray &xml, QList<RoadAddressRow> &rows);

// Sorts rows by code, keeping the answer's order within one code.
void SortRoadAddressRows(QList<RoadAddressRow> &rows);

// One request. Returns the header's success; throws gw::UserError with a
// Korean message when the service is not set up, cannot be reached, does
// not answer in time or answers with an error.
bool FetchRoadAddresses(const QString &term, const QString &kind, QList<RoadAddressRow> &rows);

} // namespace gw
