#include "foundation/txedit.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/edit_mask.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "foundation/leaving_click.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <utility>

namespace {

const QString kUnencodableMessage = QStringLiteral(
    "입력할 수 없는 문자가 있습니다.\r"
    "이모지처럼 한글 완성형 코드(CP949)에 없는 문자는 저장할 수 없습니다.");

// Bytes a character takes in CP949 (the edit never holds one CP949 lacks).
int byteWidth(QChar c) { return c.unicode() < 0x80 ? 1 : 2; }

int byteLengthOf(const QString &text)
{
    int n = 0;
    for (QChar c : text)
        n += byteWidth(c);
    return n;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The longest form of a mobile number: 010-1234-5678.
constexpr int kMobileDigits = 11;

const QString kMobileTooLong = QStringLiteral(
    "휴대폰 번호가 너무 깁니다.\r"
    "휴대폰 번호는 010-1234-5678처럼 11자리까지 입력하십시오. 확인 요망");

QString digitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (isDigit(c))
            digits += c;
    return digits;
}

// The digits begin as a mobile number does: 010, 011, 016 ... 019.
bool isMobileStart(const QString &digits)
{
    return digits.size() >= 3 && digits.startsWith(QLatin1String("01"))
           && QStringLiteral("016789").contains(digits.at(2));
}

// Text up to its first line break (an edit holds one line).
QString firstLine(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            text.truncate(i);
            break;
        }
    return text;
}

