/*
 * Converts an edit's text through a validator that rewrites its input and accepts everything, so
 * no entry is refused.
 */
#include "foundation/char_case.h"

#include <QLineEdit>
#include <QValidator>

namespace gw {

namespace {

class CaseValidator : public QValidator {
public:
    CaseValidator(CharCase charCase, bool dropBlanks, QObject *parent)
        : QValidator(parent), m_case(charCase), m_dropBlanks(dropBlanks) {}

    State validate(QString &input, int &pos) const override
    {
        if (m_dropBlanks) {
            // Blanks left of the cursor are counted before removal so that it stays beside the
            // same letter: "a b c" with the cursor at 4 becomes "abc" with it at 2.
            const int before = int(input.left(pos).count(QLatin1Char(' ')));
            input.remove(QLatin1Char(' '));
            pos -= before;
        }
        if (m_case == CharCase::Upper)
            input = input.toUpper();
        else if (m_case == CharCase::Lower)
            input = input.toLower();
        return Acceptable;
    }

private:
    CharCase m_case;
    bool m_dropBlanks;
};

} // namespace

void SetCharCase(QLineEdit *edit, CharCase charCase, bool dropBlanks)
{
    if (charCase == CharCase::Normal && !dropBlanks) {
        edit->setValidator(nullptr);
        return;
    }
    // The edit is the parent because setValidator() takes no ownership.
    edit->setValidator(new CaseValidator(charCase, dropBlanks, edit));
}

} // namespace gw
