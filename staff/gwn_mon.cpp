/*
 * Shows one month's attendance table as a grid, one row per staff member, with two panels for the
 * selected day's start and end times. Opening a month fills an empty table from the staff table,
 * then loads the grid; each row keeps its record number and a copy of the record as read. Cell and
 * panel edits meet in writeField, which compares that copy with the stored field under the row's
 * lock before writing. Typed codes are stored as they are and turned into marks and counts later
 * by convertAndCount. The m_filling flag keeps the program's own cell changes from being taken for
 * user edits.
 */
#include "staff/gwn_mon.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "data/attendance_tables.h"
#include "data/guarded_edit.h"
#include "data/guarded_edit_texts.h"
#include "data/tables_customer.h"
#include "foundation/record_form.h"
#include "foundation/txcalendar.h"
#include "staff/gwn_prt3.h"
#include "staff/gwn_stat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace gw {

namespace {

// Column 0 holds the name and columns 1 to 31 the days, so a day's column index equals its day
// number; the two counts follow.
constexpr int kLateColumn = 32;
constexpr int kAbsentColumn = 33;
// The row's record as this screen last read it (on the name's cell): what
// a cell's write must still find stored for that cell.
constexpr int kShownRole = Qt::UserRole + 1;

// Runs change on record recno under its lock; false (nothing written) when
// another workstation deleted the row meanwhile.
bool editLive(gwdb::Table &t, quint32 recno, const std::function<void()> &change)
{
    bool live = false;
    // The deleted test runs inside the edit, with the row locked, so no other workstation can
    // delete the row between the test and the change.
    t.editRecord(recno, [&] {
        if (t.isDeleted())
            return;
        live = true;
        change();
    });
    return live;
}

// Writes value into field f of the row under its lock when the stored
// field is still what the screen showed (shown: the row's record as read
// then). Another day's change elsewhere is kept. Gone: the row deleted;
// Refused: the same value changed elsewhere; either way nothing written.
GuardResult writeShownValue(gwdb::Table &t, quint32 recno, const QByteArray &shown, int f, const QString &value)
{
    GuardedEdit note;
    // Field f alone is listed for comparison, so a copy that has gone stale in other fields does
    // not block the write.
    note.begin(t, recno, shown, -1, {GuardedValue({f})});
    if (!note.isSet()) {
        GuardResult gone;
        gone.kind = GuardKind::Gone;
        return gone;
    }
    GuardedEdit::Options options;
    options.policy = GuardPolicy::Refuse;
    return note.write(t, [&] { t.setText(f, cp949::encode(value)); }, options);
}

QByteArray dayField(int day)
{
    // Builds the table's field name for a day: 5 gives "D05". The panels append their suffix to
    // it, so that day's start time is in "D05S" and its end time in "D05E".
    return QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0')).toLatin1();
}

QString weekdayLetter(const QDate &d)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, the first letter
    // here. Wednesday is 3 and picks "수".
    return QStringLiteral("일월화수목금토").mid(d.dayOfWeek() % 7, 1);
}

QString shownPart(const QString &part)
{
    // "99" marks an hour or minute that is not set. It is drawn as two blanks so that the label
    // keeps its width and shows just the colon.
    return part == QLatin1String("99") ? QStringLiteral("  ") : part;
}

} // namespace

