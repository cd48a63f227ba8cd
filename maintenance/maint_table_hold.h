#pragma once
// Holds a table file exclusively, the way the engine's exclusive open does
// (the presence lock of the .DBF), without reading its header: a damaged
// table can be held, copied and replaced too. While held, no other cursor,
// process or workstation has the table open and none can open it.
// The lock goes with the object.

#include <QString>

namespace gw {

class TableHold {
public:
    TableHold() = default;
    ~TableHold();
    TableHold(const TableHold &) = delete;
    TableHold &operator=(const TableHold &) = delete;
    TableHold(TableHold &&other) noexcept;
    TableHold &operator=(TableHold &&other) noexcept;

    // True when the file was held exclusively; false when it is missing,
    // cannot be opened for writing or someone else has it open.
    bool acquire(const QString &dbfPath);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    QString path() const { return m_path; }

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace gw
