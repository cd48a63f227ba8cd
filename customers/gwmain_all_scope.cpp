/*
 * Lets the user tick and fill in search conditions for customers, turns them into one table
 * condition and stamps the matching records with a selection key. The constructor lays out each
 * field through addRange, addSingle or addCheck, which name the widgets after the field number;
 * buildCondition finds them again by those names. Both editions build the same widgets, and the
 * second hides part of them. accepted ties it together: it builds the condition, asks when nothing
 * is ticked, and then stamps the table.
 */
#include "customers/gwmain_all_scope.h"

#include "core/action.h"
#include "core/calendar_unit.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "customers/customer_entry_aids.h"
#include "data/table_framework.h"
#include "data/text_conditions.h"
#include "foundation/person_records.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

// Numeric range; an empty bound is open.
Condition numberRange(const char *field, const QString &from, const QString &to)
{
    Condition c;
    // Keeping just the digits drops the grouping, so "1,000" with an empty upper bound becomes "at
    // least 1000". With both bounds empty the condition stays as created and restricts nothing.
    const QString f = KeepDigits(from);
    const QString t = KeepDigits(to);
    if (!f.isEmpty())
        c &= Condition::compare(field, CompareOp::GreaterEqual, f.toLongLong());
    if (!t.isEmpty())
        c &= Condition::compare(field, CompareOp::LessEqual, t.toLongLong());
    return c;
}

// Month-and-day keys "<sign>MM.DD" between two days, across the year end
// when the from-day follows the to-day.
Condition dayRange(const char *field, QChar sign, const QString &from, const QString &to)
{
    const QString f = sign + from;
    const QString t = sign + to;
    // Comparing as text works because days are zero-filled to one width. From 12.20 to 01.10 with
    // '+' becomes "+12.20" to "+12.31" or "+01.01" to "+01.10". The sign stays on both ends, so a
    // range never runs into keys of the other sign.
    if (from <= to)
        return TextBetween(field, f, t);
    return TextBetween(field, f, sign + QStringLiteral("12.31")) || TextBetween(field, sign + QStringLiteral("01.01"), t);
}

// "MM.DD" of a stored "YYYY.MM.DD" between two days, across the year end
// when the from-day follows the to-day.
Condition monthDayRange(const char *field, const QString &from, const QString &to)
{
    // The position counts from 1: five characters from the sixth of "2024.03.15" are "03.15".
    auto day = [field](CompareOp op, const QString &v) { return Condition::compareSubstr(field, 6, 5, op, cp949::encode(v)); };
    if (from <= to)
        return day(CompareOp::GreaterEqual, from) && day(CompareOp::LessEqual, to);
    // A blank date's blanks sort below every day: they never match.
    return day(CompareOp::GreaterEqual, from)
           || (day(CompareOp::GreaterEqual, QStringLiteral("01.01")) && day(CompareOp::LessEqual, to));
}

// Cuts at fixed places, so the text has to be in the form "YYYY.MM.DD", untrimmed at the front. An
// impossible day such as 2023.02.30 gives an invalid QDate, which buildCondition tests before
// using it.
QDate typedDate(const QString &text)
{
    return QDate(StrToIntSafe(text.mid(0, 4)), StrToIntSafe(text.mid(5, 2)), StrToIntSafe(text.mid(8, 2)));
}

QString lunarDay(const QDate &d)
{
    const CalLunarDate l = SolarToLunar(d.year(), std::int16_t(d.month()), std::int16_t(d.day()));
    // Zero-filled to two places because dayRange compares as text: month 1, day 5 gives "01.05".
    // The year is dropped.
    return QString::asprintf("%.2d.%.2d", int(l.month), int(l.day));
}

} // namespace

TFormGWMainAllScope::TFormGWMainAllScope(QWidget *parent) : TFormGWMainAllScope(false, parent) {}