// Builds the widgets and connects them but opens no table; that waits for showEvent. The panels'
// suffixes are set here and are needed before any time field can be named.
TFormGWNMon::TFormGWNMon(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGWNMon"));
    setWindowTitle(QStringLiteral("직원 근태관리"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("근태 처리 년월"), this));
    m_monthLabel = new QLabel(this);
    m_monthLabel->setObjectName(QStringLiteral("LabelYearMonth"));
    head->addWidget(m_monthLabel);
    head->addSpacing(12);
    head->addWidget(new QLabel(QStringLiteral("현재 일자/시간"), this));
    m_todayLabel = new QLabel(this);
    m_todayLabel->setObjectName(QStringLiteral("LabelToday"));
    head->addWidget(m_todayLabel);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("LabelClock"));
    head->addWidget(m_clock);
    head->addStretch();
    // The buttons take no focus, so a click leaves the keyboard in the grid. Auto-default is off
    // because a dialog would otherwise let Enter press one of them.
    auto button = [this](const char *name, const QString &caption, std::function<void()> f) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, guarded(std::move(f)));
        return b;
    };
    head->addWidget(button("SpeedButtonCalendar", QStringLiteral("달력보기"), [] {
        TxCalendar calendar;
        calendar.Execute();
    }));
    head->addWidget(button("SpeedButtonPrior", QStringLiteral("이전달"), [this] { moveMonth(-1); }));
    head->addWidget(button("SpeedButtonNext", QStringLiteral("다음달"), [this] { moveMonth(1); }));
    head->addWidget(button("SpeedButtonToday", QStringLiteral("금월"), [this] { moveMonth(0); }));
    main->addLayout(head);
    auto *note = new QLabel(QStringLiteral("지각과 결근처리시 '지','결'로 입력하시거나 지각은 '1'로 결근은 '2'로 입력하셔도 됩니다.  "
                                           "정상근무는 '0'로 입력하시면 됩니다."),
                            this);
    note->setWordWrap(true);
    main->addWidget(note);

    m_grid = new AttendanceGrid(0, 34, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titles{QStringLiteral("성명")};
    for (int d = 1; d <= 31; ++d)
        titles << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    titles << QStringLiteral("지각") << QStringLiteral("결근");
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setMinimumSectionSize(20);
    for (int c = 1; c <= 31; ++c)
        m_grid->setColumnWidth(c, 24);
    m_grid->setColumnWidth(0, 70);
    m_grid->setColumnWidth(kLateColumn, 36);
    m_grid->setColumnWidth(kAbsentColumn, 36);
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    // Lets Korean text be composed straight into the grid, so that "지" or "결" can start an edit
    // without opening the cell first.
    m_grid->setAttribute(Qt::WA_InputMethodEnabled, true);
    // A refused write asks for this reload through requestReload instead of rebuilding the rows
    // itself, because it may be running while a cell editor is still open.
    m_grid->setReload([this] { RunAction([this] { reloadGrid(); }); });
    // cellChanged also fires when the program sets a cell's text, which is why cellEdited has to
    // test m_filling first.
    connect(m_grid, &QTableWidget::cellChanged, this,
            [this](int row, int column) { RunAction([=, this] { cellEdited(row, column); }); });
    // Keeps SelectedField in step with the current column, and the panels with both. Clearing the
    // grid reports column -1, which falls to the last branch and so counts as no day selected.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        SelectedField = column >= 1 && column <= 31 ? QString::fromLatin1(dayField(column))
                        : column == 0             ? QStringLiteral("GWMON02")
                        : column == kLateColumn   ? QStringLiteral("GWMON03")
                                                  : QStringLiteral("GWMON04");
        RunAction([this] { refreshPanel(); });
    });
    main->addWidget(m_grid, 1);

    auto *panels = new QHBoxLayout;
    // The suffix completes the field name in refreshPanel and writeTime, and also decides the
    // wording of the refusal message.
    m_start.suffix = QStringLiteral("S");
    m_end.suffix = QStringLiteral("E");
    panels->addWidget(buildPanel(m_start, QStringLiteral("출근시간"), "Start"));
    panels->addWidget(buildPanel(m_end, QStringLiteral("퇴근시간"), "End"));
    main->addLayout(panels);
    auto *timeNote = new QLabel(QStringLiteral("출근/퇴근 시간은 드라이버의 [해당일자]를 선택한후 아래 [현재시간저장] 버튼을 클릭하거나, "
                                               "시간을 선택한 경우 [설정시간저장]을 클릭한다. "),
                                this);
    timeNote->setWordWrap(true);
    main->addWidget(timeNote);

    auto *commands = new QHBoxLayout;
    commands->addWidget(button("SpeedButtonAdd", QStringLiteral("직원추가[F2]"), [this] { addStaffCommand(); }));
    commands->addWidget(button("SpeedButtonDel", QStringLiteral("삭제[F4]"), [this] { deleteRowCommand(); }));
    commands->addWidget(button("SpeedButtonPrt", QStringLiteral("인쇄[F8]"), [this] { printCommand(); }));
    m_enterMode = new QComboBox(this);
    m_enterMode->setObjectName(QStringLiteral("ComboBoxEnter"));
    m_enterMode->setFocusPolicy(Qt::NoFocus);
    m_enterMode->addItems({QStringLiteral("Enter:아래이동"), QStringLiteral("Enter:우측이동")});
    commands->addWidget(m_enterMode);
    commands->addStretch();
    commands->addWidget(button("BitBtnExit", QStringLiteral("닫기[Esc]"), [this] { reject(); }));
    main->addLayout(commands);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { RunAction([this] { tick(); }); });
    enableKeyPreview(this);
    RestoreFormPosition(this, objectName(), 150, 0, false);
}

