#pragma once
// The keys of the list windows' selection stamps. A list selects a record
// by writing its ten-character key (MakeTimeStampId) into the record's
// stamp field; a record holds one stamp, so the last list to write it owns
// it, and stamps stay in the records after their list has closed.
//
// So that a list can tell a stamp of a list still at work from one left
// behind, every open list holds its key: a shared lock on one byte of the
// data folder's LOG/SELECT.LCK (the byte 2^32 + the key read as a
// hexadecimal number). The lock goes with the list, or with its process
// when that ends in any way, so the file says nothing once nobody holds a
// key. A fresh key is one no open list holds: two lists never share a key,
// and a new key never equals the one it replaces.
//
// Where the lock file cannot be had (no data folder, a file system without
// locks), keys are the plain stamps of now and no stamp counts as held.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace gw {

class SelectionKeyHold {
public:
    SelectionKeyHold() = default;
    ~SelectionKeyHold();
    SelectionKeyHold(const SelectionKeyHold &) = delete;
    SelectionKeyHold &operator=(const SelectionKeyHold &) = delete;

    // Takes and holds a fresh key: the stamp of now, or of the first second
    // after it that no open list holds; the key held before is let go
    // afterwards.
    QString takeFresh();
    void release();
    const QString &key() const { return m_key; }

private:
    int m_fd = -1;
    QString m_key;
    qint64 m_byte = -1;
};

// Tells the stamps of lists still at work (on any workstation, this one's
// other lists included) from empty stamps, the own key and stamps of lists
// closed since. Each distinct stamp is looked up once.
class HeldStamps {
public:
    explicit HeldStamps(const QString &ownKey);
    ~HeldStamps();
    HeldStamps(const HeldStamps &) = delete;
    HeldStamps &operator=(const HeldStamps &) = delete;

    // stamp as stored (blank-padded).
    bool heldByOther(const QByteArray &stamp);

private:
    QByteArray m_own;
    int m_fd = -1;
    bool m_opened = false;
    QHash<QByteArray, bool> m_known;
};

} // namespace gw
