#pragma once
// TFormStat "자료 처리중...": a small progress dialog (gauge "GaugeData",
// the maximum in "LabelMax") whose cancel button (also F12) sets Cancelled
// and hides it. Shown without a modal loop while a job runs.

#include "foundation/key_preview.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace gw {

class TFormStat : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormStat(QWidget *parent = nullptr);
    ~TFormStat() override;

    bool Cancelled = false;
    void setMaximum(int maximum);
    void setProgress(int value);

protected:
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void cancel();

    QProgressBar *m_gauge;
    QLabel *m_max;
};

} // namespace gw