// Covers a form destroyed without passing through done, which closes the same two tables.
TFormGWNMon::~TFormGWNMon()
{
    m_month.close();
    m_gwn.close();
}

// Creates one time panel and stores its widgets in p. The click handlers keep a reference to p, so
// it must live as long as the form; m_start and m_end do, being members.
QWidget *TFormGWNMon::buildPanel(Panel &p, const QString &caption, const char *prefix)
{
    auto *box = new QGroupBox(caption, this);
    auto *grid = new QGridLayout(box);
    grid->setSpacing(1);
    grid->setContentsMargins(2, 2, 2, 2);
    const QString name = QLatin1String(prefix);
    p.label = new QLabel(QStringLiteral("  :  "), box);
    p.label->setObjectName(QStringLiteral("LabelTime") + name);
    grid->addWidget(p.label, 0, 0, 1, 3);
    auto small = [box](const QString &objectName, const QString &text) {
        auto *b = new QPushButton(text, box);
        b->setObjectName(objectName);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedSize(22, 18);
        b->setStyleSheet(QStringLiteral("padding: 0px; font-size: 9px"));
        return b;
    };
    p.hours = new QButtonGroup(box);
    // Two rows of twelve buttons: hour 13 lands in grid row 2, column 1. The two-digit text
    // matters, since redrawPanel finds the chosen button by comparing it.
    for (int h = 0; h < 24; ++h) {
        const QString t = QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
        QPushButton *b = small(name + QStringLiteral("Hour") + t, t);
        p.hours->addButton(b, h);
        grid->addWidget(b, 1 + h / 12, h % 12);
        connect(b, &QPushButton::clicked, this, [this, &p, t] { RunAction([&, t] { hourClicked(p, t); }); });
    }
    grid->addWidget(new QLabel(QStringLiteral("(시)"), box), 1, 12);
    p.minutes = new QButtonGroup(box);
    // Thirty buttons cover the even minutes in two rows of fifteen. For m = 17 the text is "34"
    // and the place is row 4, column 2; the id in the group is m, not the minute.
    for (int m = 0; m < 30; ++m) {
        const QString t = QStringLiteral("%1").arg(m * 2, 2, 10, QLatin1Char('0'));
        QPushButton *b = small(name + QStringLiteral("Minute") + t, t);
        p.minutes->addButton(b, m);
        grid->addWidget(b, 3 + m / 15, m % 15);
        connect(b, &QPushButton::clicked, this, [this, &p, t] { RunAction([&, t] { minuteClicked(p, t); }); });
    }
    grid->addWidget(new QLabel(QStringLiteral("(분)"), box), 3, 15);
    auto command = [&](const char *suffix, const QString &text) {
        auto *b = new QPushButton(text, box);
        b->setObjectName(QStringLiteral("SpeedButton") + name + QLatin1String(suffix));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    p.set = command("Set", QStringLiteral("설정시간저장"));
    p.now = command("Now", QStringLiteral("현재시간저장"));
    QPushButton *clear = command("Clear", QStringLiteral("지우기"));
    connect(p.set, &QPushButton::clicked, this, [this, &p] { RunAction([&] { setTimeClicked(p); }); });
    connect(p.now, &QPushButton::clicked, this, [this, &p] { RunAction([&] { nowClicked(p); }); });
    connect(clear, &QPushButton::clicked, this, [this, &p] { RunAction([&] { clearClicked(p); }); });
    grid->addWidget(p.set, 0, 3, 1, 4);
    grid->addWidget(p.now, 0, 7, 1, 4);
    grid->addWidget(clear, 0, 11, 1, 3);
    return box;
}

void TFormGWNMon::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RunAction([this] {
        // A dialog can get more than one show event while it is open, and an open staff table
        // means the setup is done. Since done closes that table, showing the form again starts
        // afresh at the current month.
        if (m_gwn.isOpen())
            return;
        const QDate today = currentDateTime().date();
        ShownYear = today.year();
        ShownMonth = today.month();
        // The staff table has to be open before OpenMonth, which walks through it when the month's
        // table is empty.
        OpenStaffTable(m_gwn);
        m_gwn.cursor().setOrder(QByteArray("GWM01"));
        OpenMonth();
        tick();
        m_timer->start();
    });
}

