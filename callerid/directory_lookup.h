#pragma once
// The internet phone-directory lookup of the caller-ID window.
//
// For a landline number that belongs to no customer the window asks the
// directory service for the business name, address and category. The
// request runs asynchronously (the window never waits); a found answer is
// kept in the window's in-memory cache for the rest of the run, so a number
// is asked for at most once while an answer exists, and only one request
// per number is in flight. A failed lookup (no network, time-out, error
// status, unreadable answer, no name) is dropped silently and asked again
// the next time the call is shown.
//
// The service's host and key are settings (section WEB114 of GWTYPE.INI in
// the program folder's LOG: HOST, KEY, HTTPS=Y); without a host or key the
// lookup is not set up and nothing is sent.

#include "callerid/directory_reply.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

namespace gw {

// The one form of a number in the cache and in every lookup: without the
// blanks around it (the call log keeps TEL padded to its width). The cache
// and the lookup apply it themselves, so callers may pass either form.
QString DirectoryNumber(const QString &number);

struct DirectoryEntry {
    QString number;   // TEL in its DirectoryNumber form (the key)
    QString name;     // NAME
    QString address;  // JUSO1
    QString category; // JUSO2
};

// The window's directory cache (one row per found number; rows are only
// ever appended).
class DirectoryCache : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Appends one row and announces it (PostLookupResult).
    void post(const DirectoryEntry &entry);
    // The first row for number, or nullptr.
    const DirectoryEntry *find(const QString &number) const;
    qsizetype size() const { return m_rows.size(); }

signals:
    // A row was posted; the window redraws its current call.
    void posted(const QString &number);

private:
    QList<DirectoryEntry> m_rows;
};

// Finds number in the cache; false (and an empty name) when absent. With
// tidy the address goes through TidyAddressDashes.
bool FindDirectoryCache(const DirectoryCache &cache, const QString &number, bool tidy,
                        QString &name, QString &address, QString &category);

// Turns the dashes of an address into blanks, scanning from its
// second-to-last character to its first; when the address ends in a digit
// the dash nearest the end (a lot number such as 12-3) stays.
QString TidyAddressDashes(const QString &address);

struct DirectorySettings {
    QString host;       // "name" or "name:port"; empty = not set up
    QString key;        // the service's API key; empty = not set up
    bool https = false;
    bool isSetUp() const { return !host.trimmed().isEmpty() && !key.trimmed().isEmpty(); }
};
// Reads section WEB114 of the program folder's GWTYPE.INI.
DirectorySettings LoadDirectorySettings();

// The search request's address for a number (number right-trimmed, every
// value encoded as URL query data).
QUrl DirectoryRequestUrl(const DirectorySettings &settings, const QString &number);

class DirectoryLookup : public QObject {
    Q_OBJECT
public:
    DirectoryLookup(DirectoryCache *cache, DirectorySettings settings, QObject *parent = nullptr);
    ~DirectoryLookup() override;

    // Time-out of the whole request in milliseconds: by default the
    // service's connect time-out and read time-out of 1000 each.
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Starts the lookup of number unless the service is not set up, the
    // number is already in the cache or a request for it is in flight.
    // Returns true when a request was sent.
    bool lookup(const QString &number);
    bool inFlight(const QString &number) const { return m_pending.contains(DirectoryNumber(number)); }
    int pendingCount() const { return m_pending.size(); }

signals:
    // A lookup ended (found or not); for tests and the window's bookkeeping.
    void finished(const QString &number, bool found);

private:
    DirectoryCache *m_cache;
    DirectorySettings m_settings;
    QSet<QString> m_pending;
    int m_timeoutMs = 2000;
};

} // namespace gw
