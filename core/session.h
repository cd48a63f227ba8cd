#pragma once
// Process-wide values every module reads: the edition, whether this
// workstation is a network client, the caller-ID pop-up hold, the owner's
// business name, the customer field captions and the logged-in user with
// his rights. The main program fills them at start-up; the login fills the
// user. Main thread only.

#include <QSet>
#include <QString>
#include <QStringList>

namespace gw {

class Session {
public:
    // 1 general, 2 delivery / laundry, 3 property listing.
    int edition = 1;
    // The data folder lies on a network file system (or is declared so).
    bool networkClient = false;
    // The caller-ID pop-up hold. A holder (a record form while adding or
    // editing, a dialog that must not be interrupted) takes it and releases
    // it; each holder counts once however often it takes it. While anyone
    // holds it, calls are logged but no caller-ID window pops up.
    void holdCidPopup(const void *holder) { m_cidPopupHolders.insert(holder); }
    void releaseCidPopup(const void *holder) { m_cidPopupHolders.remove(holder); }
    bool cidPopupEnabled() const { return m_cidPopupHolders.isEmpty(); }
    // Drops every hold (a fresh start, tests).
    void clearCidPopupHolds() { m_cidPopupHolders.clear(); }
    // The owner's business name, trimmed.
    QString ownerName;

    // The nineteen relabelable customer fields, in this order.
    static const QStringList &customerFieldNumbers();
    // Built-in caption of a field number ("07" -> "구분일자").
    static QString defaultCustomerFieldCaption(const QString &number);
    // Current caption of a field number (the built-in one until changed).
    QString customerFieldCaption(const QString &number) const;
    void setCustomerFieldCaption(const QString &number, const QString &caption);
    void resetCustomerFieldCaptions();

    // The logged-in user. With logins off every right is granted.
    QString userName() const { return m_userName; }
    bool loginsOff() const { return m_loginsOff; }
    // rights: the codes the user holds ("ADD", "REP", "DEL", "PRT", "SYS").
    void setUser(const QString &name, const QSet<QString> &rights, bool loginsOff);
    // Logins off: every right, no user.
    void setLoginsOff();
    QSet<QString> rights() const { return m_rights; }
    // True when logins are off, when code is not one of the five right
    // codes, or when the user holds it.
    bool hasRight(const QString &code) const;

    static const QStringList &rightCodes();

private:
    QStringList m_captions = defaultCaptions();
    static QStringList defaultCaptions();
    QString m_userName;
    QSet<QString> m_rights;
    QSet<const void *> m_cidPopupHolders;
    bool m_loginsOff = true;
};

// The one session of the process.
Session &session();

} // namespace gw