// Closing the form, by its button or by Esc, comes through here. The timer stops first so that no
// tick runs during the closing, and the base class ends the dialog last.
void TFormGWNMon::done(int result)
{
    m_timer->stop();
    m_month.close();
    m_gwn.close();
    SaveFormPosition(this, objectName());
    QDialog::done(result);
}

void TFormGWNMon::showHeader()
{
    m_monthLabel->setText(QStringLiteral("%1 년 %2 월").arg(ShownYear).arg(ShownMonth, 2, 10, QLatin1Char('0')));
    const QDate today = currentDateTime().date();
    m_todayLabel->setText(QStringLiteral("%1 일 %2 요일").arg(today.day()).arg(weekdayLetter(today)));
}

void TFormGWNMon::tick()
{
    const QString time = currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    m_clock->setText(time);
    // The clock changes with each tick, but the month and date labels are rebuilt just on ticks
    // that end in 59, about once a minute.
    if (time.endsWith(QLatin1String("59")))
        showHeader();
}

// Finds the first Sunday and steps by seven. If the 1st is a Wednesday, w is 4 and the first
// Sunday is 1 + 4 = 5, then 12, 19 and 26; if it is a Sunday, w is 1 and the remainder 0 gives day
// 1. The limit is the grid's 31 columns, not the length of the month.
QList<int> TFormGWNMon::sundayColumns() const
{
    QList<int> days;
    const int w = QDate(ShownYear, ShownMonth, 1).dayOfWeek() % 7 + 1;   // Sunday = 1
    for (int d = 1 + (8 - w) % 7; d <= 31; d += 7)
        days << d;
    return days;
}

// Switches the screen to ShownYear and ShownMonth, which the caller sets beforehand. The table is
// opened and, if empty, filled before the grid and panels read from it.
void TFormGWNMon::OpenMonth()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        showHeader();
        QApplication::beep();
        m_month.close();
        // The month is passed as six digits, for example "202403" for March 2024; the zero padding
        // keeps the length fixed.
        OpenAttendanceMonthTable(m_month, QStringLiteral("%1%2").arg(ShownYear).arg(ShownMonth, 2, 10, QLatin1Char('0')));
        m_month.cursor().setOrder(QByteArray("GWMON02"));
        const gwdb::Table &t = m_month.table();
        // Hands the width of each day's field to the grid column, so the limit on a cell comes
        // from the table itself.
        for (int d = 1; d <= 31; ++d)
            m_grid->setCellWidth(d, t.fields().at(t.fieldIndexOrThrow(QString::fromLatin1(dayField(d)))).width);
        // No first record means the month has no rows yet, so they are made from the staff table.
        // A month that has rows is left as it is until the add command is used.
        if (!m_month.cursor().first())
            AddMissingStaff();
    } catch (...) {
        // Override cursors are stacked in Qt, so the one set above must be taken off on the error
        // path too, or the wait cursor would stay after the message.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const QList<int> sundays = sundayColumns();
    for (int d = 1; d <= 31; ++d) {
        QTableWidgetItem *title = m_grid->horizontalHeaderItem(d);
        // The header items outlive a change of month, so days that are not Sundays get an empty
        // brush to remove the red left by the month shown before.
        title->setForeground(sundays.contains(d) ? QBrush(Qt::red) : QBrush());
    }
    loadGrid();
    refreshPanel();
}

