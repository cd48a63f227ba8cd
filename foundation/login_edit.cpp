/*
 * Builds the edit used for IDs and passwords and strips typed text of blanks and, if wanted,
 * capitals.
 */
#include "foundation/login_edit.h"

#include "foundation/char_case.h"
#include "foundation/txedit.h"


namespace gw {

void CleanLoginText(QLineEdit *edit, bool lower)
{
    const QString text = edit->text();
    QString clean = text;
    clean.remove(QLatin1Char(' '));
    if (lower)
        clean = clean.toLower();
    // Text that is already in order is not set again, since setText moves the cursor to the end
    // and drops the undo history.
    if (clean != text) {
        // The cursor moves back by the number of characters removed: "ab c" with the cursor at 4
        // becomes "abc" with it at 3.
        const int pos = edit->cursorPosition() - int(text.size() - clean.size());
        edit->setText(clean);
        edit->setCursorPosition(qMax(0, pos));
    }
}

TxEdit *MakeLoginEdit(QWidget *parent, const char *name, bool password)
{
    auto *e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(10);
    e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhPreferLowercase | Qt::ImhNoAutoUppercase
                           | (password ? Qt::ImhHiddenText | Qt::ImhSensitiveData : Qt::ImhNone));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    // Converted as typed, so a change handler runs once per keystroke.
    SetCharCase(e, CharCase::Lower, true);
    return e;
}

} // namespace gw
