#pragma once
// A date picker ("yyyy.MM.dd" with its calendar) into which digits land as
// typed: each digit overwrites the place at the caret and the caret moves on
// over the dots, as in a "9999.99.99" edit, so 2027.02.30 shows as typed
// instead of being fitted into another day section by section. A dot typed
// right after the caret went over one is that dot; typed elsewhere it ends
// the part (the caret goes past the next dot), a month or day of one digit
// given its leading zero ("2026.1.5" is 2026.01.05); a year of fewer than
// four digits is refused. What is typed becomes the
// picker's date when the field is left (Tab, Enter, a click elsewhere) or
// its window acts on a command key (see KeyPreview); a typed text that
// names no day of the calendar is refused then, the same way each time:
// the date the field held comes back, the focus stays and the message says
// why, once. Tab leaves the field as it leaves every other field; it does
// not walk the picker's sections.

#include <QDateEdit>

namespace gw {

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // Takes a typed date as the picker's date; throws UserError, after
    // showing the date held again, when the typed text names no day the
    // picker can hold.
    void checkTyped();
    // Gives up what was typed: the date held is shown again.
    void abandonTyped();

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A whole date typed that the picker cannot hold.
    bool heldAsTyped(const QString &text) const;
    QString typedProblem() const;
    void takeTyped();
    [[noreturn]] void refuse(const QString &problem);
    // A dot typed at the caret.
    void typeDot();
    // The first place of the part (year 0, month 5, day 8) at display place at.
    static int partStart(int at);
    // A month or day of which one digit was just typed gets its leading
    // zero; true when it did.
    bool completeTypedPart();

    int m_passedDot = -1; // the caret's place after typing went over a dot
    int m_typedEnd = -1;  // the caret's place after the digits just typed; -1: none
    int m_typedInPart = 0; // how many of them went into the caret's part
    int m_shortYear = 0;   // the digits of a year a dot ended short; 0: none
    // The digits of a year typed short that the caret still stands after.
    int typedYearDigits() const;
};

} // namespace gw