// Adds a row for staff whose name is not yet in the month's table and leaves existing rows alone,
// so it can be run again on a month in use. It needs both tables open and does not reload the
// grid; callers do that.
void TFormGWNMon::AddMissingStaff()
{
    TFormStat stat(this);
    stat.Cancelled = false;
    gwdb::Cursor &staff = m_gwn.cursor();
    stat.setMaximum(int(staff.count()));
    stat.show();
    gwdb::Table &t = m_month.table();
    // A separate cursor on the same table and index does the lookups, so the form's own cursor is
    // not used for searching.
    gwdb::Cursor seek(t, m_month.index());
    seek.setOrder(QByteArray("GWMON02"));
    // One batch under the whole-table write lock: each name is looked up
    // again before its row is added, so another workstation filling the
    // same month at the same time waits, then finds the rows there and adds
    // none twice; the index is written once at the end. A failure keeps the
    // rows added before it.
    t.runBatch([&] {
        int position = 0;
        for (bool ok = staff.first(); ok; ok = staff.next()) {
            stat.setProgress(++position);
            const QString job = cp949::decode(staff.paddedText("GWM09"));
            if (job.contains(QStringLiteral("퇴")) && job.contains(QStringLiteral("휴")))
                continue;
            // The name is the sole key for matching a staff member with a row; the month's table
            // is searched in name order for it.
            const QByteArray name = staff.paddedText("GWM01");
            if (seek.seek(name) && seek.found())
                continue;
            t.appendRecord([&] {
                t.setText(t.fieldIndexOrThrow(u"GWMON01"), staff.paddedText("GWM05"));
                t.setText(t.fieldIndexOrThrow(u"GWMON02"), name);
                // Both counts start at zero, which agrees with the day fields left unfilled here.
                t.setInteger(t.fieldIndexOrThrow(u"GWMON03"), 0);
                t.setInteger(t.fieldIndexOrThrow(u"GWMON04"), 0);
            });
        }
    });
    stat.close();
    // The rows were added through the table and not through this cursor, so it is refreshed before
    // anyone reads with it.
    m_month.cursor().refresh();
}

// Rebuilds all rows from the table in name order. The current cell is lost with the old rows, so a
// caller that wants to keep the position must restore it, as reloadGrid does.
void TFormGWNMon::loadGrid()
{
    m_filling = true;
    m_grid->setRowCount(0);
    gwdb::Cursor &c = m_month.cursor();
    const QList<int> sundays = sundayColumns();
    for (bool ok = c.first(); ok; ok = c.next()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        for (int col = 0; col < 34; ++col) {
            auto *item = new QTableWidgetItem;
            // The name comes from the staff table and the counts from convertAndCount, so these
            // columns are locked against typing and shown in yellow.
            if (col == 0 || col >= kLateColumn) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(Qt::yellow);
            } else if (sundays.contains(col)) {
                item->setForeground(Qt::red);
            }
            m_grid->setItem(row, col, item);
        }
        // Must come before fillRow, which finds its record through this number. fillRow then moves
        // the shared cursor to the same record, so the loop's next step carries on from the right
        // place.
        m_grid->item(row, 0)->setData(Qt::UserRole, c.recno());
        fillRow(row);
    }
    m_filling = false;
}

void TFormGWNMon::reloadGrid()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    // The record number is noted because row positions may shift when other workstations add or
    // delete rows; it still identifies the staff member after the reload.
    const quint32 recno = recnoOfRow(row);
    m_month.cursor().refresh();
    loadGrid();
    // The cursor stays on its staff member's day, or where the row was.
    int to = qMin(row, m_grid->rowCount() - 1);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (recnoOfRow(r) == recno)
            to = r;
    // An empty grid gives -1 here and no cell is selected. If the last of six rows has gone, index
    // 5 is cut to 4, the new last row.
    if (to >= 0 && column >= 0)
        m_grid->setCurrentCell(to, column);
    refreshPanel();
}