// The edition settles the object name and the settings file as well, so the remembered ticks and
// values of one edition do not turn up in the other.
TFormGWMainAllScope::TFormGWMainAllScope(bool edition2, QWidget *parent)
    : ScopeDialog(edition2 ? QStringLiteral("FormGWMainAllScope2") : QStringLiteral("FormGWMainAllScope"),
                  QStringLiteral("다중조건 범위"), parent,
                  edition2 ? QStringLiteral("GWTYPE2.INI") : QStringLiteral("GWTYPE.INI")),
      m_edition2(edition2)
{
    auto *group = new QGroupBox(QStringLiteral(" 체크한 모든 항목과 일치하는 자료를 선택합니다 "), this);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    const QString number = QStringLiteral("9,999,999");

    // A condition takes up to five grid columns: tick, from, "~", to, and one for an extra such as
    // the year tick. That is why the second block starts at column 5.
    addRange(grid, 0, 0, "05", QStringLiteral("관리번호"), 10, {}, {});
    addRange(grid, 1, 0, "07", QStringLiteral("구분일자"), 0, QStringLiteral("####.##.##"), QStringLiteral("####.##.##"));
    addRange(grid, 2, 0, "19", QStringLiteral("회원번호"), 20, {}, {});
    addSingle(grid, 3, 0, "04", QStringLiteral("고객분류*"), 10);
    addSingle(grid, 4, 0, "06", QStringLiteral("구분코드"), 2);
    addSingle(grid, 5, 0, "01", QStringLiteral("고객성명"), 10);
    addCheck(grid, 6, 0, "CheckBox03", QStringLiteral("성    별"));
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("ComboBox03"));
    m_sex->addItems({QString(), QStringLiteral("남자"), QStringLiteral("여자")});
    grid->addWidget(m_sex, 6, 1);
    // The phone edit leaves the "to" column to its note.
    addSingle(grid, 7, 0, "65", QStringLiteral("전화번호%"), 30, 2);
    grid->addWidget(new QLabel(QStringLiteral("(휴대폰팩스포함)"), this), 7, 3, 1, 2);
    addSingle(grid, 8, 0, "09", QStringLiteral("직    업*"), 14);
    addSingle(grid, 9, 0, "18", QStringLiteral("E - mail%"), 34);
    addSingle(grid, 10, 0, "10", QStringLiteral("기    타%"), 22);
    // The three anniversaries run in step: i = 0 is field 50 in row 11 with the caption number 1,
    // i = 2 is field 52 in row 13.
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(50 + i);
        addRange(grid, 11 + i, 0, n.constData(), QStringLiteral("기념일-%1").arg(i + 1), 0,
                 QStringLiteral("9999.99.99"), QStringLiteral("9999.99.99"));
        // Bounds of anniversaries: the year may be left out.
        for (const char *side : {"xEditF", "xEditT"})
            findChild<TxEdit *>(QLatin1String(side) + QLatin1String(n))->setAnniversary(true);
        // This tick only changes how its range is compared. buildCondition reads it just when the
        // anniversary itself is ticked.
        QCheckBox *x = addCheck(grid, 11 + i, 4, ("CheckBox" + n + "X").constData(),
                                edition2 ? QStringLiteral("년도무시") : QStringLiteral("년도제외"));
        rememberCheck(x, QStringLiteral("CHECK") + QLatin1String(n) + QLatin1Char('X'));
    }

    addSingle(grid, 0, 5, "24", QStringLiteral("직장상호%"), 30);
    addSingle(grid, 1, 5, "25", QStringLiteral("직장부서%"), 34);
    addSingle(grid, 2, 5, "26", QStringLiteral("직장직책*"), 10);
    addSingle(grid, 3, 5, "22", QStringLiteral("직장주소%"), 34);
    addSingle(grid, 4, 5, "32", QStringLiteral("자택주소%"), 22);
    addSingle(grid, 5, 5, "DM", QStringLiteral("디엠주소%"), 22);
    addSingle(grid, 6, 5, "88", QStringLiteral("참고사항%"), 22);
    addRange(grid, 7, 5, "70", QStringLiteral("최근거래"), 0, QStringLiteral("####.##.##"), QStringLiteral("####.##.##"));
    addRange(grid, 8, 5, "55", QStringLiteral("이용실적"), 0, number, number);
    addRange(grid, 9, 5, "56", QStringLiteral("거래횟수"), 0, number, number);
    addRange(grid, 10, 5, "57", QStringLiteral("누적금액"), 0, number, QStringLiteral("9,999,999,999"));
    // These two ticks are not remembered, unlike the other conditions: firstShow sets both each
    // time.
    addCheck(grid, 11, 5, "CheckBox58", QStringLiteral("미수금액(해당고객)"));
    addCheck(grid, 12, 5, "CheckBoxSMS", QString());
    grid->addWidget(new QLabel(QStringLiteral("핸드폰번호가 유효한 고객만 선택합니다."), this), 12, 6, 1, 4);

    // The combo is not editable, so a remembered text that is not among its items leaves the
    // selection unchanged.
    rememberValue(QStringLiteral("CBBOX03"), QString(), [this] { return m_sex->currentText(); },
                  [this](const QString &v) { m_sex->setCurrentText(v); });
    rememberCheck(check("CheckBox03"), QStringLiteral("CHECK03"));

    // Has to follow the fields above, because it finds their widgets by grid cell.
    if (edition2)
        showEdition2Fields(grid);
    body()->addWidget(group);
    QStringList hints = {
        QStringLiteral("체크항목에 퍼센트(%)표시가 있는 항목은 검색 문자열의 일부분만 입력하여도 검색이 가능합니다."),
        QStringLiteral("별(*)표가 있는 검색항목은 공백상태에서 엔터(Enter)를 치거나, 선택버튼을 클릭하면 테이블이 나타납니다.")};
    if (edition2)
        hints << QStringLiteral("기념일에서 년도를 제외한 날짜(월일)만 적용하려면 {년도무시}를 체크하시면 됩니다.");
    else
        hints << QStringLiteral("디엠주소는 우편물수령지(D.M)가 해당 주소(시/구/동)인 경우에만 선택되도록 합니다.")
              << QStringLiteral("기념일에서 {년도제외}를 체크하시면 양력/음력 날짜(월일)에 해당하는 자료가 선택됩니다.");
    for (const QString &hint : hints)
        body()->addWidget(new QLabel(hint, this));
    RestoreFormPosition(this, objectName(), 150, 0, false);
}

