#include "foundation/leaving_click.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace gw {

namespace {

// Drops the first mouse press that reaches a control of the field's window,
// then goes (at the latest on the next turn of the event loop).
class LeavingClickDrop : public QObject {
public:
    explicit LeavingClickDrop(QWidget *window) : m_window(window)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !watched->isWidgetType()
            || !m_window || static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        qApp->removeEventFilter(this);
        deleteLater();
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

bool LeavesWithoutSaving(const QWidget *control)
{
    if (!control)
        return false;
    const QString name = control->objectName();
    return name == QLatin1String("BitBtnCancel") || name == QLatin1String("BitBtnSaveCancel");
}

void DropLeavingClick(QWidget *field)
{
    if (field)
        new LeavingClickDrop(field->window());
}

} // namespace gw