// Returns 0 when there is no such row, for instance when no cell is current. Callers take 0 as "no
// record" and do nothing.
quint32 TFormGWNMon::recnoOfRow(int row) const
{
    QTableWidgetItem *item = m_grid->item(row, 0);
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

void TFormGWNMon::fillRow(int row)
{
    // The old value is put back at the end instead of false, because loadGrid calls this with the
    // flag already set and still needs it afterwards.
    const bool filling = std::exchange(m_filling, true);
    gwdb::Cursor &c = m_month.cursor();
    c.go(recnoOfRow(row));
    m_grid->item(row, 0)->setText(cp949::decode(c.text("GWMON02")));
    // Refreshed together with the texts, so the copy matches what the cells show. The next edit in
    // this row is compared with it.
    m_grid->item(row, 0)->setData(kShownRole, c.record());
    for (int d = 1; d <= 31; ++d)
        m_grid->item(row, d)->setText(cp949::decode(c.text(dayField(d).constData())));
    m_grid->item(row, kLateColumn)->setText(QString::number(c.integer("GWMON03")));
    m_grid->item(row, kAbsentColumn)->setText(QString::number(c.integer("GWMON04")));
    m_filling = filling;
}

// Stores the trimmed text as typed. A "1" stays "1" in the table until convertAndCount turns it
// into a mark and brings the counts up to date.
void TFormGWNMon::cellEdited(int row, int column)
{
    if (m_filling || column < 1 || column > 31)
        return;
    writeField(row, QString::fromLatin1(dayField(column)), m_grid->item(row, 0)->data(kShownRole).toByteArray(),
               m_grid->item(row, column)->text().trimmed(),
               QStringLiteral("%1일 근태를").arg(column, 2, 10, QLatin1Char('0')));
}

// Common path for day codes and panel times. It returns an empty array if the row has no record,
// and throws when the write is refused, so code after a call runs just when there was no conflict.
QByteArray TFormGWNMon::writeField(int row, const QString &field, const QByteArray &shown, const QString &value,
                                   const QString &what)
{
    const quint32 recno = recnoOfRow(row);
    if (!recno)
        return {};
    gwdb::Table &t = m_month.table();
    const int f = t.fieldIndexOrThrow(field);
    // Locked, compared, written, posted: what another workstation stored
    // for the same staff-day since this screen read it is not overwritten.
    QByteArray written;
    bool gone = false;
    bool changed = false;
    GuardResult result;
    try {
        result = writeShownValue(t, recno, shown, f, value);
    } catch (...) {
        // Held elsewhere (the wait given up or timed out): nothing written,
        // so the cell must not go on showing the value typed.
        m_grid->requestReload();
        throw;
    }
    // The record is copied before the refresh and fillRow below use the table again.
    if (result.wrote)
        written = t.record();
    gone = result.kind == GuardKind::Gone;
    changed = !gone && !result.wrote;
    m_month.cursor().refresh();
    const QString name = m_grid->item(row, 0)->text().trimmed();
    if (gone || changed) {
        // Read again once a cell's editor has let go of the rows.
        m_grid->requestReload();
        throw UserError(gone ? guardtext::AttendanceDeleted(name) : guardtext::AttendanceChanged(name, what));
    }
    // Shows the stored text and renews the row's copy, so a second edit of the same cell is
    // compared with the value just written and not with the older one.
    fillRow(row);
    return written;
}

// Works from the stored fields under the row's lock, not from the grid, so it needs no comparison
// with a shown copy and also counts marks entered on other workstations. Days holding "1", "지",
// "2" and blank give late 2 and absent 1.
void TFormGWNMon::convertAndCount(int row)
{
    const quint32 recno = recnoOfRow(row);
    if (!recno)
        return;
    gwdb::Table &t = m_month.table();
    const bool live = editLive(t, recno, [&] {
        int late = 0;
        int absent = 0;
        for (int d = 1; d <= 31; ++d) {
            const int f = t.fieldIndexOrThrow(QString::fromLatin1(dayField(d)));
            const QString code = cp949::decode(t.text(f)).trimmed();
            QString converted = code;
            if (code == QLatin1String("0"))
                converted.clear();
            else if (code == QLatin1String("1"))
                converted = QStringLiteral("지");
            else if (code == QLatin1String("2"))
                converted = QStringLiteral("결");
            // Fields already in their final form are not written again.
            if (converted != code)
                t.setText(f, cp949::encode(converted));
            // The comparison yields 0 or 1, and it tests the converted code, so a "1" typed just
            // now is counted in the same pass.
            late += converted == QStringLiteral("지");
            absent += converted == QStringLiteral("결");
        }
        t.setInteger(t.fieldIndexOrThrow(u"GWMON03"), late);
        t.setInteger(t.fieldIndexOrThrow(u"GWMON04"), absent);
    });
    m_month.cursor().refresh();
    // If the row was deleted meanwhile, nothing was written and the grid row is left as it is.
    if (live)
        fillRow(row);
}

void TFormGWNMon::afterEnter(int row, int column)
{
    if (row < 0)
        return;
    // Index 1 is "move right": the row is converted, then the cursor goes one column on and stops
    // at the absence count. Otherwise the cursor moves down in the same column.
    if (m_enterMode->currentIndex() == 1) {
        convertAndCount(row);
        m_grid->setCurrentCell(row, qMin(column + 1, kAbsentColumn));
        return;
    }
    const int next = qMin(row + 1, m_grid->rowCount() - 1);
    m_grid->setCurrentCell(next, column);
    convertAndCount(row);
    // On the last row next equals row, and the row is not converted a second time.
    if (next != row)
        convertAndCount(next);
}

bool TFormGWNMon::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget *target = keyTarget();
    // Enter is taken over for the grid and for an editor inside it; anywhere else it keeps its
    // usual effect.
    if (!target || (target != m_grid && !m_grid->isAncestorOf(target)))
        return false;
    // A cell being edited is written first; then the rows are converted.
    const int row = m_grid->currentRow();
    // Row and column are read before the editor commits, so the move starts from the cell where
    // Enter was pressed.
    const int column = m_grid->currentColumn();
    // A refused cell ends the Enter there: nothing is moved or converted.
    if (target == m_grid || m_grid->commitEditor(target))
        RunAction([=, this] { afterEnter(row, column); });
    m_grid->setFocus();
    return true;
}

