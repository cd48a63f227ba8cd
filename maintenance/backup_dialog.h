#pragma once
// TFormBackDiskette ("자료 백업 (프로그램 자료를 백업파일로)"): asks for the
// archive's name, runs the backup and keeps the history of archives written.

#include "foundation/key_preview.h"
#include "maintenance/backup_history.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace gw {

class TFormBackDiskette : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormBackDiskette(QWidget *parent = nullptr);

    QString DataFolder;
    QStringList TableFiles;   // the registered tables, in order

    // The archive's full name chosen in the save dialog; empty when cancelled.
    QString ChooseBackupFile();
    // Runs the backup into archivePath; true when the archive was written.
    bool RunBackup(const QString &archivePath);
    void BitBtnOkClick();

    // "GW" + YYMMDD: the first two letters of the program's name and today.
    static QString DefaultArchiveBaseName();

protected:
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void showHistory();
    BackupHistory m_history;
    QLabel *m_label = nullptr;
    QProgressBar *m_overall = nullptr;
    QProgressBar *m_file = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace gw