void TFormGWMainAllScope::showEdition2Fields(QGridLayout *grid)
{
    // The conditions this edition does not show stay in the dialog, hidden:
    // their remembered ticks still take part.
    static const char *const hidden[] = {"19", "04", "06", "09", "18", "10", "50",
                                         "52", "24", "25", "26", "DM", "55", "57"};
    // Cells may be empty or belong to a widget spanning several columns. Empty ones are skipped,
    // and hiding the same widget twice does no harm.
    auto hideCells = [grid](int row, int column, int span) {
        for (int c = column; c < column + span; ++c)
            if (QLayoutItem *item = grid->itemAtPosition(row, c); item && item->widget())
                item->widget()->hide();
    };
    // Each number listed must have been added with addRange or addSingle. An unknown one would
    // yield the default cell (0, 0) and hide the customer code range instead.
    for (const char *n : hidden) {
        const QPair<int, int> cell = m_cells.value(QLatin1String(n));
        hideCells(cell.first, cell.second, 5);
    }
    hideCells(6, 0, 2);    // sex
    hideCells(11, 5, 1);   // receivables: this edition keeps none
    // The general note is looked up and hidden before its replacement goes into the same cell;
    // afterwards the cell would hold two labels.
    grid->itemAtPosition(7, 3)->widget()->hide();
    grid->addWidget(new QLabel(QStringLiteral("(휴대폰포함)"), this), 7, 3, 1, 2);
    // Only captions change here. The ticks keep their names and still stand for the fields 51, 22,
    // 32 and 65 in the condition.
    check("CheckBox51")->setText(QStringLiteral("기념일"));
    check("CheckBox22")->setText(QStringLiteral("주소%"));
    check("CheckBox32")->setText(QStringLiteral("동호수%"));
    check("CheckBox65")->setText(QStringLiteral("전화번호%"));
}

