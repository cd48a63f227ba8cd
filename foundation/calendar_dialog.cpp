/*
 * Shows a month grid with details of the selected day and lets the user move that day by spinner,
 * mouse or arrow key. The shared state is m_selected: each of these inputs computes a new value
 * for it, then calls resetCells and showMonth, which redraws spinners, cells, date line and memo
 * from it. Accepting or rejecting the dialog ends the choice.
 */
#include "foundation/calendar_dialog.h"

#include "core/calendar_unit.h"
#include "core/clock.h"
#include "core/date_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

using namespace datetext;

namespace {

// A day cell: a sunken label that reports a left click while enabled.
class DayCell : public QLabel {
public:
    // The index counts from 1, as in cellClicked and showMonth; only the m_cells array counts from
    // 0.
    DayCell(int index, std::function<void(int)> onClick, QWidget *parent)
        : QLabel(parent), m_index(index), m_onClick(std::move(onClick))
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setCursor(Qt::PointingHandCursor);
        setAutoFillBackground(true);
        setMinimumSize(34, 22);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QLabel::mouseReleaseEvent(e);
        // Releasing the button outside the cell cancels the click, as with an ordinary push
        // button.
        if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
            m_onClick(m_index);
    }

private:
    int m_index;
    std::function<void(int)> m_onClick;
};

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// Sunday red, Saturday blue, other days black.
QString columnColour(int column)
{
    return column == 0 ? QStringLiteral("red") : column == 6 ? QStringLiteral("blue") : QStringLiteral("black");
}

// Numbers are not padded: seven minutes past four reads 4시 7분.
QString momentText(const CalMoment &m)
{
    return QStringLiteral("%1년 %2월 %3일 %4시 %5분").arg(m.year).arg(m.month).arg(m.day).arg(m.hour).arg(m.minute);
}

} // namespace

