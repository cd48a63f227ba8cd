#pragma once
// TxEdit: the single-line edit of every record and dialog form.
//
// On top of QLineEdit it adds
// - keyboard navigation: Enter and Down move to the next control, Up to the
//   previous one, so data entry never needs Tab (KeyEnter, KeyArrow);
// - three modes chosen by TextFormat: plain (empty), number (contains ",999":
//   amounts right-aligned with "," separators when the field is left) and
//   edit mask (anything else: "9999.99.99", "###-##########", "99:99", ...),
//   where the display always keeps the mask's layout and typing overwrites a
//   one-character caret selection; a literal typed where the mask shows one
//   ("2026.12.31" into "9999.99.99") is taken as that literal;
// - CP949 rules: MaxLength counts CP949 bytes (a syllable takes two) and no
//   input ever splits a syllable; a character CP949 cannot hold (emoji) is
//   refused at input with a Korean message.
//
// Forms read and write the content through Text()/SetText() (property
// "Text"), never through QLineEdit::setText, which bypasses the mask.

#include "core/gw_error.h"

#include <QByteArray>
#include <QLineEdit>
#include <QPointer>

#include <vector>

// The edit's validation error (a masked field left with a required slot
// unfilled). Shown by the action handler like any user error.
class EDBEditError : public gw::UserError {
public:
    using gw::UserError::UserError;
};

class QAbstractButton;

class TxEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool KeyEnter READ keyEnter WRITE setKeyEnter)
    Q_PROPERTY(bool KeyArrow READ keyArrow WRITE setKeyArrow)
    Q_PROPERTY(bool AutoSelect READ autoSelect WRITE setAutoSelect)
    Q_PROPERTY(QString TextFormat READ textFormat WRITE setTextFormat)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TxEdit(QWidget *parent = nullptr);

    bool keyEnter() const { return m_keyEnter; }
    void setKeyEnter(bool on) { m_keyEnter = on; }
    bool keyArrow() const { return m_keyArrow; }
    void setKeyArrow(bool on) { m_keyArrow = on; }
    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    QString textFormat() const { return m_format; }
    void setTextFormat(const QString &format);
    bool isMaskMode() const;
    bool isNumberMode() const;

    // In mask mode the mask's display length, else the limit in CP949 bytes
    // (0: no limit). Hides QLineEdit's limit, which counts characters.
    int maxLength() const;
    void setMaxLength(int bytes);

    // The content as forms store it (mask mode: literals kept as the mask
    // says, "    .  .  " for an empty date).
    QString Text() const;
    // Mask mode lays the value into the mask (a value with the mask's
    // literals sub-field by sub-field, one without any literal slot by slot);
    // number mode formats it with separators.
    void SetText(const QString &value);
    void Clear();

    // A date edit ("9999.99.99") whose calendar a box chooses: while the box
    // is ticked the date is a lunar one (months of at most 30 days). Leaving
    // the field for its box waits for the box; a click on the box checks the
    // date again under the calendar it now names.
    void setLunarBox(QAbstractButton *box);
    // A date edit of an anniversary: the only date that may leave its year
    // blank ("    .05.12", typed ".05.12"). Any other date with a part left
    // blank before a given one is refused.
    //
    // A date is whole when it is left: a month or day typed with one digit
    // gets its leading zero (when the dot is typed after it, or when the
    // field is left), a year of fewer than four digits is refused.
    void setAnniversary(bool on) { m_anniversary = on; }

    // A phone edit entered with its preset: the text before display position
    // `from` is the preset (a mobile's "01", an area code), the rest is
    // selected for typing. A whole mobile number typed over its preset
    // ("01012345678" after "01") takes the preset's place, so the preset is
    // kept once. A mobile is refused on leaving while it holds more digits
    // than its longest form (010-1234-5678).
    void selectAfterLead(int from, bool mobile);

    // Display position (CP949 bytes from 0) of the caret in mask mode.
    int caretPosition() const { return m_caret; }

    // Clipboard commands with the mask's and the byte limit's rules. They
    // hide QLineEdit's slots of the same names.
    void paste();
    void cut();

    virtual bool CanModify() const { return true; }
    // Restores the text the field had when it was entered, when modified.
    virtual void ResetText();
    // False when a required slot of the mask is unfilled; position is then
    // that slot's display position.
    virtual bool ValidateText(const QString &display, int &position) const;
    // Beeps and throws EDBEditError.
    virtual void ShowValidationError();
    // Mask mode: a modified text failing ValidateText, a date that names no
    // day of the calendar or a mobile longer than its longest form keeps the
    // focus here, puts the caret on the failing place and shows the error.
    // The field is checked when it is left (Tab, Enter, a click elsewhere,
    // its window's command keys: see KeyPreview); a refusal is shown once: a
    // message box taking the keyboard does not leave the field, and the
    // click that would have left it does nothing else.
    virtual void ValidateOnExit();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    // Per display position of the mask.
    struct Cell {
        bool literal = false;
        char shown = ' ';      // the literal's character
        char maskChar = 0;     // the slot's mask character
        bool upper = false;
        bool lower = false;
    };

    // Display (QString) <-> CP949 byte positions.
    QByteArray displayBytes() const;
    void setDisplayBytes(const QByteArray &bytes, bool modified);
    int byteToIndex(int bytePos) const;
    int indexToByte(int index) const;
    int charWidthAt(int bytePos) const;

    // Mask mode editing.
    void rebuildCells();
    void setCaret(int bytePos);
    void normalizeCaret();
    int nextSlot(int bytePos) const; // first slot at or after bytePos, or the end
    int prevSlot(int bytePos) const; // last slot before bytePos, or -1
    bool selectionBytes(int &start, int &end) const;
    bool accepts(int bytePos, QChar &c) const;
    void writeAt(QByteArray &bytes, int bytePos, const QByteArray &ch) const;
    void blankRange(QByteArray &bytes, int start, int end) const;
    void typeChar(QChar c);
    bool typeLiteral(QChar c);
    void deleteSelection(bool backspace);
    void pasteMasked(const QString &clip);
    void maskedKeyPress(QKeyEvent *e);
    QString maskedText(const QByteArray &display) const;

    // Plain and number mode input through the byte and digit limits.
    void insertLimited(const QString &text);
    QString limitedInsertion(const QString &text) const;
    int numberSlots() const;

    // Date and mobile checks of a modified value; empty when it passes,
    // else the message, with position the display position to put the
    // caret on.
    QString valueProblem(int &position) const;
    // Throws EDBEditError, keeping the focus here, when valueProblem finds one.
    void checkValue();
    bool isDateMask() const;
    // A date's month or day of one digit given its leading zero.
    void completeDate();
    bool isLunar() const;
    // Keeps the focus here (given back when it has gone) with the caret at
    // position.
    void keepFocus(int position);
    // A character typed after an armed preset: true when it completed a
    // whole mobile number typed over the preset, which then took its place.
    bool typedOverLead(QChar c);
    void disarmLead() { m_leadEnd = -1; }

    static QString clipboardLine();
    bool refuseUnencodable(const QString &text);

    bool m_keyEnter = true;
    bool m_keyArrow = true;
    bool m_autoSelect = true;
    QString m_format;
    QByteArray m_mask;
    char m_blank = ' ';
    int m_displayLength = 0;
    bool m_keepLiterals = true;
    bool m_masked = false;
    bool m_reentering = false;
    bool m_enterArmed = false;
    int m_maxBytes = 0;
    int m_caret = 0;
    int m_passedLiteral = -1; // the caret's place after typing went over a literal
    bool m_anniversary = false;
    bool m_windowLeft = false; // the focus went with the window's keyboard
    int m_mouseDownX = 0;
    QString m_entryText;
    std::vector<Cell> m_cells;
    QPointer<QAbstractButton> m_lunarBox;
    bool m_mobile = false;
    int m_leadEnd = -1;      // display position after an armed preset; -1: none
    QString m_leadDigits;    // the preset's digits
    QString m_typedOverLead; // what was typed since the preset was armed
};

// Entering a phone field selects what follows its preset part: a mobile's
// "01" (from the third character), another phone's area code (from the
// fifth); see TxEdit::selectAfterLead. Queued, so that it lands after the
// edit's own handling of the focus.
void SelectAfterPhoneLead(TxEdit *edit, bool mobile);
// Does SelectAfterPhoneLead each time the edit gains the focus.
void SelectAfterPhoneLeadOnEntry(TxEdit *edit, bool mobile);