QCheckBox *TFormGWMainAllScope::addCheck(QGridLayout *grid, int row, int column, const char *name,
                                         const QString &caption)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    // Without focus the ticks stay out of the keyboard path, and clicking one does not take the
    // focus from the edit being typed in.
    box->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(box, row, column);
    m_checks.insert(QLatin1String(name), box);
    return box;
}

// A maxLength of 0 and an empty format mean that the setting is left alone. The date ranges pass 0
// and let their mask set the length.
TxEdit *TFormGWMainAllScope::addEdit(const char *name, int maxLength, const QString &format)
{
    auto *e = new TxEdit(this);
    e->setObjectName(QLatin1String(name));
    if (!format.isEmpty())
        e->setTextFormat(format);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    m_edits.insert(QLatin1String(name), e);
    return e;
}

// Derives the names from the number: "05" gives CheckBox05, xEditF05, xEditT05 and the settings
// key CHECK05. buildCondition puts the same names together, so a change of the pattern has to be
// made in both.
void TFormGWMainAllScope::addRange(QGridLayout *grid, int row, int column, const char *number,
                                   const QString &caption, int maxLength, const QString &fromFormat,
                                   const QString &toFormat)
{
    const QString n = QLatin1String(number);
    m_cells.insert(n, {row, column});
    QCheckBox *box = addCheck(grid, row, column, ("CheckBox" + QByteArray(number)).constData(), caption);
    TxEdit *from = addEdit(("xEditF" + QByteArray(number)).constData(), maxLength, fromFormat);
    TxEdit *to = addEdit(("xEditT" + QByteArray(number)).constData(), maxLength, toFormat);
    grid->addWidget(from, row, column + 1);
    grid->addWidget(new QLabel(QStringLiteral("~"), this), row, column + 2);
    grid->addWidget(to, row, column + 3);
    rememberCheck(box, QStringLiteral("CHECK") + n);
    // The code bounds compare like stored codes: right-aligned in 10 when
    // the field is left. The anniversary bounds are dates, made whole by
    // their edits as every date is.
    if (n == QLatin1String("05")) {
        from->installEventFilter(this);
        to->installEventFilter(this);
        m_alignedEdits << from << to;
    }
    const bool amount = n == QLatin1String("55") || n == QLatin1String("56") || n == QLatin1String("57");
    const bool code = n == QLatin1String("05");
    // Amounts start out as 1 to 9999999. Field 57 has a wider mask for its upper bound and so a
    // default of ten nines.
    const QString toDefault = n == QLatin1String("57") ? QStringLiteral("9999999999") : QStringLiteral("9999999");
    for (TxEdit *e : {from, to}) {
        const QString def = amount ? (e == from ? QStringLiteral("1") : toDefault) : QString();
        // A code is remembered trimmed and aligned again when loaded: "123" comes back behind
        // seven blanks. An empty one comes back as ten blanks, which is why eventFilter and
        // buildCondition trim before they look at it.
        rememberValue(
            e->objectName(), def, [e, code] { return code ? e->Text().trimmed() : e->Text(); },
            [e, code](const QString &v) { e->SetText(code ? PadLeftWith(v.trimmed(), 10, QLatin1Char(' ')) : v); });
    }
}