bool isPrintable(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

TxEdit::TxEdit(QWidget *parent)
    : QLineEdit(parent)
{
    QFont f = font();
    f.setPointSize(10);
    f.setBold(false);
    f.setItalic(false);
    setFont(f);
    resize(62, sizeHint().height());
    QLineEdit::setMaxLength(32767);
    setDragEnabled(false);
}

bool TxEdit::isMaskMode() const
{
    return !m_format.isEmpty() && !m_format.contains(QLatin1String(",999"));
}

bool TxEdit::isNumberMode() const { return m_format.contains(QLatin1String(",999")); }

// ---------------------------------------------------------------- format

void TxEdit::setTextFormat(const QString &format)
{
    if (format == m_format)
        return;
    const int selStart = indexToByte(hasSelectedText() ? selectionStart() : cursorPosition());
    const QString content = m_masked ? maskedText(displayBytes()) : QLineEdit::text();
    m_format = format;
    m_masked = !format.isEmpty();
    m_maxBytes = 0; // a new format starts without a byte limit (MaxLength is set after it)
    if (isMaskMode()) {
        m_mask = cp949::encode(format);
        m_blank = editmask::MaskBlankChar(m_mask);
        m_keepLiterals = editmask::MaskKeepsLiterals(m_mask);
        m_displayLength = editmask::MaskDisplayLength(m_mask);
        rebuildCells();
        QByteArray laid = editmask::ApplyMaskLayout(m_mask, cp949::encode(content), m_blank);
        laid = cp949::fitBytes(laid, m_displayLength);
        setDisplayBytes(laid, isModified());
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_mask.clear();
        m_cells.clear();
        m_blank = ' ';
        m_displayLength = 0;
        m_keepLiterals = true;
        setAlignment((isNumberMode() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (hasFocus())
        setCaret(selStart);
}

void TxEdit::rebuildCells()
{
    m_cells.assign(size_t(m_displayLength), Cell{});
    for (int d = 0; d < m_displayLength; ++d) {
        const int pos = editmask::DisplayToMaskPosition(m_mask, d);
        Cell &cell = m_cells[size_t(d)];
        const auto dirs = editmask::MaskDirectivesAt(m_mask, pos);
        cell.literal = dirs.literal;
        cell.upper = dirs.upperCase;
        cell.lower = dirs.lowerCase;
        const char mc = editmask::MaskCharAt(m_mask, pos);
        if (cell.literal)
            cell.shown = editmask::MaskLiteralChar(mc);
        else
            cell.maskChar = mc;
    }
}

int TxEdit::maxLength() const { return isMaskMode() ? m_displayLength : m_maxBytes; }

void TxEdit::setMaxLength(int bytes) { m_maxBytes = qMax(0, bytes); }

int TxEdit::numberSlots() const { return int(m_format.count(QLatin1Char('9'))); }

// ---------------------------------------------------------------- Text

QString TxEdit::Text() const
{
    if (!isMaskMode())
        return QLineEdit::text();
    return maskedText(displayBytes());
}

QString TxEdit::maskedText(const QByteArray &display) const
{
    QByteArray raw;
    for (int d = 0; d < display.size(); ++d)
        if (d >= int(m_cells.size()) || !m_cells[size_t(d)].literal)
            raw += display[d];
    const bool reverse = editmask::MaskDirectivesAt(m_mask, 1).reverse;
    if (reverse) {
        while (!raw.isEmpty() && raw.front() == m_blank)
            raw.remove(0, 1);
    } else {
        while (!raw.isEmpty() && raw.back() == m_blank)
            raw.chop(1);
    }
    raw.replace(m_blank, ' ');
    if (m_keepLiterals)
        raw = editmask::ApplyMaskLayout(m_mask, raw, ' ');
    return cp949::decode(raw);
}

void TxEdit::SetText(const QString &value)
{
    disarmLead();
    if (isNumberMode()) {
        QLineEdit::setText(gw::FormatNumberMask(value, m_format));
    } else if (!isMaskMode()) {
        QLineEdit::setText(value);
    } else {
        const QByteArray bytes = cp949::encode(value);
        QByteArray laid;
        bool hasLiteral = false;
        for (const Cell &cell : m_cells)
            if (cell.literal && bytes.contains(cell.shown))
                hasLiteral = true;
        if (m_keepLiterals && (hasLiteral || bytes.trimmed().isEmpty()))
            laid = editmask::LayValueIntoMask(m_mask, bytes, m_blank);
        else // no literal at all (a phone kept without dashes): slot by slot
            laid = editmask::ApplyMaskLayout(m_mask, bytes, m_blank);
        setDisplayBytes(cp949::fitBytes(laid, m_displayLength), false);
        m_entryText = QLineEdit::text();
        if (m_caret < m_displayLength && m_cells[size_t(m_caret)].literal)
            m_caret = nextSlot(m_caret);
        if (hasFocus())
            setCaret(m_caret);
        return;
    }
    m_entryText = QLineEdit::text();
}

void TxEdit::Clear() { SetText(QString()); }

// ---------------------------------------------------------------- positions

QByteArray TxEdit::displayBytes() const { return cp949::encode(QLineEdit::text()); }

void TxEdit::setDisplayBytes(const QByteArray &bytes, bool modified)
{
    const QString text = cp949::decode(bytes);
    if (text != QLineEdit::text())
        QLineEdit::setText(text);
    setModified(modified);
}

int TxEdit::byteToIndex(int bytePos) const
{
    const QString t = QLineEdit::text();
    int bytes = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (bytes >= bytePos)
            return i;
        bytes += byteWidth(t.at(i));
    }
    return int(t.size());
}

int TxEdit::indexToByte(int index) const
{
    return byteLengthOf(QLineEdit::text().left(index));
}

int TxEdit::charWidthAt(int bytePos) const
{
    const int i = byteToIndex(bytePos);
    const QString t = QLineEdit::text();
    return i < t.size() ? byteWidth(t.at(i)) : 1;
}

int TxEdit::nextSlot(int bytePos) const
{
    for (int d = qMax(0, bytePos); d < m_displayLength; ++d)
        if (!m_cells[size_t(d)].literal)
            return d;
    return m_displayLength;
}

int TxEdit::prevSlot(int bytePos) const
{
    for (int d = qMin(bytePos, m_displayLength) - 1; d >= 0; --d)
        if (!m_cells[size_t(d)].literal) {
            // the first byte of a double-byte character
            if (d > 0 && indexToByte(byteToIndex(d)) != d)
                return d - 1;
            return d;
        }
    return -1;
}

// The caret is a one-character selection (two bytes for a syllable); at or
// past the display's end it sits at the end without a selection.
void TxEdit::setCaret(int bytePos)
{
    m_passedLiteral = -1;
    if (bytePos >= m_displayLength || bytePos >= byteLengthOf(QLineEdit::text())) {
        m_caret = m_displayLength;
        setCursorPosition(int(QLineEdit::text().size()));
        return;
    }
    const int index = byteToIndex(bytePos);
    m_caret = indexToByte(index);
    setSelection(index, 1);
}

void TxEdit::normalizeCaret()
{
    if (!isMaskMode())
        return;
    if (hasSelectedText()) {
        m_caret = indexToByte(selectionStart());
        return;
    }
    setCaret(indexToByte(cursorPosition()));
}

bool TxEdit::selectionBytes(int &start, int &end) const
{
    if (!hasSelectedText())
        return false;
    start = indexToByte(selectionStart());
    end = indexToByte(selectionStart() + int(selectedText().size()));
    return true;
}

// ---------------------------------------------------------------- mask editing

// Tests c against the slot at bytePos and applies the case directives.
bool TxEdit::accepts(int bytePos, QChar &c) const
{
    if (bytePos < 0 || bytePos >= m_displayLength)
        return false;
    const Cell &cell = m_cells[size_t(bytePos)];
    if (cell.literal)
        return false;
    if (byteWidth(c) == 2) {
        // a double-byte character needs two slots of the same kind
        if (bytePos + 1 >= m_displayLength)
            return false;
        const Cell &next = m_cells[size_t(bytePos) + 1];
        if (next.literal || QChar(next.maskChar).toLower() != QChar(cell.maskChar).toLower())
            return false;
    }
    bool ok = false;
    switch (cell.maskChar) {
    case '0':
    case '9':
        ok = isDigit(c);
        break;
    case '#':
        ok = isDigit(c) || c == QLatin1Char(' ') || c == QLatin1Char('+') || c == QLatin1Char('-');
        break;
    case 'L':
    case 'l':
        ok = c.isLetter();
        break;
    case 'A':
    case 'a':
        ok = c.isLetterOrNumber();
        break;
    case 'C':
    case 'c':
        ok = true;
        break;
    default:
        break;
    }
    if (ok && cell.upper)
        c = c.toUpper();
    else if (ok && cell.lower)
        c = c.toLower();
    return ok;
}

// Writes ch (one or two bytes) at bytePos; a double-byte character it would
// partly overwrite is blanked first, so the display never holds a broken one.
void TxEdit::writeAt(QByteArray &bytes, int bytePos, const QByteArray &ch) const
{
    int i = 0;
    while (i < bytes.size()) {
        const bool dbl = cp949::isLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size();
        const int w = dbl ? 2 : 1;
        if (dbl && i + w > bytePos && i < bytePos + ch.size())
            bytes[i] = bytes[i + 1] = m_blank;
        i += w;
    }
    for (int k = 0; k < ch.size() && bytePos + k < bytes.size(); ++k)
        bytes[bytePos + k] = ch[k];
}

// Slots in [start, end) get the blank character; literals stay.
void TxEdit::blankRange(QByteArray &bytes, int start, int end) const
{
    for (int d = qMax(0, start); d < end && d < bytes.size(); ++d)
        if (d >= int(m_cells.size()) || !m_cells[size_t(d)].literal)
            bytes[d] = m_blank;
}

void TxEdit::deleteSelection(bool backspace)
{
    if (isReadOnly())
        return;
    int start = m_caret;
    int end = m_caret;
    const bool multi = selectionBytes(start, end) && end - start > charWidthAt(start);
    if (!multi) {
        if (backspace) {
            const int prev = prevSlot(m_caret);
            if (prev < 0)
                return;
            m_caret = prev;
        }
        if (m_caret >= m_displayLength)
            return;
        start = m_caret;
        end = m_caret + charWidthAt(m_caret);
    }
    QByteArray bytes = displayBytes();
    blankRange(bytes, start, end);
    setDisplayBytes(bytes, true);
    setCaret(multi ? nextSlot(start) : start);
}

void TxEdit::typeChar(QChar c)
{
    if (!CanModify() || isReadOnly())
        return;
    if (m_leadEnd >= 0 && typedOverLead(c))
        return;
    int start = 0;
    int end = 0;
    if (selectionBytes(start, end) && end - start > charWidthAt(start)) {
        deleteSelection(false);
    }
    if (m_caret >= m_displayLength) {
        QApplication::beep();
        return;
    }
    if (m_cells[size_t(m_caret)].literal) {
        // the literal is written again and the caret moves on
        setCaret(nextSlot(m_caret + 1));
        return;
    }
    QChar ch = c;
    if (!accepts(m_caret, ch)) {
        if (!typeLiteral(c))
            QApplication::beep();
        return;
    }
    QByteArray bytes = displayBytes();
    writeAt(bytes, m_caret, cp949::encode(QString(ch)));
    const int after = m_caret + byteWidth(ch);
    setDisplayBytes(bytes, true);
    const int next = nextSlot(after);
    setCaret(next);
    if (next > after && next < m_displayLength)
        m_passedLiteral = next; // the part was full: the caret went over the literal after it
}

// A literal typed where the mask shows one is taken as that literal. Right
// after the caret went over it (the part before it typed full), it is the
// literal just passed and the caret stays. Typed in a part that holds
// something, it ends the part: the caret goes past the literal that
// follows, and a date's month or day of one digit gets its leading zero
// ("2026.1." shows "2026.01."). In a blank part it would skip the part
// ("2026." + "." leaving the month out), so it is refused; only an
// anniversary's year may be skipped so (".05.12").
bool TxEdit::typeLiteral(QChar c)
{
    const auto shownAt = [this, c](int d) {
        return d >= 0 && d < m_displayLength && m_cells[size_t(d)].literal
               && c.unicode() == static_cast<unsigned char>(m_cells[size_t(d)].shown);
    };
    if (m_caret == m_passedLiteral && shownAt(m_caret - 1)) {
        m_passedLiteral = -1;
        return true;
    }
    int end = m_caret;
    while (end < m_displayLength && !m_cells[size_t(end)].literal)
        ++end;
    if (!shownAt(end))
        return false;
    int begin = m_caret;
    while (begin > 0 && !m_cells[size_t(begin) - 1].literal)
        --begin;
    const QByteArray bytes = displayBytes();
    for (int d = begin; d < end && d < bytes.size(); ++d)
        if (bytes[d] != m_blank && bytes[d] != ' ') {
            completeDate();
            setCaret(end + 1);
            return true;
        }
    if (m_anniversary && isDateMask() && begin == 0) {
        setCaret(end + 1);
        return true;
    }
    return false;
}

void TxEdit::completeDate()
{
    if (!isDateMask())
        return;
    const QString text = Text();
    const QString whole = datetext::CompleteDateText(text);
    if (whole != text)
        setDisplayBytes(editmask::LayValueIntoMask(m_mask, cp949::encode(whole), m_blank), true);
}

void TxEdit::pasteMasked(const QString &clip)
{
    if (isReadOnly() || !CanModify())
        return;
    disarmLead();
    int start = 0;
    int end = 0;
    if (selectionBytes(start, end) && end - start > charWidthAt(start))
        deleteSelection(false);
    QByteArray bytes = displayBytes();
    int p = m_caret;
    for (QChar c : clip) {
        // a literal of the display is kept; the pasted text goes on after it
        while (p < m_displayLength && m_cells[size_t(p)].literal) {
            if (c.unicode() == static_cast<unsigned char>(m_cells[size_t(p)].shown))
                break;
            ++p;
        }
        const int w = byteWidth(c);
        if (p + w > m_displayLength)
            break;
        if (m_cells[size_t(p)].literal) { // the pasted character is this literal
            ++p;
            continue;
        }
        QChar ch = c;
        if (accepts(p, ch)) {
            writeAt(bytes, p, cp949::encode(QString(ch)));
        } else {
            writeAt(bytes, p, QByteArray(1, m_blank));
            if (w == 2 && !m_cells[size_t(p) + 1].literal)
                writeAt(bytes, p + 1, QByteArray(1, m_blank));
        }
        p += w;
    }
    setDisplayBytes(bytes, true);
    m_entryText = QLineEdit::text();
    if (p < m_displayLength && m_cells[size_t(p)].literal)
        p = nextSlot(p);
    setCaret(p);
}

void TxEdit::ResetText()
{
    disarmLead();
    if (!isModified())
        return;
    QLineEdit::setText(m_entryText);
    setModified(false);
    if (isMaskMode())
        setCaret(qMin(m_caret, m_displayLength));
}

bool TxEdit::ValidateText(const QString &display, int &position) const
{
    const QByteArray bytes = cp949::encode(display);
    for (int d = 0; d < m_displayLength && d < bytes.size(); ++d) {
        const Cell &cell = m_cells[size_t(d)];
        if (cell.literal)
            continue;
        const bool required = cell.maskChar == '0' || cell.maskChar == 'L' || cell.maskChar == 'A'
                              || cell.maskChar == 'C';
        if (!required)
            continue;
        if (bytes[d] == m_blank || (bytes[d] == ' ' && cell.maskChar != 'C')) {
            position = d;
            return false;
        }
    }
    return true;
}

void TxEdit::ShowValidationError()
{
    QApplication::beep();
    throw EDBEditError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}

void TxEdit::keepFocus(int position)
{
    if (!hasFocus()) {
        // leaving the field: the focus comes back, and the entry text is kept
        m_reentering = true;
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
    setCaret(position);
}

void TxEdit::ValidateOnExit()
{
    if (!isMaskMode() || !isModified())
        return;
    // A date is stored whole: a one-digit month or day left as typed gets
    // its leading zero before it is checked.
    const int caret = m_caret;
    completeDate();
    if (hasFocus())
        setCaret(caret);
    int position = 0;
    if (!ValidateText(QLineEdit::text(), position)) {
        keepFocus(position);
        ShowValidationError();
        return;
    }
    checkValue();
}

void TxEdit::checkValue()
{
    int position = 0;
    const QString problem = valueProblem(position);
    if (problem.isEmpty())
        return;
    keepFocus(position);
    QApplication::beep();
    throw EDBEditError(problem);
}

bool TxEdit::isDateMask() const
{
    return m_format == QLatin1String("9999.99.99") || m_format == QLatin1String("9999.99");
}

bool TxEdit::isLunar() const { return m_lunarBox && m_lunarBox->isChecked(); }

QString TxEdit::valueProblem(int &position) const
{
    if (isDateMask()) {
        const QString text = Text();
        if (datetext::IsBlankDateText(text))
            return {};
        const bool lunar = isLunar();
        // The caret goes to the part at fault.
        QString problem = datetext::DateTextProblem(text, lunar, m_anniversary, &position);
        if (problem.isEmpty())
            return {};
        if (m_lunarBox && !lunar && datetext::DateTextProblem(text, true, m_anniversary).isEmpty())
            problem += QStringLiteral("\r음력 날짜이면 '%1'에 체크하십시오.").arg(m_lunarBox->text());
        return problem;
    }
    if (m_mobile) {
        const QByteArray bytes = displayBytes();
        int digits = 0;
        for (int d = 0; d < bytes.size(); ++d) {
            if (bytes[d] >= '0' && bytes[d] <= '9' && ++digits > kMobileDigits) {
                position = d;
                return kMobileTooLong;
            }
        }
    }
    return {};
}

void TxEdit::setLunarBox(QAbstractButton *box)
{
    m_lunarBox = box;
    // Only the user's click: a box set while a record is shown checks nothing.
    connect(box, &QAbstractButton::clicked, this, [this] { gw::RunAction([this] { checkValue(); }); });
}

void TxEdit::selectAfterLead(int from, bool mobile)
{
    setSelection(from, 14);
    m_mobile = m_mobile || mobile;
    disarmLead();
    if (!mobile || !isMaskMode())
        return;
    m_leadDigits = digitsOf(QLineEdit::text().left(from));
    m_typedOverLead.clear();
    if (!m_leadDigits.isEmpty())
        m_leadEnd = from;
}

// What follows the preset is typed as usual; only once it shows that the
// whole number is being typed (its digits begin with the preset's and would
// make the number longer than a mobile's longest form) does it take the
// preset's place, laid out again from the field's start.
bool TxEdit::typedOverLead(QChar c)
{
    if (!isDigit(c) && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('+'))
        return false;
    m_typedOverLead += c;
    const QString typed = digitsOf(m_typedOverLead);
    if (typed.size() + m_leadDigits.size() <= kMobileDigits || !typed.startsWith(m_leadDigits)
        || !isMobileStart(typed))
        return false;
    const QString whole = m_typedOverLead;
    disarmLead();
    setDisplayBytes(editmask::ApplyMaskLayout(m_mask, QByteArray(), m_blank), true);
    setCaret(nextSlot(0));
    for (QChar t : whole)
        typeChar(t);
    return true;
}

// ---------------------------------------------------------------- plain / number input

// A character CP949 cannot hold is refused with a message, whatever the mode.
bool TxEdit::refuseUnencodable(const QString &text)
{
    if (cp949::canEncode(text))
        return false;
    QApplication::beep();
    gw::ShowInfoMessage(kUnencodableMessage);
    return true;
}

// The part of text that fits the byte limit and (number mode) the mask's
// digit slots, with the current selection replaced; never splits a syllable.
QString TxEdit::limitedInsertion(const QString &text) const
{
    const QString current = QLineEdit::text();
    const QString selected = selectedText();
    int room = m_maxBytes > 0 ? m_maxBytes - byteLengthOf(current) + byteLengthOf(selected) : INT_MAX;
    int digitRoom = INT_MAX;
    if (isNumberMode()) {
        int digits = 0;
        for (QChar c : current)
            digits += isDigit(c);
        for (QChar c : selected)
            digits -= isDigit(c);
        digitRoom = numberSlots() - digits;
    }
    QString out;
    for (QChar c : text) {
        const int w = byteWidth(c);
        if (w > room)
            break;
        if (isDigit(c)) {
            if (digitRoom <= 0)
                break;
            --digitRoom;
        }
        room -= w;
        out += c;
    }
    return out;
}

void TxEdit::insertLimited(const QString &text)
{
    if (isReadOnly())
        return;
    const QString fit = limitedInsertion(text);
    if (fit.size() < text.size())
        QApplication::beep();
    if (!fit.isEmpty() || hasSelectedText())
        QLineEdit::insert(fit);
}

QString TxEdit::clipboardLine()
{
    return firstLine(QGuiApplication::clipboard()->text());
}

void TxEdit::paste()
{
    if (isReadOnly())
        return;
    const QString clip = clipboardLine();
    if (refuseUnencodable(clip))
        return;
    if (isMaskMode())
        pasteMasked(clip);
    else
        insertLimited(clip);
}

void TxEdit::cut()
{
    if (!hasSelectedText() || echoMode() != QLineEdit::Normal)
        return;
    if (!isMaskMode()) {
        QLineEdit::cut();
        return;
    }
    if (isReadOnly())
        return;
    QGuiApplication::clipboard()->setText(selectedText());
    deleteSelection(false);
}

// ---------------------------------------------------------------- events

bool TxEdit::event(QEvent *e)
{
    // A window hidden or shown (not restored from minimised) with the field
    // focused: the field is entered anew when the window gets the keyboard.
    if ((e->type() == QEvent::Hide || e->type() == QEvent::Show) && !e->spontaneous())
        m_windowLeft = false;
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // Esc restores a modified masked field instead of closing the dialog.
        if (ke->key() == Qt::Key_Escape && isMaskMode() && isModified()) {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TxEdit::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_keyArrow && !alt) {
        e->accept();
        focusNextPrevChild(key == Qt::Key_Down);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_enterArmed = false;
        const bool valid = !isMaskMode() || gw::RunAction([this] { ValidateOnExit(); });
        if (m_keyEnter) {
            m_enterArmed = valid && !e->isAutoRepeat();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (key == Qt::Key_Escape) {
        if (isMaskMode() && isModified()) {
            ResetText();
            e->accept();
            return;
        }
        e->ignore();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        paste();
        e->accept();
        return;
    }
    if (isMaskMode()) {
        maskedKeyPress(e);
        return;
    }
    const QString text = e->text();
    const bool ctrl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!ctrl && isPrintable(text)) {
        if (!refuseUnencodable(text))
            insertLimited(text);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TxEdit::maskedKeyPress(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::AltModifier) {
        e->ignore();
        return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & (Qt::ControlModifier | Qt::MetaModifier);
    if (e->matches(QKeySequence::Cut)) {
        cut();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    int start = 0;
    int end = 0;
    const bool multi = selectionBytes(start, end) && end - start > charWidthAt(start);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        disarmLead();
        if (shift || ctrl) {
            QLineEdit::keyPressEvent(e);
            if (!ctrl)
                m_caret = indexToByte(cursorPosition());
            return;
        }
        if (key == Qt::Key_Left) {
            const int prev = multi ? start : prevSlot(m_caret);
            setCaret(prev < 0 ? m_caret : prev);
        } else {
            setCaret(multi ? nextSlot(end) : nextSlot(m_caret + charWidthAt(m_caret)));
        }
        e->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        disarmLead();
        if (shift)
            QLineEdit::keyPressEvent(e);
        else
            setCaret(key == Qt::Key_Home ? 0 : m_displayLength);
        m_caret = shift ? indexToByte(cursorPosition()) : m_caret;
        e->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        disarmLead();
        if (key == Qt::Key_Delete && (shift || ctrl)) {
            e->accept();
            return;
        }
        if (CanModify())
            deleteSelection(key == Qt::Key_Backspace);
        e->accept();
        return;
    default:
        break;
    }
    const QString text = e->text();
    if (!ctrl && isPrintable(text)) {
        if (!refuseUnencodable(text))
            for (QChar c : text)
                typeChar(c);
        e->accept();
        return;
    }
    // Anything else (function keys, Tab) is left to the form.
    normalizeCaret();
    e->ignore();
}

void TxEdit::keyReleaseEvent(QKeyEvent *e)
{
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_keyEnter) {
        if (m_enterArmed && !e->isAutoRepeat()) {
            m_enterArmed = false;
            focusNextPrevChild(true);
        }
        e->accept();
        return;
    }
    if (isMaskMode() && (key == Qt::Key_Left || key == Qt::Key_Right)
        && (e->modifiers() & Qt::ControlModifier)) {
        normalizeCaret();
    }
    QLineEdit::keyReleaseEvent(e);
}

// Korean text arrives as input-method commits, not key presses: the same
// rules apply to it (mask slots, byte limit, CP949). A composition in
// progress is not shown in a masked field.
void TxEdit::inputMethodEvent(QInputMethodEvent *e)
{
    const QString commit = e->commitString();
    if (isMaskMode()) {
        if (!commit.isEmpty() && !refuseUnencodable(commit))
            for (QChar c : commit)
                typeChar(c);
        e->accept();
        return;
    }
    if (commit.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QString fit;
    if (!refuseUnencodable(commit)) {
        fit = limitedInsertion(commit);
        if (fit.size() < commit.size())
            QApplication::beep();
    }
    QInputMethodEvent limited(e->preeditString(), e->attributes());
    limited.setCommitString(fit, e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&limited);
    e->accept();
}

void TxEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return;
    if (std::exchange(m_windowLeft, false) && e->reason() == Qt::ActiveWindowFocusReason) {
        // The window has the keyboard again (a message box closed): the
        // field was never left, so its entry text and caret stay.
        m_reentering = false;
        normalizeCaret();
        return;
    }
    if (isMaskMode() && m_reentering) {
        m_reentering = false;
        normalizeCaret();
        return;
    }
    m_entryText = QLineEdit::text();
    if (m_autoSelect && e->reason() != Qt::MouseFocusReason)
        selectAll();
    else if (!m_autoSelect)
        deselect();
    m_reentering = false;
    normalizeCaret();
}

void TxEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return;
    // Only the window lost the keyboard (a message box came up, another
    // window was activated): the field is not left and checks nothing, so a
    // refusal's own box never brings a second one.
    m_windowLeft = e->reason() == Qt::ActiveWindowFocusReason;
    if (m_windowLeft && !isNumberMode())
        return;
    disarmLead();
    if (isNumberMode()) {
        const bool modified = isModified();
        QLineEdit::setText(gw::FormatNumberMask(QLineEdit::text(), m_format));
        setModified(modified);
    } else if (isMaskMode() && !m_reentering) {
        // Left for a cancel command: what was typed is given up, unchecked.
        if (e->reason() == Qt::MouseFocusReason && gw::LeavesWithoutSaving(QApplication::focusWidget()))
            ResetText();
        // A date left for its lunar box waits for the box's click.
        else if (!m_lunarBox || QApplication::focusWidget() != m_lunarBox) {
            if (!gw::RunAction([this] { ValidateOnExit(); }) && e->reason() == Qt::MouseFocusReason)
                gw::DropLeavingClick(this);
        }
        normalizeCaret();
    }
}

void TxEdit::mousePressEvent(QMouseEvent *e)
{
    disarmLead();
    if (e->button() == Qt::LeftButton)
        m_mouseDownX = int(e->position().x());
    QLineEdit::mousePressEvent(e);
}

void TxEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (!isMaskMode() || e->button() != Qt::LeftButton)
        return;
    int start = 0;
    int end = 0;
    if (selectionBytes(start, end) && end - start > charWidthAt(start)) {
        // a drag to the right leaves the caret at the selection's end
        m_caret = int(e->position().x()) > m_mouseDownX ? end : start;
        return;
    }
    setCaret(indexToByte(hasSelectedText() ? selectionStart() : cursorPosition()));
}

// The edit menu runs our own clipboard commands, so paste and cut keep the
// mask and the byte limit.
void TxEdit::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu menu(this);
    const bool writable = !isReadOnly();
    const bool selection = hasSelectedText();
    if (!isMaskMode()) {
        QAction *undoAction = menu.addAction(QStringLiteral("실행 취소(&U)"), this, &QLineEdit::undo);
        undoAction->setEnabled(writable && isUndoAvailable());
        menu.addSeparator();
    }
    menu.addAction(QStringLiteral("잘라내기(&T)"), this, [this] { cut(); })->setEnabled(writable && selection);
    menu.addAction(QStringLiteral("복사(&C)"), this, &QLineEdit::copy)->setEnabled(selection);
    menu.addAction(QStringLiteral("붙여넣기(&P)"), this, [this] { paste(); })
        ->setEnabled(writable && !QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("삭제(&D)"), this, [this] {
            if (isMaskMode())
                deleteSelection(false);
            else
                QLineEdit::del();
        })->setEnabled(writable && selection);
    menu.addSeparator();
    menu.addAction(QStringLiteral("모두 선택(&A)"), this, &QLineEdit::selectAll);
    menu.exec(e->globalPos());
}

void TxEdit::dropEvent(QDropEvent *e)
{
    if (isReadOnly() || isMaskMode() || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    const QString text = firstLine(e->mimeData()->text());
    e->acceptProposedAction();
    if (refuseUnencodable(text))
        return;
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    insertLimited(text);
}

void SelectAfterPhoneLead(TxEdit *edit, bool mobile)
{
    const int from = mobile ? 2 : 4;
    QMetaObject::invokeMethod(edit, [edit, from, mobile] { edit->selectAfterLead(from, mobile); },
                              Qt::QueuedConnection);
}

namespace {

class PhoneLeadOnEntry : public QObject {
public:
    PhoneLeadOnEntry(TxEdit *edit, bool mobile) : QObject(edit), m_mobile(mobile) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            SelectAfterPhoneLead(static_cast<TxEdit *>(watched), m_mobile);
        return false;
    }

private:
    bool m_mobile;
};

} // namespace

void SelectAfterPhoneLeadOnEntry(TxEdit *edit, bool mobile)
{
    edit->installEventFilter(new PhoneLeadOnEntry(edit, mobile));
}
