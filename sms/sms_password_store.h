#pragma once
// Where the SMS password is kept when automatic login is on: the desktop
// keyring (Secret Service through QtKeychain), never a file. Without a
// keyring service nothing is kept. The store is keyed by the member ID.

#include <QString>

class SmsPasswordStore
{
public:
    enum class Status { Ok, NotFound, Unavailable };
    virtual ~SmsPasswordStore() = default;
    virtual Status read(const QString &memberId, QString &password) = 0;
    virtual Status write(const QString &memberId, const QString &password) = 0;
    virtual Status remove(const QString &memberId) = 0;
};

// The keyring store. Each call waits for the keyring (the window keeps
// painting but takes no input) at most timeoutMs; a keyring that does not
// answer in time counts as unavailable. It never falls back to a file.
class KeyringSmsPasswordStore : public SmsPasswordStore
{
public:
    explicit KeyringSmsPasswordStore(int timeoutMs = 15000) : m_timeoutMs(timeoutMs) {}
    Status read(const QString &memberId, QString &password) override;
    Status write(const QString &memberId, const QString &password) override;
    Status remove(const QString &memberId) override;

    // The keyring's service name of these entries.
    static QString serviceName();

private:
    int m_timeoutMs;
};
