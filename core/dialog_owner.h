#pragma once
// The window a dialog belongs to. Several windows of the program stay on
// top of the others; a dialog made without a parent would open underneath
// them under a window manager (nothing appears, the window behind it is
// blocked). So every modal dialog is given, for as long as it runs, the
// window that opened it as its parent: the active modal dialog, else the
// active window, else the window holding the focused control. Right after
// another dialog closed none of these may be there yet (the window manager
// gives the keys back a moment later): then the window that dialog handed
// the keys back to, else the window of the program active last and still
// shown, else a shown window that stays on top. The dialog then stacks above
// that window and, when it closes, the keys go back there rather than to
// whichever window the window manager picks.
//
// DialogOwnerScope does both around one modal run; the prompts' Qt
// implementation wraps every dialog it runs in one. A dialog that already
// has a parent keeps it; a parent lent for the run is taken back after it,
// so the dialog's owner (often the caller's stack) stays the only one.

#include <QPointer>
#include <QWidget>

namespace gw {

// The window a dialog opened now comes from (never `except` itself), or
// null when none is found (no window of the program shown, or only ones
// that never were active and do not stay on top).
QWidget *OpeningWindow(const QWidget *except = nullptr);

class DialogOwnerScope {
public:
    explicit DialogOwnerScope(QWidget *dialog);
    ~DialogOwnerScope();
    DialogOwnerScope(const DialogOwnerScope &) = delete;
    DialogOwnerScope &operator=(const DialogOwnerScope &) = delete;

    // The window the dialog stacks above (null: none).
    QWidget *owner() const { return m_owner; }

private:
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_owner;
    bool m_lent = false;
};

} // namespace gw