void TFormGWMainAllScope::addSingle(QGridLayout *grid, int row, int column, const char *number,
                                    const QString &caption, int maxLength, int span)
{
    m_cells.insert(QLatin1String(number), {row, column});
    QCheckBox *box = addCheck(grid, row, column, ("CheckBox" + QByteArray(number)).constData(), caption);
    TxEdit *e = addEdit(("xEdit" + QByteArray(number)).constData(), maxLength);
    // The star in the caption is not just a hint to the user: it decides whether the field gets a
    // pick button. A starred field also needs its list in pick and its number in previewKeyPress.
    // Captions changed later have no effect on this.
    const bool picker = caption.endsWith(QLatin1Char('*'));
    // With a picker the edit always spans two columns, leaving the fourth for the button, and the
    // span argument is not used.
    grid->addWidget(e, row, column + 1, 1, picker ? 2 : span);
    if (picker) {
        auto *b = new QPushButton(QStringLiteral("선택"), this);
        b->setObjectName(QStringLiteral("Button") + QLatin1String(number));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // The click comes long after this call, so the lambda holds its own copy of the number.
        const QByteArray n(number);
        connect(b, &QPushButton::clicked, this, [this, n] { RunAction([this, n] { pick(n.constData()); }); });
        grid->addWidget(b, row, column + 3);
    }
    rememberCheck(box, QStringLiteral("CHECK") + QLatin1String(number));
    rememberValue(e->objectName(), QString(), [e] { return e->Text(); }, [e](const QString &v) { e->SetText(v); });
}

void TFormGWMainAllScope::firstShow()
{
    // The base runs first, so the captions and the two ticks set below have the last word.
    ScopeDialog::firstShow();
    const Session &s = session();
    auto relabel = [&](const char *box, const char *number, const QString &mark) {
        // The session's caption replaces the whole text, so the mark for partial search or pick
        // list has to be put on again.
        check(box)->setText(s.customerFieldCaption(QLatin1String(number)) + mark);
    };
    relabel("CheckBox24", "24", QStringLiteral("%"));
    relabel("CheckBox70", "70", {});
    relabel("CheckBox55", "55", {});
    relabel("CheckBox56", "56", {});
    relabel("CheckBox57", "57", {});
    relabel("CheckBox07", "07", {});
    relabel("CheckBox19", "19", {});
    relabel("CheckBox04", "04", QStringLiteral("*"));
    relabel("CheckBox06", "06", {});
    // The mobile tick follows MobileOnly, which the opener can set, and the receivables tick
    // starts off, whatever was chosen the last time.
    check("CheckBoxSMS")->setChecked(MobileOnly);
    check("CheckBox58")->setChecked(false);
    edit("xEditF05")->setFocus();
}

bool TFormGWMainAllScope::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Aligns a code bound when the focus leaves it, as stored codes are right-aligned: "123"
        // becomes seven blanks and "123". Other watched objects match none of the edits and pass
        // through.
        for (TxEdit *e : std::as_const(m_alignedEdits)) {
            if (e != watched)
                continue;
            // A bound left blank stays so.
            if (QString(e->Text()).remove(QLatin1Char('.')).trimmed().isEmpty())
                continue;
            const QString aligned = PadLeftWith(e->Text().trimmed(), 10, QLatin1Char(' '));
            // The text is set only when it differs, so leaving an already aligned field changes
            // nothing.
            if (aligned != e->Text())
                e->SetText(aligned);
        }
    }
    // The event is passed on even after the alignment, so the edit still gets its own handling of
    // the lost focus.
    return ScopeDialog::eventFilter(watched, event);
}

QString TFormGWMainAllScope::text(const char *name) const
{
    // Returned untrimmed on purpose: the date masks rely on fixed positions. Callers that want it
    // trimmed use x in buildCondition.
    return edit(name)->Text();
}

