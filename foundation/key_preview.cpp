#include "foundation/key_preview.h"

#include "core/action.h"
#include "core/dialog_owner.h"
#include "core/settings_files.h"
#include "foundation/date_edit.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace gw {

namespace {

const char kPreviewProperty[] = "gwKeyPreview";

// The keys that make a window act on what its fields hold.
bool isCommandKey(const QKeyEvent *event)
{
    const int key = event->key();
    return (key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Sees each key event at the first widget it is sent to (the focused
// control), runs the window's preview, and then, when the window left the
// key alone, delivers it itself so that the rest of the way (the control,
// then its parents) passes this filter without a second preview.
class KeyPreviewFilter : public QObject {
public:
    static void ensureInstalled()
    {
        static KeyPreviewFilter *filter = nullptr;
        if (!filter && qApp) {
            filter = new KeyPreviewFilter(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Sent just before the window reaches the window system.
        if (type == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && KeyPreview::of(w))
                stackAboveOpener(w);
            return false;
        }
        // Sent once the window is up and placed (a dialog centred): it is
        // then moved and cut to the screen where needed.
        if (type == QEvent::ShowToParent && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && KeyPreview::of(w))
                KeepFormOnScreen(w);
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()
            || m_delivering.contains(event))
            return false;
        KeyPreview *preview = KeyPreview::of(static_cast<QWidget *>(watched));
        if (!preview)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!preview->pairKey(key)) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress && isCommandKey(key) && !preview->checkFocusedField()) {
            // Refused where it stands: the key and its release do nothing.
            preview->m_pressed.remove(key->key());
            event->accept();
            return true;
        }
        QPointer<QObject> alive(watched);
        QPointer<QWidget> window(preview->m_window);
        QWidget *const outer = preview->m_target;   // a key sent from inside a handler
        preview->m_target = static_cast<QWidget *>(watched);
        const bool handled = type == QEvent::KeyPress ? preview->previewKeyPress(key)
                                                      : preview->previewKeyRelease(key);
        if (window)
            preview->m_target = outer;
        if (handled || !alive) {
            event->accept();
            return true;
        }
        m_delivering.insert(event);
        QCoreApplication::sendEvent(watched, event);
        m_delivering.remove(event);
        // Delivered to the control and its parents already: the sender's
        // own walk up the parents stops here.
        event->accept();
        return true;
    }

private:
    using QObject::QObject;

    // A window shown from a window that stays on top, and not on top
    // itself, would open underneath its opener: it is made the opener's
    // transient (modal dialogs get their opener as parent from the
    // prompts). Windows opened from ordinary ones are left to the window
    // manager, so that they keep their own place in the task bar.
    static void stackAboveOpener(QWidget *w)
    {
        if (w->parentWidget() || w->isModal() || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return;
        QWindow *handle = w->windowHandle();
        QWidget *opener = OpeningWindow(w);
        if (!handle || handle->transientParent() || !opener
            || !opener->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || !opener->windowHandle())
            return;
        handle->setTransientParent(opener->windowHandle());
    }

    QSet<const QEvent *> m_delivering;
};

KeyPreview::~KeyPreview()
{
    if (m_window)
        m_window->setProperty(kPreviewProperty, QVariant());
}

KeyPreview *KeyPreview::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kPreviewProperty);
        if (v.isValid())
            return static_cast<KeyPreview *>(v.value<void *>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void KeyPreview::enableKeyPreview(QWidget *window)
{
    m_window = window;
    window->setProperty(kPreviewProperty, QVariant::fromValue(static_cast<void *>(this)));
    KeyPreviewFilter::ensureInstalled();
}

bool KeyPreview::checkFocusedField()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || of(focused) != this)
        return true;
    if (auto *edit = qobject_cast<TxEdit *>(focused))
        return RunAction([edit] { edit->ValidateOnExit(); });
    if (auto *date = qobject_cast<DateEdit *>(focused))
        return RunAction([date] { date->checkTyped(); });
    return true;
}

void KeyPreview::abandonFocusedField()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || of(focused) != this)
        return;
    if (auto *edit = qobject_cast<TxEdit *>(focused))
        edit->ResetText();
    else if (auto *date = qobject_cast<DateEdit *>(focused))
        date->abandonTyped();
}

bool KeyPreview::previewKeyPress(QKeyEvent *)
{
    return false;
}

bool KeyPreview::previewKeyRelease(QKeyEvent *)
{
    return false;
}

bool KeyPreview::pairKey(const QKeyEvent *event)
{
    const int key = event->key();
    if (event->type() == QEvent::KeyPress) {
        m_pressed.insert(key);
        return true;
    }
    if (event->isAutoRepeat())
        return m_pressed.contains(key);
    return m_pressed.remove(key);
}

} // namespace gw
