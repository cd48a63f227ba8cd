/*
 * Answers who a phone number belongs to from an in-memory cache, and fills that cache from a web
 * search. lookup() sends one asynchronous request for a number that is neither cached nor in
 * flight. The finished handler scans the reply and posts a hit to the cache, whose posted signal
 * goes out before the lookup's own finished signal. Cache rows, cache searches and the in-flight
 * set are all keyed by the DirectoryNumber form, so padded and trimmed spellings of a number meet
 * in the same row.
 */
#include "callerid/directory_lookup.h"

#include "callerid/cid_settings.h"
#include "core/ini_file.h"
#include "foundation/http_get.h"

namespace gw {

QString DirectoryNumber(const QString &number)
{
    return number.trimmed();
}

void DirectoryCache::post(const DirectoryEntry &entry)
{
    // The key is normalised on a copy because find() compares with plain equality; a row stored
    // with its blanks would never match.
    DirectoryEntry row = entry;
    row.number = DirectoryNumber(entry.number);
    m_rows.append(row);
    // Emitted after the append, so a directly connected slot already finds the row.
    emit posted(row.number);
}

const DirectoryEntry *DirectoryCache::find(const QString &number) const
{
    const QString key = DirectoryNumber(number);
    // A linear scan in which the oldest row wins if a number was posted twice. The returned
    // pointer points into the list, so use it before the next post(), which may move the rows.
    for (const DirectoryEntry &row : m_rows)
        if (row.number == key)
            return &row;
    return nullptr;
}

bool FindDirectoryCache(const DirectoryCache &cache, const QString &number, bool tidy,
                        QString &name, QString &address, QString &category)
{
    const DirectoryEntry *row = cache.find(number);
    if (!row) {
        // On a miss only the name is cleared; address and category keep whatever the caller passed
        // in.
        name.clear();
        return false;
    }
    name = row->name;
    address = tidy ? TidyAddressDashes(row->address) : row->address;
    category = row->category;
    return true;
}

QString TidyAddressDashes(const QString &address)
{
    QString text = address;
    if (text.size() < 2)
        return text;
    const QChar last = text.back();
    // Decides whether one dash survives. "A-B 12-3" ends in a digit, so the scan from the right
    // keeps the dash of 12-3 and blanks the other: "A B 12-3". "12-3A" ends in a letter and
    // becomes "12 3A".
    bool keepNext = last >= u'0' && last <= u'9';
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        if (text.at(i) != u'-')
            continue;
        if (keepNext) {
            keepNext = false;
            continue;
        }
        text[i] = u' ';
    }
    return text;
}

DirectorySettings LoadDirectorySettings()
{
    const IniFile ini(CidSettingsIniPath());
    const QString section = QStringLiteral("WEB114");
    DirectorySettings s;
    s.host = ini.readString(section, QStringLiteral("HOST")).trimmed();
    s.key = ini.readString(section, QStringLiteral("KEY")).trimmed();
    s.https = ini.readString(section, QStringLiteral("HTTPS")).trimmed().toUpper() == QLatin1String("Y");
    return s;
}

QUrl DirectoryRequestUrl(const DirectorySettings &settings, const QString &number)
{
    QUrl url;
    url.setScheme(settings.https ? QStringLiteral("https") : QStringLiteral("http"));
    QString host = settings.host.trimmed();
    const qsizetype colon = host.lastIndexOf(u':');
    // Only a single colon that is not the first character splits off a port. "name:8080" gives
    // port 8080, while "name:abc" loses its suffix and uses the scheme's default port.
    if (colon > 0 && host.indexOf(u':') == colon) { // "name:port"
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536)
            url.setPort(port);
        host.truncate(colon);
    }
    url.setHost(host);
    url.setPath(QStringLiteral("/free/v1/search"));

    QString trimmed = number;
    while (!trimmed.isEmpty() && trimmed.back().isSpace())
        trimmed.chop(1);
    const QList<QPair<const char *, QString>> items = {
        {"key", settings.key.trimmed()},  {"query", trimmed},
        {"queryfield", QStringLiteral("nm")}, {"x", QStringLiteral("303802.6")},
        {"y", QStringLiteral("543536.2")}, {"coordtype", QStringLiteral("katech")},
        {"range", QStringLiteral("92000")}, {"offset", QStringLiteral("1")},
        {"limit", QStringLiteral("2")},   {"category", QString()},
        {"addrcode", QString()},          {"callback", QString()},
        {"type", QStringLiteral("json")}, {"sort", QStringLiteral("dis")},
    };
    // Each value is percent-encoded before joining, so a "&" or "=" inside one cannot split the
    // query. Empty values are still sent, as "category=".
    QByteArray query;
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query.append('&');
        query.append(key).append('=').append(QUrl::toPercentEncoding(value));
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

// The cache is not owned and must outlive the lookup. It may be null: answers are then reported
// through finished() but not stored.
DirectoryLookup::DirectoryLookup(DirectoryCache *cache, DirectorySettings settings, QObject *parent)
    : QObject(parent), m_cache(cache), m_settings(std::move(settings))
{
}

DirectoryLookup::~DirectoryLookup() = default;

bool DirectoryLookup::lookup(const QString &typed)
{
    const QString number = DirectoryNumber(typed);
    if (!m_settings.isSetUp() || number.isEmpty())
        return false;
    if (m_pending.contains(number) || (m_cache && m_cache->find(number)))
        return false;
    const QUrl url = DirectoryRequestUrl(m_settings, number);
    HttpRequestSpec spec;
    spec.base = url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::FullyEncoded);
    spec.target = url.path(QUrl::FullyEncoded).toUtf8() + '?' + url.query(QUrl::FullyEncoded).toUtf8();
    spec.contentType = "application/json";
    spec.timeoutMs = m_timeoutMs;
    spec.maxBody = kMaxDirectoryReply;
    // Marked before start(), so a repeated call for the same number is refused from here until the
    // handler removes the mark.
    m_pending.insert(number);
    auto *request = new HttpRequest(this);
    connect(request, &HttpRequest::finished, this, [this, request, number](const HttpReply &reply) {
        // Deleted later because the request is still emitting its signal here.
        request->deleteLater();
        m_pending.remove(number);
        bool found = false;
        if (reply.outcome == HttpReply::Ok && reply.status >= 200 && reply.status < 300) {
            DirectoryEntry entry;
            entry.number = number;
            found = ParseDirectoryReply(reply.body, entry.name, entry.address, entry.category);
            // Checked again because another post() may have added the number while the request was
            // running.
            if (found && m_cache && !m_cache->find(number))
                m_cache->post(entry);
        }
        emit finished(number, found);
    });
    request->start(spec);
    return true;
}

} // namespace gw
