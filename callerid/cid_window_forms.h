#pragma once
// The forms that the caller-ID window's commands open (the customer form,
// the consultation and reservation desks, the listing form) are windows of
// their own, not dialogs of it. When one of them closes, after a save or
// with Esc, the window manager hands the keys to some other window of the
// program (the main window), and the caller-ID window's keys would do
// nothing until it is clicked. FormsReturnKeys keeps the operator's keys
// where the call is handled: a form that a command shows, or brings up when
// it was open already, is watched until it closes, and the caller-ID window
// then takes the keys back, as it does after its dialogs (DialogOwnerScope).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace gw {

class FormsReturnKeys : public QObject {
public:
    // window: the window that opens the forms and takes the keys back.
    explicit FormsReturnKeys(QWidget *window);

    // Runs command. A window that it shows is watched; when it showed none,
    // the first window staying on top (as every form does) that is
    // activated during it or right after it, a form that was open already
    // and was brought forward, is. Dialogs are never watched: they give the
    // keys back themselves.
    void run(const std::function<void()> &command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isForm(const QWidget *w);
    void watch(QWidget *form);
    void disarm();
    void formClosed(QWidget *form);

    QWidget *m_window;
    QList<QPointer<QWidget>> m_forms;
    bool m_armed = false;
    QTimer m_armTimer;
};

} // namespace gw