void TFormGWMainAllScope::pick(const char *number)
{
    // Field number to the key of its code list. These are the starred fields; when PickCode
    // returns false, the edit keeps its text.
    static const QHash<QString, QString> keys = {{QStringLiteral("04"), QStringLiteral("QNM04")},
                                                 {QStringLiteral("09"), QStringLiteral("QNM09")},
                                                 {QStringLiteral("26"), QStringLiteral("QNM26")}};
    QString picked;
    if (PickCode(keys.value(QLatin1String(number)), picked))
        edit((QByteArray("xEdit") + number).constData())->SetText(picked);
}

// Enter in an empty field that has a pick list opens the list.
bool TFormGWMainAllScope::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (const char *n : {"04", "09", "26"}) {
        TxEdit *e = edit((QByteArray("xEdit") + n).constData());
        // The key counts only when it is meant for this edit and the edit is empty. Returning true
        // uses it up; in a filled field Enter goes on to its normal handling.
        if (keyTarget() == e && e->Text().trimmed().isEmpty()) {
            RunAction([this, n] { pick(n); });
            return true;
        }
    }
    return false;
}

// Joins the ticked conditions so that a record must meet each of them. any reports whether
// something was ticked. Besides the result it sets ReceivablesOnly, and it throws a UserError when
// an anniversary range without the year has an invalid date.
gwdb::Condition TFormGWMainAllScope::buildCondition(bool &any)
{
    Condition c;
    any = false;
    // Reading a tick through this also counts it in any. Ticks that are no condition by
    // themselves, the year ticks and the mobile tick, are read with check() instead.
    auto ticked = [&](const QByteArray &box) {
        const bool on = check(box.constData())->isChecked();
        any = any || on;
        return on;
    };
    auto x = [&](const char *name) { return text(name).trimmed(); };

    // Padding makes text order agree with number order: unpadded, "9" would sort behind "10",
    // while right-aligned in 10 it comes before it.
    if (ticked("CheckBox05"))
        c &= TextBetween("GWM05", PadLeftWith(x("xEditF05"), 10, QLatin1Char(' ')),
                     PadLeftWith(x("xEditT05"), 10, QLatin1Char(' ')));
    // Dates are taken untrimmed, so that they keep the layout of their mask.
    if (ticked("CheckBox07"))
        c &= TextBetween("GWM07", text("xEditF07"), text("xEditT07"));
    if (ticked("CheckBox19"))
        c &= TextBetween("GWM19", x("xEditF19"), x("xEditT19"));
    if (ticked("CheckBox04"))
        c &= TextEquals("GWM04", x("xEdit04"));
    if (ticked("CheckBox06"))
        c &= TextEquals("GWM06", x("xEdit06").toUpper());   // the field takes upper case
    if (ticked("CheckBox01"))
        c &= TextEquals("GWM01", x("xEdit01"));
    if (ticked("CheckBox03"))
        c &= TextEquals("GWM03", m_sex->currentText().trimmed());
    // GWM65 is the search text that the customer form builds from several phones with
    // PhoneSearchText, so one typed piece can find a mobile, office or home number.
    if (ticked("CheckBox65"))
        c &= TextEquals("GWM65", x("xEdit65")) || TextContainedIn(x("xEdit65"), "GWM65");
    if (ticked("CheckBox09"))
        c &= TextEquals("GWM09", x("xEdit09"));
    if (ticked("CheckBox18"))
        c &= TextContainedIn(x("xEdit18").toLower(), "GWM18");   // addresses in lower case
    if (ticked("CheckBox10")) {
        // One tick searches four memo fields, and a hit in one of them is enough.
        const QString v = x("xEdit10");
        c &= TextContainedIn(v, "GWM10") || TextContainedIn(v, "GWM15") || TextContainedIn(v, "GWM41") || TextContainedIn(v, "GWM43");
    }
    for (const char *n : {"50", "51", "52"}) {
        const QByteArray num(n);
        if (!ticked(("CheckBox" + num).constData()))
            continue;
        const QString from = text(("xEditF" + num).constData());
        const QString to = text(("xEditT" + num).constData());
        // With the year counted, the typed dates are compared with the stored date directly, and
        // the two ways below are not needed.
        if (!check(("CheckBox" + num + "X").constData())->isChecked()) {
            c &= TextBetween(("GWM" + num).constData(), from, to);
            continue;
        }
        if (m_edition2) {
            // This edition compares month and day of the stored date itself: "2024.03.15"
            // contributes "03.15". No lunar day is looked at, so the typed dates need not be
            // valid.
            c &= monthDayRange(("GWM" + num).constData(), from.mid(5, 5), to.mid(5, 5));
            continue;
        }
        const QDate f = typedDate(from);
        const QDate t = typedDate(to);
        // The lunar conversion below needs real dates with a year. The number in the message is
        // the field number less 49, so field 50 is reported as anniversary 1.
        if (!f.isValid() || !t.isValid())
            throw UserError(QStringLiteral("기념일-%1의 날짜가 올바르지 않습니다. 확인 요망").arg(num.toInt() - 49));
        const QByteArray key = "GWM" + num + "LUN";
        // The key field holds "+MM.DD" or "-MM.DD". The typed days are matched against '+' keys
        // and their lunar counterparts against '-' keys. From 2024.01.20 to 2024.02.20 the lunar
        // days are 12.10 and 01.11, so the second range crosses the year end although the first
        // does not.
        c &= dayRange(key.constData(), QLatin1Char('+'), from.mid(5, 5), to.mid(5, 5))
             || dayRange(key.constData(), QLatin1Char('-'), lunarDay(f), lunarDay(t));
    }
    if (ticked("CheckBox24"))
        c &= TextEquals("GWM24", x("xEdit24")) || TextContainedIn(x("xEdit24"), "GWM24");
    if (ticked("CheckBox25"))
        c &= TextEquals("GWM25", x("xEdit25")) || TextContainedIn(x("xEdit25"), "GWM25");
    // The address ticks are read through ticked as well, so that they count in any like the rest.
    c &= PersonAddressConditions([&](const char *item) { return ticked(QByteArray("CheckBox").append(item)); }, x);
    if (ticked("CheckBox70"))
        c &= TextBetween("GWM70", text("xEditF70"), text("xEditT70"));
    for (const char *n : {"55", "56", "57"}) {
        const QByteArray num(n);
        // The bounds go in with their grouping commas, which numberRange removes; a bound left
        // empty is open.
        if (ticked(("CheckBox" + num).constData()))
            c &= numberRange(("GWM" + num).constData(), text(("xEditF" + num).constData()),
                             text(("xEditT" + num).constData()));
    }
    // Cleared first, so a tick from an earlier accept does not linger.
    ReceivablesOnly = false;
    if (ticked("CheckBox58")) {
        // Tests for unequal to zero, so a negative balance is selected too.
        c &= Condition::compare("GWM58", CompareOp::NotEqual, qint64(0));
        ReceivablesOnly = true;
    }
    return c;
}

// Builds the whole condition before touching the table, so an error raised for a bad date leaves
// the marks as they were.
bool TFormGWMainAllScope::accepted()
{
    bool any = false;
    Condition c = buildCondition(any);
    // Answering no returns before the stamping, so no record is marked.
    if (!any && !AskYesNo(QStringLiteral("체크된 조건이 없습니다.\r\r전체 고객을 선택하시겠습니까?")))
        return true;
    // Added after the question and not counted in any: with just this box ticked, the user is
    // still asked whether to take all customers.
    if (check("CheckBoxSMS")->isChecked())
        c &= Condition::compare("CID12", CompareOp::Equal, QByteArray("01"))
             && Condition::compare("GWM80", CompareOp::Equal, false);
    // Without a target table nothing is stamped, and the condition built here is dropped.
    // Otherwise the matches are marked in GWM99 with SelectionKey.
    if (TargetTable)
        stampMatches(*TargetTable, c, "GWM99", SelectionKey);
    return true;
}

} // namespace gw