bool TFormGWNMon::previewKeyRelease(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        RunAction([this] { addStaffCommand(); });
        return true;
    case Qt::Key_F4:
        RunAction([this] { deleteRowCommand(); });
        return true;
    case Qt::Key_F8:
        RunAction([this] { printCommand(); });
        return true;
    default:
        return false;
    }
}

void TFormGWNMon::moveMonth(int delta)
{
    if (delta == 0) {
        const QDate today = currentDateTime().date();
        ShownYear = today.year();
        ShownMonth = today.month();
    } else {
        // Counting from the 1st lets the calendar handle the turn of the year: December 2024 plus
        // one month becomes January 2025.
        const QDate d = QDate(ShownYear, ShownMonth, 1).addMonths(delta);
        ShownYear = d.year();
        ShownMonth = d.month();
    }
    OpenMonth();
}

void TFormGWNMon::addStaffCommand()
{
    if (!m_month.isOpen())
        return;
    AddMissingStaff();
    loadGrid();
    // Converts and recounts the whole sheet, including cells that were left without Enter and
    // still hold typed digits.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        convertAndCount(row);
}

void TFormGWNMon::deleteRowCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("DEL")))
        return;
    // The record number is fixed before the question is asked, so the answer applies to the row
    // named in it.
    const int row = m_grid->currentRow();
    const quint32 recno = recnoOfRow(row);
    if (!recno)
        return;
    if (!AskYesNo(m_grid->item(row, 0)->text() + QStringLiteral("\r\r확실히 삭제하겠습니까?")))
        return;
    gwdb::Table &t = m_month.table();
    // Lock, delete, unlock in one step: the lock is let go whatever happens.
    t.editRecord(recno, [&t] { t.markDeleted(); });
    m_month.cursor().refresh();
    loadGrid();
    m_grid->setFocus();
}

void TFormGWNMon::printCommand()
{
    if (!RecordForm::checkRight(QStringLiteral("PRT")) || !m_month.isOpen())
        return;
    const QDate first(ShownYear, ShownMonth, 1);
    TGWNPrt3 print;
    print.Table = &m_month;
    // Sunday counts as 1 here, as in sundayColumns: a month starting on a Friday gives 5 % 7 + 1 =
    // 6.
    print.FirstWeekday = first.dayOfWeek() % 7 + 1;
    print.DaysInMonth = first.daysInMonth();
    print.FreeTarget = true;
    print.Print(QStringLiteral("직원 근태현황 ( %1년 %2월 )").arg(ShownYear).arg(ShownMonth, 2, 10, QLatin1Char('0')));
    // Printing works on this form's own table, so the cursor is refreshed before the screen uses
    // it again.
    m_month.cursor().refresh();
}

// --- the time panel ---------------------------------------------------------

bool TFormGWNMon::daySelected() const
{
    // True for names such as "D05". The name and count columns set longer "GWMON" names, and the S
    // and E suffixes are not stored in SelectedField.
    return SelectedField.size() == 3 && SelectedField.startsWith(QLatin1Char('D'));
}

