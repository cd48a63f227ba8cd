#include "foundation/date_edit.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "core/gw_error.h"
#include "foundation/leaving_click.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace gw {

namespace {

const QString kFormat = QStringLiteral("yyyy.MM.dd");

bool isDateLayout(const QString &text)
{
    static const QRegularExpression layout(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    return layout.match(text).hasMatch();
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(kFormat);
}

bool DateEdit::heldAsTyped(const QString &text) const
{
    if (!isDateLayout(text))
        return false;
    const QDate date = QDate::fromString(text, kFormat);
    return !date.isValid() || date < minimumDate() || date > maximumDate();
}

// A whole date that is no day (or one outside the picker's range) is held
// as typed until the field is left; the base would fit it into a day.
QValidator::State DateEdit::validate(QString &text, int &pos) const
{
    return heldAsTyped(text) ? QValidator::Intermediate : QDateEdit::validate(text, pos);
}

void DateEdit::fixup(QString &text) const
{
    if (!heldAsTyped(text))
        QDateEdit::fixup(text);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString key = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int passed = std::exchange(m_passedDot, -1);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isReadOnly()) {
        // Enter takes the typed date or refuses it, as leaving does.
        if (!RunAction([this] { checkTyped(); })) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (plain && !isReadOnly() && key == QLatin1String(".")) {
        event->accept();
        m_passedDot = passed;
        typeDot();
        return;
    }
    if (!plain || isReadOnly() || key.size() != 1 || key[0] < QLatin1Char('0') || key[0] > QLatin1Char('9')) {
        m_typedEnd = -1;
        QDateEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    QLineEdit *line = lineEdit();
    QString text = line->text();
    int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    if (!isDateLayout(text)) {
        // A blank shown for no date: typing starts on today.
        text = currentDateTime().date().toString(kFormat);
        at = 0;
    }
    while (at < text.size() && text[at] == QLatin1Char('.'))
        ++at;
    if (at >= text.size()) {
        QApplication::beep();
        return;
    }
    if (at < 4)
        m_shortYear = 0;
    // The digits typed into the part the caret is in, one after another.
    m_typedInPart = at == m_typedEnd && partStart(at) == partStart(at - 1) ? m_typedInPart + 1 : 1;
    text[at++] = key[0];
    const int typedEnd = at;
    m_typedEnd = typedEnd;
    while (at < text.size() && text[at] == QLatin1Char('.'))
        ++at;
    if (at > typedEnd && at < text.size())
        m_passedDot = at;
    // The base's own reading of the text (section by section, fitting a
    // day into its month) stays out of the typing; the date is taken when
    // the field is left.
    const QSignalBlocker quiet(line);
    line->setText(text);
    line->setCursorPosition(at);
}

void DateEdit::typeDot()
{
    QLineEdit *line = lineEdit();
    const QString text = line->text();
    const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    if (!isDateLayout(text)) {
        QApplication::beep();
        return;
    }
    // The dot the caret has just gone over.
    if (at == m_passedDot && at > 0 && text[at - 1] == QLatin1Char('.')) {
        m_passedDot = -1;
        return;
    }
    m_passedDot = -1;
    // A month or day of one digit ends here: it gets its leading zero. A
    // short year stays marked, to be refused when the date is taken.
    if (completeTypedPart())
        return;
    m_shortYear = typedYearDigits();
    const qsizetype dot = text.indexOf(QLatin1Char('.'), at);
    if (dot < 0) {
        QApplication::beep();
        return;
    }
    line->deselect();
    line->setCursorPosition(int(dot) + 1);
}

int DateEdit::partStart(int at)
{
    return at < 5 ? 0 : at < 8 ? 5 : 8;
}

bool DateEdit::completeTypedPart()
{
    QLineEdit *line = lineEdit();
    const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    if (m_typedEnd < 0 || at != m_typedEnd || m_typedInPart != 1 || partStart(at - 1) == 0)
        return false;
    QString text = line->text();
    if (!isDateLayout(text))
        return false;
    const int start = partStart(at - 1);
    text[start + 1] = text[start];
    text[start] = QLatin1Char('0');
    m_typedEnd = -1;
    const QSignalBlocker quiet(line);
    line->setText(text);
    line->setCursorPosition(qMin(start + 3, int(text.size())));
    return true;
}

int DateEdit::typedYearDigits() const
{
    return m_typedEnd > 0 && m_typedEnd < 4 && m_typedInPart == m_typedEnd ? m_typedEnd : 0;
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_typedEnd = -1;
    m_shortYear = 0;
    QDateEdit::focusInEvent(event);
}

void DateEdit::abandonTyped()
{
    m_typedEnd = -1;
    m_shortYear = 0;
    m_passedDot = -1;
    // Setting the special text again lays the date held out anew.
    setSpecialValueText(specialValueText());
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // Left for a cancel command: what was typed is given up, unchecked.
    if (event->reason() == Qt::MouseFocusReason && LeavesWithoutSaving(QApplication::focusWidget())) {
        abandonTyped();
        QDateEdit::focusOutEvent(event);
        return;
    }
    completeTypedPart();
    const QString problem = typedProblem();
    if (problem.isEmpty())
        takeTyped();
    // The base shows the date held: the one typed or, refused, the one before.
    QDateEdit::focusOutEvent(event);
    if (problem.isEmpty() || event->reason() == Qt::PopupFocusReason)
        return;
    if (!RunAction([&] { refuse(problem); }) && event->reason() == Qt::MouseFocusReason)
        DropLeavingClick(this);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    if (hasFocus() && !RunAction([this] { checkTyped(); }))
        return true;
    return QWidget::focusNextPrevChild(next);
}

QString DateEdit::typedProblem() const
{
    QString text = lineEdit()->text();
    if (!isDateLayout(text))
        return {};
    // A year typed with fewer than four digits is checked as it was typed.
    if (const int year = m_shortYear ? m_shortYear : typedYearDigits())
        text = text.left(year).leftJustified(4, QLatin1Char(' ')) + text.mid(4);
    const QString problem = datetext::DateTextProblem(text);
    if (!problem.isEmpty())
        return problem;
    const QDate date = QDate::fromString(text, kFormat);
    if (!date.isValid()) // a part of zeros: a picker's date has every part
        return text + QStringLiteral(" : 없는 날짜입니다. 확인 요망");
    if (date >= minimumDate() && date <= maximumDate())
        return {};
    return text + QStringLiteral(" : 입력할 수 없는 날짜입니다.\r날짜는 %1부터 %2까지 입력하십시오. 확인 요망")
                      .arg(minimumDate().toString(kFormat), maximumDate().toString(kFormat));
}

void DateEdit::takeTyped()
{
    const QString text = lineEdit()->text();
    if (!isDateLayout(text) || text == textFromDateTime(dateTime()))
        return;
    setDate(QDate::fromString(text, kFormat));
}

void DateEdit::checkTyped()
{
    completeTypedPart();
    const QString problem = typedProblem();
    if (problem.isEmpty()) {
        takeTyped();
        return;
    }
    // Setting the special text again lays the date held out anew.
    setSpecialValueText(specialValueText());
    refuse(problem);
}

void DateEdit::refuse(const QString &problem)
{
    m_typedEnd = -1;
    m_shortYear = 0;
    if (!hasFocus())
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    QApplication::beep();
    throw UserError(problem);
}

} // namespace gw