TCalendar::TCalendar(QWidget *parent)
    : gw::Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(QStringLiteral("만세력"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    auto *top = new QHBoxLayout;
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("SpinEditYYYY"));
    m_year->setRange(1900, 2999);
    m_month = new QSpinBox(this);
    m_month->setObjectName(QStringLiteral("SpinEditMM"));
    m_month->setRange(1, 12);
    for (QSpinBox *spin : {m_year, m_month}) {
        // the number changes only through the arrows, never by typing
        if (auto *line = spin->findChild<QLineEdit *>())
            line->setReadOnly(true);
    }
    top->addWidget(m_year);
    top->addWidget(new QLabel(QStringLiteral("年"), this));
    top->addWidget(m_month);
    top->addWidget(new QLabel(QStringLiteral("月"), this));
    top->addStretch();

    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    const QString weekdays = QStringLiteral("日月火水木金土");
    for (int c = 0; c < 7; ++c) {
        auto *head = new QLabel(weekdays.mid(c, 1), this);
        head->setObjectName(QStringLiteral("LabelWeekday%1").arg(c + 1));
        head->setAlignment(Qt::AlignCenter);
        head->setStyleSheet(QStringLiteral("color: %1;").arg(columnColour(c)));
        grid->addWidget(head, 0, c);
    }
    // Six weeks of seven cells below the heading row. For i = 9 the cell gets index 10 and stands
    // in grid row 2, column 2, which is the Tuesday of the second week.
    for (int i = 0; i < 42; ++i) {
        auto *cell = new DayCell(i + 1, [this](int index) { cellClicked(index); }, this);
        cell->setObjectName(QStringLiteral("StaticText%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        grid->addWidget(cell, 1 + i / 7, i % 7);
        m_cells[size_t(i)] = cell;
    }

    m_dateEdit = new QLineEdit(this);
    m_dateEdit->setObjectName(QStringLiteral("EditYYYYMMDD"));
    m_dateEdit->setReadOnly(true);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoDisp"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setMinimumHeight(150);

    m_ok = new QPushButton(QStringLiteral("확인"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setDefault(true);
    m_close = new QPushButton(QStringLiteral("닫기"), this);
    m_close->setObjectName(QStringLiteral("BitBtnClose"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(m_dateEdit);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Opens on today.
    const QDateTime now = gw::currentDateTime();
    // Kept at midnight because showMonth compares it, time included, with midnight of each cell's
    // date; any other time would leave no cell marked as selected.
    m_selected = QDateTime(now.date(), QTime(0, 0));
    setSpinners(now.date().year(), now.date().month());
    // Connected after the first setSpinners, when m_selected already holds a day for the handlers
    // to work from.
    connect(m_year, &QSpinBox::valueChanged, this, [this] { yearChanged(); });
    connect(m_month, &QSpinBox::valueChanged, this, [this] { monthChanged(); });
    resetCells();
    showMonth();
    m_ok->setFocus();
}

void TCalendar::setSpinners(int year, int month)
{
    // Without the blockers, setValue would run yearChanged or monthChanged, which beep and call
    // showMonth, which comes back here. The first handler would also run while the other spinner
    // still held its old value.
    const QSignalBlocker blockYear(m_year);
    const QSignalBlocker blockMonth(m_month);
    m_year->setValue(year);
    m_month->setValue(month);
}

void TCalendar::firstShow()
{
    // Uses the area left free by task bars and docks; half the dialog's size is taken off because
    // move places the top left corner.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TCalendar::yearChanged()
{
    // Only the year comes from the spinner; month and day are carried over from the selected day.
    m_selected = ParseDateText(m_year->text() + QLatin1Char('.') + m_selected.toString(QStringLiteral("MM.dd")));
    m_selected.setTime(QTime(0, 0));
    QApplication::beep();
    resetCells();
    showMonth();
}

void TCalendar::monthChanged()
{
    // Built as yyyy.MM.dd, with year and day from the old selection. The fixed positions matter
    // below: the first 7 characters are year and month, the first 8 include the second dot.
    QString text = m_selected.toString(QStringLiteral("yyyy."))
                   + PadDatePart(m_month->text().trimmed(), 2, QLatin1Char('0'))
                   + m_selected.toString(QStringLiteral(".dd"));
    const QString oldDay = m_selected.toString(QStringLiteral("dd"));
    const QString lastDay = GetMonthEndDay(text.left(7));
    // Shortens the day when the new month lacks it: going from 2023.01.31 to February gives
    // 2023.02.31, the last day is 28, and the text becomes 2023.02.28. This compares strings,
    // which orders days correctly only while both have two digits.
    if (oldDay > lastDay)
        text = text.left(8) + lastDay;
    m_selected = DateTextToDate(text);
    m_selected.setTime(QTime(0, 0));
    QApplication::beep();
    resetCells();
    showMonth();
}

void TCalendar::cellClicked(int index)
{
    const QLabel *cell = m_cells[size_t(index - 1)];
    // The cell supplies just the day number. Year and month come from the spinners, which
    // showMonth has set to the month on display.
    const QString text = PadDatePartInt(m_year->value(), 4, QLatin1Char('0')) + QLatin1Char('.')
                         + PadDatePartInt(m_month->value(), 2, QLatin1Char('0')) + QLatin1Char('.')
                         + PadDatePart(cell->text(), 2, QLatin1Char('0'));
    if (QDate(m_year->value(), m_month->value(), cell->text().toInt()).isValid()) {
        m_selected = ParseDateText(text);
    } else { // not a day of the shown month: back to today
        m_selected = QDateTime(gw::currentDateTime().date(), QTime(0, 0));
        QApplication::beep();
    }
    resetCells();
    showMonth();
}

// Has to run before showMonth; run after it, this would wipe out the weekday colours and the mark
// of the selected day.
void TCalendar::resetCells()
{
    for (QLabel *cell : m_cells)
        cell->setStyleSheet(QStringLiteral("background: white;"));
}

void TCalendar::showMonth()
{
    // The spinners follow the selected day (after a jump to today as well),
    // so the shown month's days are always the enabled ones.
    setSpinners(m_selected.date().year(), m_selected.date().month());

    m_monthStart = ParseDateText(m_selected.toString(QStringLiteral("yyyy.MM")) + QStringLiteral(".01")).date();
    // Qt counts Monday as 1 and Sunday as 7, so the remainder turns Sunday into 0 and the result
    // runs from 1 for Sunday to 7 for Saturday.
    m_monthStartWeekday = m_monthStart.dayOfWeek() % 7 + 1; // 1 = Sunday
    // The index of the cell that holds the 1st. A month that starts on Sunday begins in the second
    // row, so at least one day of the previous month is shown in every case. Even then a month of
    // 31 days ends in cell 38, within the 42.
    m_gridLead = m_monthStartWeekday == 1 ? 8 : m_monthStartWeekday;
    m_dateEdit->setText(DateToText(m_selected.date()));
    // DayInformation separates its lines with carriage returns; the memo gets line feeds instead.
    m_memo->setPlainText(DayInformation(ParseDateText(m_dateEdit->text()).date()).replace(QLatin1Char('\r'), QLatin1Char('\n')));

    const int shownMonth = m_month->value();
    for (int i = 1; i <= 42; ++i) {
        QLabel *cell = m_cells[size_t(i - 1)];
        // For a month starting on Wednesday the lead is 4: cell 4 shows the 1st and cell 1 the day
        // three days earlier.
        const QDate date = m_monthStart.addDays(i - m_gridLead);
        cell->setText(QString::number(date.day()));
        const bool selected = QDateTime(date, QTime(0, 0)) == m_selected;
        const QString colour = columnColour((i - 1) % 7);
        cell->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; } QLabel:disabled { color: gray; }")
                                .arg(selected ? QStringLiteral("yellow") : QStringLiteral("white"), colour));
        // Disabling a cell both greys it through the style above and stops its clicks. Comparing
        // the month alone is enough, since 42 days never reach the same month of another year.
        cell->setEnabled(date.month() == shownMonth);
    }
}

// Returns true only for the four arrow keys, after the selection has moved; other keys change
// nothing.
bool TCalendar::handleKeyPress(int key)
{
    int delta = 0;
    switch (key) {
    case Qt::Key_Left:
        delta = -1;
        break;
    case Qt::Key_Right:
        delta = 1;
        break;
    case Qt::Key_Up:
        delta = -7;
        break;
    case Qt::Key_Down:
        delta = 7;
        break;
    default:
        return false;
    }
    const QString yearMonth = PadDatePartInt(m_year->value(), 4, QLatin1Char('0')) + QLatin1Char('.')
                              + PadDatePartInt(m_month->value(), 2, QLatin1Char('0'));
    const int last = GetMonthEndDay(yearMonth).toInt();
    int day = m_selected.date().day() + delta;
    // The day wraps within the shown month and does not keep its weekday: Up from the 3rd gives -4
    // and lands on the last day, Down from the 30th gives 37 and lands on the 1st.
    if (day <= 0)
        day = last;
    else if (day > last)
        day = 1;
    m_selected = ParseDateText(yearMonth + QLatin1Char('.') + PadDatePartInt(day, 2, QLatin1Char('0')));
    m_selected.setTime(QTime(0, 0));
    QApplication::beep();
    resetCells();
    showMonth();
    return true;
}

bool TCalendar::handleKeyRelease(int key)
{
    if (key != Qt::Key_F12)
        return false;
    // Goes through the button, so F12 takes the same path to accept as a mouse click.
    m_ok->click();
    return true;
}

// The arrows move the day; they are not passed on, so the spinners do not
// change the year or month as well.
bool TCalendar::previewKeyPress(QKeyEvent *event)
{
    return handleKeyPress(event->key());
}

bool TCalendar::previewKeyRelease(QKeyEvent *event)
{
    return handleKeyRelease(event->key());
}

// Builds nine lines: solar date, lunar date, pillars, three solar terms and three moon times. They
// are joined with carriage returns, which a caller has to convert for display.
QString TCalendar::DayInformation(const QDate &date)
{
    const int y = date.year();
    const auto m = std::int16_t(date.month());
    const auto d = std::int16_t(date.day());
    // The pillars and solar terms are asked for this one fixed moment of the day; weekday,
    // mansion, lunar date and moons depend on the date alone.
    const CalMoment evening{y, m, d, 23, 25};
    QStringList lines;
    lines << QStringLiteral("양력 %1년 %2월 %3일 %4 %5")
                 .arg(y)
                 .arg(m)
                 .arg(d)
                 .arg(u(WeekdayNames[GetWeekdayIndex(y, m, d)]), u(MansionNames[GetMansionIndex(y, m, d)]));

    const CalLunarDate lunar = SolarToLunar(y, m, d);
    // Two marks follow the lunar date: long or short month, then leap or ordinary month.
    lines << QStringLiteral("음력 %1년 %2월 %3일").arg(lunar.year).arg(lunar.month).arg(lunar.day)
                 + (lunar.large ? QStringLiteral(" 대월") : QStringLiteral(" 소월"))
                 + (lunar.leap ? QStringLiteral(" 윤달") : QStringLiteral(" 평달"));

    const CalPillars pillars = GetGanzhi(evening);
    lines << u(GanzhiNames[pillars.year]) + QStringLiteral("년 ") + u(GanzhiNames[pillars.month])
                 + QStringLiteral("월 ") + u(GanzhiNames[pillars.day]) + QStringLiteral("일");

    const CalSolarTerms terms = GetSolarTerms(evening);
    // Each term carries an index into the name table and its own moment, so one formatter serves
    // all three lines.
    const auto termLine = [](const char *label, const CalTerm &term) {
        return u(label) + u(SolarTermNames[term.index]) + QStringLiteral(" 양력") + momentText(term.moment);
    };
    lines << termLine("이번달 절입: ", terms.opening) << termLine("이번달 중기: ", terms.middle)
          << termLine("다음달 절입: ", terms.next);

    const CalMoons moons = FindLunarMonthMoons(y, m, d);
    lines << QStringLiteral("이번달 합삭일시: 양력 ") + momentText(moons.newMoon) + QLatin1Char(' ')
          << QStringLiteral("이번달   망일시: 양력 ") + momentText(moons.fullMoon) + QLatin1Char(' ')
          << QStringLiteral("다음달 합삭일시: 양력 ") + momentText(moons.nextNewMoon) + QLatin1Char(' ');
    return lines.join(QLatin1Char('\r'));
}
