#pragma once
// TFormBackHard ("자료 복구 (보관된 백업파일을 프로그램 자료로 복원)"): lists a
// backup archive (.ZIP2, or an old password-protected .ZIP) and restores it
// into the data folder. The dialog closes with OK only after a restore ran;
// the caller then deletes the index files (RunRestoreDialog does both).

#include "foundation/key_preview.h"

#include <QByteArray>
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace gw {

class TFormBackHard : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormBackHard(QWidget *parent = nullptr);

    QString DataFolder;

    // F5: picks an archive and lists it; false when cancelled or unreadable.
    bool BitBtnFileClick();
    // Lists archivePath (no file dialog).
    void OpenArchive(const QString &archivePath);
    // F12: restores the archive opened; closes with OK when it ran.
    void BitBtnOkClick();

    QString archivePath() const { return m_archive; }
    int restoredCount() const { return m_restored; }

protected:
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    QString m_archive;
    QByteArray m_password;
    int m_restored = 0;
    QTreeWidget *m_list = nullptr;
    QLabel *m_label = nullptr;
    QProgressBar *m_overall = nullptr;
    QProgressBar *m_file = nullptr;
    QPushButton *m_ok = nullptr;
};

// The main window's restore command after its right check: shows the
// dialog and, when a restore ran, deletes every index file of the data
// folder. Returns true when a restore ran.
bool RunRestoreDialog(QWidget *parent = nullptr);

} // namespace gw
