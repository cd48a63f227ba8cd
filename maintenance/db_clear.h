#pragma once
// TFormDBClear ("모든 자료삭제"): empties every registered table of the data
// folder and deletes the numbered tables of COIN, TIME and DATA, after the
// user has typed the approval code (an installation setting, never shown).
// The pick lists and the postal-code book are not registered and stay.

#include "foundation/key_preview.h"
#include "maintenance/maint_common.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gw {

// Decides which folder tables delete-all removes (names without blanks):
// COIN "DB" + six characters + ".DBF" (12 characters), TIME a 10-character
// name whose characters 3 to 6 are digits or blanks, DATA a name longer
// than 10 characters.
bool IsClearedCoinFile(const QString &name);
bool IsClearedTimeFile(const QString &name);
bool IsClearedDataFile(const QString &name);

class TFormDBClear : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormDBClear(QWidget *parent = nullptr);

    QString DataFolder;
    // Registered tables in order; only the opener of each is used.
    QList<MaintTableEntry> TableFiles;
    // Missing or busy tables of the last run (all of them; the message
    // lists the first 100).
    QStringList FailedFiles;

    // Writes the event-log entry of a delete-all ("ALL", "정리", "ALLCLEAR");
    // by default into the data folder's QNEVENT.DBF.
    std::function<void()> EventLogWriter;

    // Holds every registered table and every folder table it removes
    // first; while any one is missing or open elsewhere nothing changes and
    // FailedFiles names each of them.
    bool DeleteAllData();
    void BitBtnOkClick();

protected:
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void step(const QString &name);
    QLineEdit *m_code = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_cleared = false;   // the last run had every table and went ahead
};

} // namespace gw
