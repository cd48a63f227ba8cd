/*
 * Shows the progress of a print job in a small tool window and lets the user stop it. The job
 * passes its title and status texts in, while the button or F12 leads to cancel, which only
 * records the wish in Cancelled. The printing code has to look at that flag itself.
 */
#include "printing/prt_stat.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace printing {

TFormPrtStat::TFormPrtStat(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormPrtStat"));
    setWindowTitle(QStringLiteral("인쇄중"));
    m_group = new QGroupBox;
    m_group->setObjectName(QStringLiteral("GroupBoxPrtStat"));
    m_edit = new QLineEdit(QStringLiteral("현재 인쇄중인 페이지 : 1"));
    m_edit->setObjectName(QStringLiteral("EditPrtStat"));
    m_edit->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("취소"));
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &TFormPrtStat::cancel);
    auto *inner = new QVBoxLayout(m_group);
    inner->addWidget(m_edit);
    inner->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    // In the middle of the screen, where the running job is seen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Gives the window its final size first, since rect() is used to centre it: 200 by 100
        // around (960, 520) goes to (861, 471).
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TFormPrtStat::setJobTitle(const QString &title)
{
    m_group->setTitle(title);
}

void TFormPrtStat::SetStatusText(const QString &text)
{
    m_edit->setText(text);
    // Paints at once, because a running job may not return to the event loop in time.
    m_edit->repaint();
}

QString TFormPrtStat::statusText() const
{
    return m_edit->text();
}

void TFormPrtStat::cancel()
{
    SetStatusText(QStringLiteral("인쇄가 취소되었습니다."));
    Cancelled = true;
    hide();
}

bool TFormPrtStat::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        m_cancel->click();
        return true;
    }
    return false;
}

} // namespace printing
