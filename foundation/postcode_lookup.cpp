/*
 * Asks a web service for road addresses and turns its XML answer into rows of code and address.
 * FetchRoadAddresses runs the whole path: it loads the settings, builds the target around the
 * encoded term, sends one request, turns each failure into a UserError, then parses and sorts.
 * Rows are appended to the caller's list, so a list meant to hold one answer must be empty before
 * the call.
 */
#include "foundation/postcode_lookup.h"

#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/server_folder.h"
#include "foundation/http_get.h"

#include <QDomDocument>
#include <algorithm>
#include <cstring>

namespace gw {

namespace {

const QString kSection = QStringLiteral("POSTAL");

// Outside text: characters CP949 cannot hold become "?", then the text is
// cut to width bytes on a whole character.
QString fitOutsideText(const QString &text, int width)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character, so an emoji gives one "?" and not two.
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString one = text.mid(i, n);
        clean += cp949::canEncode(one) ? one : QStringLiteral("?");
        i += n - 1;
    }
    return cp949::cutText(clean, width);
}

QString trimmedLowerName(const QDomElement &e)
{
    return e.tagName().trimmed().toLower();
}

} // namespace

PostalLookupSettings PostalLookupSettings::load()
{
    const IniFile ini(ProgramUserIniPath());
    PostalLookupSettings s;
    s.host = ini.readString(kSection, QStringLiteral("HOST")).trimmed();
    s.serviceKey = ini.readString(kSection, QStringLiteral("SERVICEKEY")).trimmed();
    s.timeoutMs = ini.readInteger(kSection, QStringLiteral("TIMEOUT"), 10000);
    // A zero or negative TIMEOUT counts as unset, so the request gets a positive limit.
    if (s.timeoutMs <= 0)
        s.timeoutMs = 10000;
    return s;
}

QByteArray FormEncodeTerm(const QString &term)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = term.toUtf8();
    QByteArray out;
    for (const char ch : utf8) {
        // Taken as unsigned, because the bytes of Korean text are above 127: a negative char would
        // index hex[] outside its range. "가" is EA B0 80 in UTF-8 and comes out as "%ea%b0%80".
        const uchar c = uchar(ch);
        // The zero byte is excluded first because strchr also finds the terminator of its string
        // and would let it through unencoded.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || (c != 0 && std::strchr("!$'()*-.@_", c) != nullptr)) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

QByteArray RoadAddressTarget(const QString &term, const QString &kind, const QString &serviceKey)
{
    // Only the term is encoded here. The key is stored encoded, and a second pass would turn its
    // "%2B" into "%252B".
    return QByteArrayLiteral("/postal/retrieveNewAdressService/retrieveNewAdressService/getNewAddressList")
        + "?searchSe=" + kind.toLatin1() + "&srchwrd=" + FormEncodeTerm(term)
        + "&ServiceKey=" + serviceKey.toLatin1();
}

bool ParseRoadAddressReply(const QByteArray &xml, QList<RoadAddressRow> &rows)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return false;
    bool success = false;
    // Only direct children of the root are looked at, and rows are appended whether or not the
    // header reports success, so the caller has to look at the result as well.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        const QString name = trimmedLowerName(e);
        if (name == QLatin1String("cmmmsgheader")) {
            for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) {
                if (trimmedLowerName(h) == QLatin1String("successyn")
                    && h.text().trimmed().toLower() == QLatin1String("y"))
                    success = true;
            }
        } else if (name == QLatin1String("newaddresslist")) {
            QString zip, address;
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                const QString child = trimmedLowerName(c);
                if (child == QLatin1String("zipno"))
                    zip = c.text().trimmed();
                else if (child == QLatin1String("lnmadres") || child == QLatin1String("rnadres"))
                    address = c.text();
                else
                    continue; // other children add no row of their own
                // Tested after each code or address child, which is how one element gives two
                // rows: zipNo alone adds nothing, lnmAdres then adds the first row, and rnAdres
                // replaces the address and adds the second.
                if (!zip.isEmpty() && !address.isEmpty())
                    rows.append({fitOutsideText(zip, 7), fitOutsideText(address, 70)});
            }
        }
    }
    return success;
}

void SortRoadAddressRows(QList<RoadAddressRow> &rows)
{
    // Codes are compared by their CP949 bytes. The whole list is sorted, including rows the caller
    // already had in it.
    std::stable_sort(rows.begin(), rows.end(), [](const RoadAddressRow &a, const RoadAddressRow &b) {
        return cp949::encode(a.zipCode) < cp949::encode(b.zipCode);
    });
}

bool FetchRoadAddresses(const QString &term, const QString &kind, QList<RoadAddressRow> &rows)
{
    const PostalLookupSettings settings = PostalLookupSettings::load();
    if (!settings.isSetUp())
        throw UserError(QStringLiteral("인터넷 우편번호 검색이 설정되어 있지 않습니다.\r\r"
                                       "우편번호 검색 서버 주소를 설정해 주십시오."));
    // A page of road addresses is a few kilobytes; 2 MB is far beyond any
    // answer the service gives.
    const HttpReply reply = HttpGet(settings.host, RoadAddressTarget(term, kind, settings.serviceKey),
                                    settings.timeoutMs, 2 * 1024 * 1024);
    switch (reply.outcome) {
    case HttpReply::Ok:
        break;
    case HttpReply::TimedOut:
        throw UserError(QStringLiteral("우편번호 검색 서버가 응답하지 않습니다.\r\r잠시후 다시 시도해 주십시오."));
    case HttpReply::ConnectFailed:
        throw UserError(QStringLiteral("우편번호 검색 서버에 연결할 수 없습니다.\r\r인터넷 연결을 확인해 주십시오."));
    case HttpReply::BadReply:
        throw UserError(QStringLiteral("우편번호 검색 서버의 응답을 읽을 수 없습니다."));
    }
    if (reply.status < 200 || reply.status >= 300)
        throw UserError(QStringLiteral("우편번호 검색 서버가 오류를 알려왔습니다. (HTTP %1)").arg(reply.status));
    // ParseRoadAddressReply returns false both for a broken document and for a header without
    // success. Parsing once beforehand tells them apart: the first is thrown, the second is
    // returned.
    QDomDocument probe;
    if (!probe.setContent(reply.body))
        throw UserError(QStringLiteral("우편번호 검색 서버의 응답을 읽을 수 없습니다."));
    const bool success = ParseRoadAddressReply(reply.body, rows);
    SortRoadAddressRows(rows);
    return success;
}

} // namespace gw
