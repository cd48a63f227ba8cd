#pragma once
// Windows that keep tables open while they live (the customer form, and
// every long-lived or hidden form) register here how to let go of their
// tables and how to take them again. The maintenance commands (system
// check, restore, delete-all, backup) release every registered holder
// before they run, so that they can have each table to themselves, and
// reopen them afterwards.

#include <QStringList>
#include <functional>

namespace gw {

class TableHolderRegistration {
public:
    // release closes the holder's tables when they are open (it must not
    // throw); reopen opens again what release closed and may raise the
    // engine's error.
    TableHolderRegistration(std::function<void()> release, std::function<void()> reopen);
    ~TableHolderRegistration();
    TableHolderRegistration(const TableHolderRegistration &) = delete;
    TableHolderRegistration &operator=(const TableHolderRegistration &) = delete;

private:
    friend void ReleaseTableHolders();
    friend QStringList ReopenTableHolders();
    std::function<void()> m_release;
    std::function<void()> m_reopen;
    bool m_released = false;
};

// Releases every registered holder (newest first).
void ReleaseTableHolders();
// Reopens every holder released by ReleaseTableHolders (oldest first); a
// holder that fails does not stop the others. Returns the failure messages.
QStringList ReopenTableHolders();

} // namespace gw