// Reads both times of the selected day afresh and drops any hour or minute picked but not saved.
// Without a day or a record both panels stay unset.
void TFormGWNMon::refreshPanel()
{
    for (Panel *p : {&m_start, &m_end}) {
        // Saving a set time becomes possible again once an hour or minute button is clicked.
        p->set->setEnabled(false);
        p->hour = p->minute = QStringLiteral("99");
        p->now->setEnabled(daySelected());
    }
    const quint32 recno = recnoOfRow(m_grid->currentRow());
    for (Panel *p : {&m_start, &m_end})
        p->shown.clear();
    if (daySelected() && recno && m_month.isOpen()) {
        gwdb::Cursor &c = m_month.cursor();
        c.go(recno);
        for (Panel *p : {&m_start, &m_end}) {
            // The time is stored as text like "08:30": characters 0 and 1 are the hour, 3 and 4
            // the minute. Blank parts leave the "99" in place.
            const QString time = cp949::decode(c.paddedText((SelectedField + p->suffix).toLatin1().constData()));
            // The panel keeps its own copy because fillRow renews the grid's copy without
            // rereading the times, and comparing with that could miss a change the panel has not
            // shown.
            p->shown = c.record();
            if (!time.mid(0, 2).trimmed().isEmpty())
                p->hour = time.mid(0, 2);
            if (!time.mid(3, 2).trimmed().isEmpty())
                p->minute = time.mid(3, 2);
        }
    }
    redrawPanel();
}

void TFormGWNMon::redrawPanel()
{
    for (Panel *p : {&m_start, &m_end}) {
        for (QButtonGroup *g : {p->hours, p->minutes})
            for (QAbstractButton *b : g->buttons()) {
                // "99" equals no button's text, so an unset part lights none; nor does an odd
                // minute found in the table, as the buttons have even ones.
                const bool on = b->text() == (g == p->hours ? p->hour : p->minute);
                b->setStyleSheet(on ? QStringLiteral("padding: 0px; font-size: 9px; background: blue; color: white")
                                    : QStringLiteral("padding: 0px; font-size: 9px; background: white; color: grey"));
            }
        p->label->setText(shownPart(p->hour) + QLatin1Char(':') + shownPart(p->minute));
    }
}

// Changes the panel alone; nothing is stored until the save button is clicked. A missing minute
// becomes "00" so that the time has both parts.
void TFormGWNMon::hourClicked(Panel &p, const QString &hour)
{
    if (!daySelected())
        return;
    p.hour = hour;
    if (p.minute == QLatin1String("99"))
        p.minute = QStringLiteral("00");
    redrawPanel();
    p.set->setEnabled(true);
}

void TFormGWNMon::minuteClicked(Panel &p, const QString &minute)
{
    if (!daySelected())
        return;
    p.minute = minute;
    // With no hour chosen yet, a click on a minute assumes 12.
    if (p.hour == QLatin1String("99"))
        p.hour = QStringLiteral("12");
    redrawPanel();
    p.set->setEnabled(true);
}

void TFormGWNMon::writeTime(Panel &p, const QString &time)
{
    const int row = m_grid->currentRow();
    if (!daySelected() || !recnoOfRow(row))
        return;
    const QString what = SelectedField.mid(1) + (p.suffix == QLatin1String("S") ? QStringLiteral("일 출근시간을")
                                                                                 : QStringLiteral("일 퇴근시간을"));
    try {
        // The returned record becomes the new copy for this panel, so a second save compares with
        // the time just written. The other panel may keep its older copy because its own field was
        // not changed.
        p.shown = writeField(row, SelectedField + p.suffix, p.shown, time, what);
    } catch (...) {
        // After a refusal the panel goes back to the stored time, with a fresh copy for the next
        // attempt.
        refreshPanel();
        throw;
    }
}

void TFormGWNMon::setTimeClicked(Panel &p)
{
    writeTime(p, p.hour + QLatin1Char(':') + p.minute);
}

void TFormGWNMon::nowClicked(Panel &p)
{
    if (!daySelected())
        return;
    // Stays off after a successful save, so a second click cannot replace the time; selecting
    // another cell or clearing the time turns it on again.
    p.now->setEnabled(false);
    QString time = currentDateTime().toString(QStringLiteral("HH:mm"));
    // The minute always matches a minute button (every second minute).
    const int last = time.at(4).digitValue();
    // An odd last digit is lowered by one, which cannot affect the tens: 08:37 becomes 08:36.
    if (last % 2 == 1)
        time[4] = QChar(u'0' + last - 1);
    writeTime(p, time);
    // Not reached when writeTime throws, so a refused time does not appear in the panel.
    p.hour = time.left(2);
    p.minute = time.mid(3, 2);
    redrawPanel();
}

void TFormGWNMon::clearClicked(Panel &p)
{
    if (!daySelected())
        return;
    // An empty text blanks the field, which refreshPanel later reads as not set, matching the "99"
    // put in the panel here.
    writeTime(p, QString());
    p.hour = p.minute = QStringLiteral("99");
    redrawPanel();
    p.now->setEnabled(true);
}

} // namespace gw
