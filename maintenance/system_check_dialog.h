#pragma once
// TFormSystem ("시스템점검"): the dialog of the system check. The main
// window fills DataFolder, the registered tables and the routines, then
// shows it; each of the two checks can be run once and closes it.

#include "foundation/key_preview.h"
#include "maintenance/system_check.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace gw {

class TFormSystem : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormSystem(QWidget *parent = nullptr);

    QString DataFolder;
    QList<MaintTableEntry> TableFiles;   // opener, creator and converter per entry
    SystemCheckRoutines Routines;        // postal codes, COIN, TIME, MONTH hooks
    std::function<void()> EventViewer;   // BitBtnEvents: the event-log viewer

    // The notice shown when the dialog appears (the stamp is taken then).
    void ShowStartNotice();
    // Both buttons' action; false when refused or failed.
    bool RunCheck(bool detailed);

    const SystemCheck &lastCheck() const { return m_check; }

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void enableButtons(bool on);
    SystemCheck m_check;
    bool m_noticeShown = false;
    QPushButton *m_normal = nullptr;
    QPushButton *m_detail = nullptr;
    QPushButton *m_events = nullptr;
    QPushButton *m_cancel = nullptr;
    QCheckBox *m_post = nullptr;
    QCheckBox *m_full = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_backup = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace gw
