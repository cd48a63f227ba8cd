#pragma once
// TFormPrtStat: the status window "인쇄중" shown while a report run produces
// its output. It names the job, shows the page being produced and offers a
// cancel button (also F12) that the running loop polls through Cancelled.

#include "foundation/key_preview.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace printing {

class TFormPrtStat : public QWidget, public gw::KeyPreview {
    Q_OBJECT
public:
    explicit TFormPrtStat(QWidget *parent = nullptr);

    bool Cancelled = false;

    void setJobTitle(const QString &title);
    void SetStatusText(const QString &text);
    QString statusText() const;
    // What the cancel button and F12 do.
    void cancel();

protected:
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    QGroupBox *m_group;
    QLineEdit *m_edit;
    QPushButton *m_cancel;
};

} // namespace printing
