/*
 * Shows the progress of a long job with a way to cancel it. The job sets the maximum, reports its
 * progress and can read Cancelled, which the button and F12 both set.
 */
#include "staff/gwn_stat.h"

#include "core/settings_files.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

TFormStat::TFormStat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("자료 처리중..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("GaugeData"));
    m_max = new QLabel(this);
    m_max->setObjectName(QStringLiteral("LabelMax"));
    auto *cancel = new QPushButton(QStringLiteral("취소[F12]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // Keeps Enter from pressing the cancel button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
    layout->addWidget(m_gauge);
    layout->addWidget(m_max);
    layout->addWidget(cancel);
    enableKeyPreview(this);
    // The object name is the key for the saved position, so it must be set before this call and
    // stay the same until the destructor.
    RestoreFormPosition(this, objectName(), 310, 0, false);
}

TFormStat::~TFormStat()
{
    SaveFormPosition(this, objectName());
}

void TFormStat::setMaximum(int maximum)
{
    // A range of 0 to 0 would turn the bar into a busy indicator, so the range ends at 1 or more
    // while the label shows the real number.
    m_gauge->setRange(0, qMax(maximum, 1));
    m_max->setText(QString::number(maximum));
}

void TFormStat::setProgress(int value)
{
    m_gauge->setValue(value);
    // Lets the dialog repaint during the job; key and mouse events stay queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormStat::cancel()
{
    // The dialog is hidden, not destroyed, so the flag can still be read.
    Cancelled = true;
    hide();
}

bool TFormStat::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F12)
        return false;
    cancel();
    return true;
}

} // namespace gw
