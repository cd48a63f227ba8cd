#pragma once
// The character case of an edit (a TxEdit's CharCase): every text that
// enters the edit, typed, pasted or set, is converted before the edit takes
// it, so the edit's change signal fires once per change, with the converted
// text. Optionally blanks are dropped the same way (IDs and passwords).

class QLineEdit;

namespace gw {

enum class CharCase { Normal, Upper, Lower };

void SetCharCase(QLineEdit *edit, CharCase charCase, bool dropBlanks = false);

} // namespace gw
