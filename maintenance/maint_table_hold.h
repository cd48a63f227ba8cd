#pragma once
// Holds a table file exclusively, the way the engine's exclusive open does
// (the presence lock of the .DBF), without reading its header: a damaged
// table can be held, copied and replaced too. While held, no other process
// or workstation has the table open and none can open it; this process's
// own opens of the file work through the hold (the engine's held-files
// hook), and a table rewritten by them (pack, zap) stays held. The lock
// goes with the object.

#include <QString>

#include <memory>
#include <vector>

namespace gw {

class TableHold {
public:
    TableHold() = default;
    ~TableHold();
    TableHold(const TableHold &) = delete;
    TableHold &operator=(const TableHold &) = delete;

    // True when the file was held exclusively; false when it is missing,
    // cannot be opened for writing or someone else has it open.
    bool acquire(const QString &dbfPath);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    // Puts the complete table at source (its .DBF, and its memo file beside
    // it; files nobody else knows) in place of target, holding the new file
    // before its name appears, so that the table at target is held without
    // a gap. A memo file of target that the new table lacks goes. False
    // when the new file cannot be held or renamed (target then unchanged).
    bool installFrom(const QString &source, const QString &target);

private:
    friend class HeldTables;
    int m_fd = -1;
    QString m_path;
};

// The holds of one maintenance run, one per table file: a table is held
// once, however often it is asked for, and every hold goes with the set
// (or with clear()).
class TableHolds {
public:
    // True when the table is held (now or already).
    bool hold(const QString &dbfPath);
    // The hold of a table, null when it is not held.
    TableHold *holdOf(const QString &dbfPath) const;
    // The hold of a table, made (not yet acquired) when there is none: for
    // a table that installFrom puts in place.
    TableHold &holdFor(const QString &dbfPath);
    void clear() { m_holds.clear(); }

private:
    std::vector<std::unique_ptr<TableHold>> m_holds;
};

} // namespace gw
