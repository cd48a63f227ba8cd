#pragma once
// Helpers for the ID and password edits of the login dialogs: lower case
// forced, blanks discarded, at most 10 characters, Roman input.

class TxEdit;
class QWidget;
class QLineEdit;

namespace gw {

// Makes a TxEdit for IDs and passwords (password: masked).
TxEdit *MakeLoginEdit(QWidget *parent, const char *name, bool password);

// Removes blanks (and, when lower is set, upper case) from what was typed.
void CleanLoginText(QLineEdit *edit, bool lower);

} // namespace gw
