#pragma once
// Questions and messages as the program really shows them: the Qt prompts
// put up a QMessageBox that is modal, runs its own event loop and takes the
// keyboard from the window that asked, so what that window does when its
// focused field loses the keyboard happens exactly as it does for a user.
// A timer waits until the box is the active modal window and answers it by
// a key, as a user does: "Y" or "N" for a question (answers queued with
// answerYes / answerNo; "N" when none is queued, recorded as unanswered),
// Enter for a message. File dialogs and the program's own dialogs stay
// scripted (ScriptedPrompts). Installs itself while it lives.

#include "core/prompts_qt.h"
#include "tests/support/scripted_prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace gw::test {

class ModalQuestions : public ScriptedPrompts {
public:
    // A box as it stood when it was answered.
    struct Box {
        QString text;           // as shown (line breaks as "\n")
        QStringList buttons;    // the buttons' captions
        bool modal = false;     // application or window modal
        QString owner;          // objectName of the window it stacks above
    };

    // Every box shown, in order.
    const QList<Box> &boxes() const { return m_boxes; }

    int information(const QString &caption, const QString &text) override;
    bool question(const QString &caption, const QString &text) override;

private:
    QtPrompts m_real;
    QList<Box> m_boxes;
};

// Waits until the keyboard is back in field once a box has closed (the
// window system hands it back to the window that asked as it gets to it);
// false when it never comes back.
bool KeysBackIn(QWidget *field);

} // namespace gw::test
