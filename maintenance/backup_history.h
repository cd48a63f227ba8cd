#pragma once
// The backup history ZIP2LOG.TMP in the program folder: newest first, at
// most 51 rows of (DATETIME 16, USERNAME 10, DIR 100 bytes). One row per
// line, the three fields separated by a tab, CP949, CRLF.

#include <QList>
#include <QString>

namespace gw {

struct BackupHistoryRow {
    QString dateTime;   // "YYYY.MM.DD HH:NN"
    QString userName;
    QString dir;        // full name of the archive
};

class BackupHistory {
public:
    static QString defaultPath();   // program folder + "ZIP2LOG.TMP"

    explicit BackupHistory(QString path = defaultPath());
    void load();                    // a missing file gives no rows
    bool save() const;              // replaces the file as a whole
    // Removes the oldest row when there are more than 50, then puts row on
    // top (the rows stay sorted newest first).
    void add(const BackupHistoryRow &row);
    const QList<BackupHistoryRow> &rows() const { return m_rows; }

private:
    void sortNewestFirst();
    QString m_path;
    QList<BackupHistoryRow> m_rows;
};

} // namespace gw
