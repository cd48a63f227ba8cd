#pragma once
// KeyPreview: a window sees its keys before the focused control.
//
// A window derives from KeyPreview beside its Qt base and calls
// enableKeyPreview(this) in its constructor. From then on previewKeyPress
// and previewKeyRelease run for every key pressed or released in any control
// of the window (a TxEdit, a line edit, a combo box, a grid), before that
// control sees it. A key the window handles (true) is not passed on; any
// other key goes on to the control as usual.
//
// A command key (F1 to F12, Enter) acts only on a field that passes its own
// checks: before the window sees its press, the focused field is checked as
// leaving it would check it (checkFocusedField). A field that refuses shows
// why once and keeps the focus, and the key goes no further, its release
// included. So the key that saves, prints or searches in any window never
// takes a date the field itself refuses.
//
// A release is let through only when the same window saw its press: the
// release of the Esc that closed a dialog, or of the Enter that chose in a
// list, lands in the window under it and is dropped there, for the window
// and for its controls alike.
//
// The same base keeps the window on the screen: each time it is shown (its
// final size and frame known) it is moved and cut to fit the screen's
// available area (KeepFormOnScreen). A window shown from a window that stays
// on top (and not on top itself) is made that window's transient, so it
// opens above it; modal dialogs get their opener from the prompts.
//
// One application event filter serves every window; it is installed with
// the first window that turns the preview on.

#include <QSet>

class QKeyEvent;
class QWidget;

namespace gw {

class KeyPreview {
public:
    KeyPreview() = default;
    KeyPreview(const KeyPreview &) = delete;
    KeyPreview &operator=(const KeyPreview &) = delete;
    virtual ~KeyPreview();

    // The preview of the window that holds `widget` (the nearest enclosing
    // widget inside the same top-level window that turned it on), or null.
    static KeyPreview *of(const QWidget *widget);

protected:
    void enableKeyPreview(QWidget *window);
    // The focused control of this window checked as leaving it checks it (a
    // TxEdit: a date that names no day, a mobile too long, a required slot
    // left blank; a DateEdit: the typed date taken or refused). False when
    // it refused: its message has been shown and the focus stays there.
    bool checkFocusedField();
    // The focused control of this window gives up what was typed since it
    // was entered, unchecked (leaving without saving).
    void abandonFocusedField();
    // True: the key was handled and goes no further.
    virtual bool previewKeyPress(QKeyEvent *event);
    virtual bool previewKeyRelease(QKeyEvent *event);
    // The control the key under preview was sent to (normally the focused
    // one); null outside the two handlers.
    QWidget *keyTarget() const { return m_target; }

private:
    friend class KeyPreviewFilter;
    // Keeps the press / release pairing; false for a release whose press
    // this window never saw.
    bool pairKey(const QKeyEvent *event);

    QWidget *m_window = nullptr;
    QWidget *m_target = nullptr;
    QSet<int> m_pressed;
};

} // namespace gw
