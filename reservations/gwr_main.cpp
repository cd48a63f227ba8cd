/*
 * Drives the reservation desk: a list of reservations, the entry fields for one of them, and a
 * second list with a customer's past reservations. While browsing, a change of row makes
 * displayRecord() move the cursor of m_gwr to that record and copy it into the fields; the
 * commands likewise start from the current row's record number. applyMode() gives the operator
 * either the list or the entry fields, and the clock runs only while browsing. beginEdit(),
 * prepareNewEntry() and fillCustomer() note in m_entryStart what an entry began from, which the
 * save relies on. openTables() has to come before the list is used, and closeTables() removes the
 * models before the tables they read.
 */
#include "reservations/gwr_main.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "engine/condition.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/form_memo.h"
#include "foundation/single_sms.h"
#include "foundation/txcalendar.h"
#include "foundation/txedit.h"
#include "reservations/gwr_main_seek.h"
#include "reservations/gwr_rep1.h"
#include "reservations/gwr_main_set.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

namespace {

// showDayView() compares day text in this form with GWR01 and GWR03 for equality, for example
// 2024.03.05 with its zeros, so the form here has to match the stored one.
const QString kDate = QStringLiteral("yyyy.MM.dd");

QString decoded(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.text(field));
}

// The notes on one line: every line break becomes ",".
QString notesLine(const gwdb::Cursor &c)
{
    return MemoOneLine(cp949::decode(c.memo("GWR10")), QStringLiteral(","));
}

// The past list has no end date, so its later columns stand one place further left: GWR03 is
// column 5 in the main list and 4 in the past one. paintSortColumn() counts on 0 and 5, so a
// column put in before GWR03 changes it too.
QList<CursorGridModel::Column> reservationColumns(bool past)
{
    using Column = CursorGridModel::Column;
    auto plain = [](const char *field, const char *caption) {
        return Column{QByteArray(field), QString::fromUtf8(caption)};
    };
    auto processed = [](const gwdb::Cursor &c) { return c.logical("GWR30") ? QStringLiteral("◈") : QString(); };
    auto people = [](const gwdb::Cursor &c) { return QString::number(c.integer("GWR11")) + QStringLiteral(" 명"); };
    QList<Column> columns{plain("GWR01", "예약일자"), plain("GWR02", "시간")};
    if (!past)
        columns << plain("GWR12", "종료일자");
    columns << Column{"GWR13", QStringLiteral("종료")}
            << Column{"GWR30", past ? QStringLiteral("확인") : QStringLiteral("처리"), processed}
            << plain("GWR03", "접수일자") << plain("GWR04", "시간")
            << Column{"GWR11", QStringLiteral("인원"), people}
            << Column{"GWR10", QStringLiteral("참고사항"), notesLine} << plain("GWR21", "고객성명")
            << plain("GWM14", "차량번호") << plain("GWM12", "핸드폰") << plain("GWM27", "회사전화")
            << plain("GWM34", "자택전화");
    return columns;
}

} // namespace

TFormGWRMain::TFormGWRMain(QWidget *parent) : RecordForm(QStringLiteral("FormGWRMain"), parent)
{
    setObjectName(QStringLiteral("FormGWRMain"));
    setWindowTitle(QStringLiteral("고객예약 접수관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Comes first, because the connections below look up the buttons and fields by name and use
    // the grid and the pickers.
    buildLayout();
    restorePosition(100, 0, false);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, guarded([this] { tickClock(); }));

    auto click = [this](const char *name, std::function<void()> f) {
        connect(button(name), &QPushButton::clicked, this, guarded(std::move(f)));
    };
    click("SpeedButtonAdd", [this] { newEntryCommand(); });
    // hasCurrentRow() also puts the cursor on the record, so an edit begins only on a row that can
    // be read.
    click("SpeedButtonRep", [this] {
        if (hasCurrentRow())
            editCommand();
    });
    click("SpeedButtonDel", [this] { deleteCommand(); });
    click("SpeedButtonSeek", [this] { searchCommand(); });
    click("SpeedButtonSort", [this] { sortCommand(); });
    click("SpeedButtonSMS", [this] { smsCommand(); });
    click("SpeedButtonMemo", [this] { memoCommand(); });
    click("SpeedButtonCheck", [this] { processedCommand(); });
    click("SpeedButtonDayR03", [this] { showDayView(true); });
    click("SpeedButtonDayR01", [this] { showDayView(false); });
    click("SpeedButtonAll", [this] { showAllView(); });
    click("SpeedButtonPrt", [this] { reportCommand(); });
    click("SpeedButtonDay", [this] { changeDay(); });
    click("SpeedButtonSet", [this] { settingsCommand(); });
    click("BitBtnSaveOK", [this] { saveCommand(); });
    click("BitBtnSaveCancel", [this] { cancelCommand(); });
    click("BitBtnExit", [this] { close(); });
    // While adding, the end time follows the start: choosing 14:30 sets the end to 14:30 as well,
    // even over an end picked before. When a stored reservation is edited, the end stays as it is.
    connect(m_time02, &QTimeEdit::timeChanged, this, [this](QTime t) {
        if (isAdding())
            m_time13->setTime(t);
    });
    // A blank end date or time takes a value only when one is picked.
    connect(m_date12, &QDateEdit::dateChanged, this, [this] {
        m_endDateBlank = false;
        m_date12->setSpecialValueText(QString());
    });
    connect(m_time13, &QTimeEdit::timeChanged, this, [this] {
        m_endTimeBlank = false;
        m_time13->setSpecialValueText(QString());
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        RunAction([this, at] {
            const quint32 recno = currentRecNo();
            if (!recno)
                return;
            gwdb::Cursor &c = m_gwr.cursor();
            // The cursor is shared by the form's commands and may stand elsewhere, so it is moved
            // to the clicked list's current record before the fields are read.
            c.go(recno);
            QMenu menu(this);
            menu.addAction(QStringLiteral("예약일자 : ") + decoded(c, "GWR01"));
            menu.addAction(QStringLiteral("예약시간 : ") + decoded(c, "GWR02"));
            menu.addSeparator();
            menu.addAction(QStringLiteral("고객성명 : ") + decoded(c, "GWR21"));
            menu.addAction(QStringLiteral("예약인원 : ") + QString::number(c.integer("GWR11")) + QStringLiteral(" 명"));
            // A scroll area reports the position in its viewport's coordinates, not in the grid's
            // own. The entries have no action behind them; the menu only shows the values.
            menu.exec(m_grid->viewport()->mapToGlobal(at));
        });
    });
    connect(edit("xEditR03"), &QLineEdit::returnPressed, this, guarded([this] {
        PickDateForEdit(edit("xEditR03"));
    }));
    // These names must agree with the ones eventFilter() tests, or entering a phone field selects
    // nothing.
    for (const char *name : {"xEditM12", "xEditM34", "xEditM27"})
        edit(name)->installEventFilter(this);
    m_date12->calendarWidget()->installEventFilter(this);
    setMode(Mode::Browse);
}

bool TFormGWRMain::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a phone while editing selects what follows the preset part:
    // the mobile's "01", the area code of the others.
    if (event->type() == QEvent::FocusIn && !isBrowsing()) {
        // The cast gives null for a watched object that is no TxEdit; its name then stays empty
        // and matches none of the three.
        auto *e = qobject_cast<TxEdit *>(watched);
        const QString name = e ? e->objectName() : QString();
        if (name == QLatin1String("xEditM12") || name == QLatin1String("xEditM34") || name == QLatin1String("xEditM27"))
            SelectAfterPhoneLead(e, name == QLatin1String("xEditM12"));
    }
    // A blank end date stands on the picker's first day: its calendar opens
    // on the current month instead, and the date stays blank until a day is
    // picked.
    if (event->type() == QEvent::Show && watched == m_date12->calendarWidget() && m_endDateBlank) {
        const QDate today = currentDateTime().date();
        // Turning the page selects no date, so dateChanged is not emitted and m_endDateBlank stays
        // true.
        m_date12->calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return RecordForm::eventFilter(watched, event);
}

TFormGWRMain::~TFormGWRMain()
{
    // The models are children of the form, and QObject would delete them only after the form's own
    // members are gone. Closing here takes them down before that.
    closeTables();
}

void TFormGWRMain::openTables()
{
    if (m_gwr.isOpen())
        return;
    // The reservation table is opened twice: m_gwr serves the main list and the commands, m_view
    // the past list and the search dialog. Filters and orders set for those leave the main list
    // alone.
    OpenReservationTable(m_gwr);
    OpenReservationTable(m_view);
    OpenCustomerTable(m_gwm);
    m_listModel = new CursorGridModel(m_gwr.table(), m_gwr.index(), reservationColumns(false), this);
    m_pastModel = new CursorGridModel(m_view.table(), m_view.index(), reservationColumns(true), this);
    m_grid->setModel(m_listModel);
    m_pastGrid->setModel(m_pastModel);
    // setModel() gives the grid a new selection model, so this connection is made after it and
    // anew at each opening. Outside browsing a change of row must not overwrite what is being
    // typed.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (isBrowsing())
            RunAction([this] { displayRecord(); });
    });
    m_listModel->setOrder(QByteArrayLiteral("GWR03"));
    paintSortColumn();
    goLastRow();
}

void TFormGWRMain::closeTables()
{
    // The order matters: the views let go of the models, the models are deleted, and only then are
    // the tables they read closed. exchange() leaves null pointers, which currentRecNo(),
    // displayRecord() and showPast() test for, and a second call deletes nothing.
    m_grid->setModel(nullptr);
    m_pastGrid->setModel(nullptr);
    delete std::exchange(m_listModel, nullptr);
    delete std::exchange(m_pastModel, nullptr);
    m_gwm.close();
    m_view.close();
    m_gwr.close();
}

void TFormGWRMain::readSettings()
{
    m_settings = ReadGwrSettings();
}

void TFormGWRMain::firstShow()
{
    ShownDay = currentDateTime().date().toString(kDate);
    // m_view_ is the name of the view shown in the header; m_view, without the last underscore, is
    // the second opening of the reservation table. Both the name and ShownDay have to be set
    // before updateHeader().
    m_view_ = QStringLiteral("접수자료");
    tickClock();
    updateHeader();
    openTables();
    // In the constructor the window was not visible yet, so applyMode() left the clock stopped; it
    // can start now.
    setMode(Mode::Browse);
    displayRecord();
    readSettings();
}

void TFormGWRMain::closeEvent(QCloseEvent *event)
{
    RecordForm::closeEvent(event);
    stopClock();
    savePosition();
    closeTables();
}

QString TFormGWRMain::viewName() const
{
    return m_view_;
}

// --- clock and header ------------------------------------------------------

void TFormGWRMain::tickClock()
{
    m_clockLabel->setText(currentDateTime().time().toString(QStringLiteral("HH:mm:ss")));
}

void TFormGWRMain::startClock()
{
    // The first timeout comes a full second after start(), so the label is brought up to date
    // here.
    tickClock();
    m_clock->start();
}

void TFormGWRMain::stopClock()
{
    m_clock->stop();
}

void TFormGWRMain::withClockStopped(const std::function<void()> &f)
{
    stopClock();
    // The destructor restarts the clock on each way out of f, an early return or an exception
    // included. It does so only while browsing: when f ended in an entry, the clock has to stay
    // stopped.
    struct Restart {
        TFormGWRMain *form;
        ~Restart()
        {
            if (form->isBrowsing())
                form->startClock();
        }
    } restart{this};
    f();
}

void TFormGWRMain::updateHeader()
{
    const QDate day = QDate::fromString(ShownDay, kDate);
    const QString weekdays = QStringLiteral("일월화수목금토");
    // Qt counts Monday as 1 and Sunday as 7, while the letters begin with Sunday; the remainder
    // turns 7 into 0. 2024.03.05, a Tuesday, gives 2 and so 화. A day that cannot be parsed is
    // shown as its raw text.
    const QString letter = day.isValid() ? QString(weekdays.at(day.dayOfWeek() % 7)) : QString();
    m_dayLabel->setText(day.isValid() ? QStringLiteral("%1년 %2월 %3일 (%4)")
                                            .arg(day.year())
                                            .arg(day.month(), 2, 10, QLatin1Char('0'))
                                            .arg(day.day(), 2, 10, QLatin1Char('0'))
                                            .arg(letter)
                                      : ShownDay);
    m_viewLabel->setText(m_view_);
}

// --- list and views --------------------------------------------------------

quint32 TFormGWRMain::currentRecNo() const
{
    // 0 stands for no record: the tables are closed or no row is current. Callers test for it
    // before they use the number.
    if (!m_listModel)
        return 0;
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_listModel->recnoAt(current.row()) : 0;
}

// Besides answering, it moves the cursor of m_gwr to the current row, and processedCommand() and
// smsCommand() read their values from there. A record whose GWR01 is blank counts as no row.
bool TFormGWRMain::hasCurrentRow()
{
    const quint32 recno = currentRecNo();
    if (!recno || !m_gwr.cursor().go(recno))
        return false;
    return !decoded(m_gwr.cursor(), "GWR01").trimmed().isEmpty();
}

void TFormGWRMain::goRecNo(quint32 recno)
{
    const int row = m_listModel->rowOf(recno);
    // A record the present filter leaves out has no row; the list then goes to its last one.
    if (row < 0) {
        goLastRow();
        return;
    }
    m_grid->setCurrentIndex(m_listModel->index(row, 0));
    m_grid->scrollTo(m_grid->currentIndex());
}

void TFormGWRMain::goLastRow()
{
    const int rows = m_listModel->rowCount();
    if (rows > 0) {
        m_grid->setCurrentIndex(m_listModel->index(rows - 1, 0));
        m_grid->scrollTo(m_grid->currentIndex());
    }
    // Outside the condition, so that an empty list shows 0.
    m_countLabel->setText(QString::number(rows));
}

void TFormGWRMain::paintSortColumn()
{
    // 0 and 5 are the places of GWR01 and GWR03 in the main list; an order other than GWR01 marks
    // the latter.
    if (m_listModel)
        m_listModel->setHighlightColumn(m_listModel->orderName() == "GWR01" ? 0 : 5);
}

void TFormGWRMain::showDayView(bool receptions)
{
    m_gwr.table(); // refuses with its message while the tables are closed
    const char *field = receptions ? "GWR03" : "GWR01";
    m_listModel->setFilter(Condition::compare(field, CompareOp::Equal, ShownDay.toLatin1())
                           && Condition::notDeleted());
    // The filter and the order use the same field, so the view's sort column is also the one that
    // picks the day.
    m_listModel->setOrder(QByteArray(field));
    m_view_ = receptions ? QStringLiteral("접수자료") : QStringLiteral("예약자료");
    paintSortColumn();
    goLastRow();
    updateHeader();
    // Called outright, because with no rows goLastRow() moves nothing, and no change of row would
    // clear the fields of the record shown before.
    displayRecord();
}

void TFormGWRMain::showAllView()
{
    m_gwr.table();
    // Read before the filter goes, since the same row number then means another record; goRecNo()
    // finds its row in the full list.
    const quint32 recno = currentRecNo();
    m_listModel->clearFilter();
    m_view_ = QStringLiteral("전체자료");
    goRecNo(recno);
    updateHeader();
    displayRecord();
}

void TFormGWRMain::changeDay()
{
    m_gwr.table();
    withClockStopped([this] {
        TxCalendar calendar;
        // Leaving without a day keeps ShownDay and the list as they are; withClockStopped() still
        // starts the clock again.
        if (!calendar.Execute())
            return;
        ShownDay = calendar.sDate();
        updateHeader();
        // A filtered day view follows the new day; the full list stays.
        if (m_listModel->order() && m_view_ != QStringLiteral("전체자료"))
            showDayView(m_view_ == QStringLiteral("접수자료"));
    });
}

// --- the entry fields -------------------------------------------------------

void TFormGWRMain::applyMode(Mode mode)
{
    const bool browsing = mode == Mode::Browse;
    m_entry->setTitle(modeCaption(mode));
    m_entry->setEnabled(!browsing);
    // The list is locked during an entry, so that the record being edited stays the current one.
    m_grid->setEnabled(browsing);
    for (QWidget *b : m_browseButtons)
        b->setEnabled(browsing);
    button("BitBtnSaveOK")->setEnabled(!browsing);
    button("BitBtnSaveCancel")->setEnabled(!browsing);
    // Browsing shows the record in the window's own text colour, as the
    // customer form does, not in the grey of the disabled panel.
    const QString colour = browsing ? QStringLiteral("background-color: #e8f0f8; color: %1;")
                                          .arg(palette().color(QPalette::Active, QPalette::WindowText).name())
                                    : QString();
    // The search for children is recursive and also reaches the line edits inside date, time and
    // spin boxes in the panel. The empty string used outside browsing takes the colours off again.
    for (QWidget *w : m_entry->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
            w->setStyleSheet(colour);
    if (browsing) {
        // The past reservations belong to an entry, so they go when it ends.
        hidePast();
        if (isVisible())
            startClock();
        m_grid->setFocus();
    } else {
        stopClock();
    }
}

void TFormGWRMain::prepareNewEntry()
{
    const QDateTime now = currentDateTime();
    // Seconds are dropped: 09:41:27 becomes 09:41, the form in which the reception time is written
    // below.
    const QTime minute(now.time().hour(), now.time().minute());
    // The reception date and time are preset only when adding; in another mode the two fields keep
    // what they hold.
    if (isAdding()) {
        edit("xEditR03")->SetText(now.date().toString(kDate));
        edit("xEditR04")->SetText(minute.toString(QStringLiteral("HH:mm")));
    }
    // The entry belongs to no customer until fillCustomer() sets a code.
    CustomerCode.clear();
    // A new entry; a customer picked for it is noted by fillCustomer.
    m_entryStart = DeskEntryStart{};
    m_entryStart.newEntry = true;
    edit("xEditR21")->SetText(QStringLiteral(" "));
    edit("xEditM14")->SetText(QStringLiteral(" "));
    // The phone presets are the leads eventFilter() leaves unselected, so that typing goes on
    // behind them.
    edit("xEditM12")->SetText(QStringLiteral("01"));
    edit("xEditM34")->SetText(QStringLiteral("02"));
    edit("xEditM27")->SetText(QStringLiteral("02"));
    m_date01->setDate(now.date());
    m_time02->setTime(minute);
    // Comes after the start time, whose change sets the end time too while adding; the end and its
    // blank flags are settled here.
    showEnd(now.date(), minute);
    m_people->setValue(1);
    m_notes->clear();
}

void TFormGWRMain::displayRecord()
{
    if (!m_listModel)
        return;
    m_countLabel->setText(QString::number(m_listModel->rowCount()));
    const quint32 recno = currentRecNo();
    // Without a readable record the texts and the customer code are emptied, so that nothing of
    // the previous reservation is left for a command to use.
    if (!recno || !m_gwr.cursor().go(recno)) {
        for (const char *name : {"xEditR03", "xEditR04", "xEditR21", "xEditM14", "xEditM12", "xEditM34", "xEditM27"})
            edit(name)->Clear();
        m_notes->clear();
        CustomerCode.clear();
        return;
    }
    const gwdb::Cursor &c = m_gwr.cursor();
    auto trimmedRight = [&c](const char *f) { return decoded(c, f); };
    // Taken with its padding, as fillCustomer() takes GWM05, so the code has the same form from
    // either source when a customer is looked up by it.
    CustomerCode = cp949::decode(c.paddedText("GWR20"));
    edit("xEditR03")->SetText(trimmedRight("GWR03"));
    edit("xEditR04")->SetText(trimmedRight("GWR04"));
    edit("xEditR21")->SetText(trimmedRight("GWR21"));
    edit("xEditM14")->SetText(trimmedRight("GWM14"));
    edit("xEditM12")->SetText(trimmedRight("GWM12"));
    edit("xEditM34")->SetText(trimmedRight("GWM34"));
    edit("xEditM27")->SetText(trimmedRight("GWM27"));
    // Only HH:mm is parsed: 14:30:00 is cut to 14:30. Text that is no time gives an invalid QTime,
    // which showEnd() shows as blank.
    auto time = [](const QString &text) { return QTime::fromString(text.left(5), QStringLiteral("HH:mm")); };
    m_date01->setDate(datetext::ParseDateText(trimmedRight("GWR01")).date());
    m_time02->setTime(time(trimmedRight("GWR02")));
    const QString end = trimmedRight("GWR12");
    showEnd(IsBlankDate(end) ? QDate() : datetext::ParseDateText(end).date(), time(trimmedRight("GWR13")));
    m_people->setValue(int(c.integer("GWR11")));
    m_notes->setPlainText(cp949::decode(c.memo("GWR10")));
}

void TFormGWRMain::showEnd(const QDate &date, const QTime &time)
{
    // Without the blockers, setting the pickers would run the handlers that clear the blank flags,
    // and a blank end would turn into the picker's minimum. For a real value the special text is
    // emptied, so that it shows even when it equals the minimum.
    const QSignalBlocker dateSignals(m_date12);
    const QSignalBlocker timeSignals(m_time13);
    m_endDateBlank = !date.isValid();
    m_endTimeBlank = !time.isValid();
    // The pickers cannot hold "no value": a blank one stands on its minimum,
    // which shows as a blank.
    m_date12->setSpecialValueText(m_endDateBlank ? QStringLiteral(" ") : QString());
    m_date12->setDate(m_endDateBlank ? m_date12->minimumDate() : date);
    m_time13->setSpecialValueText(m_endTimeBlank ? QStringLiteral(" ") : QString());
    m_time13->setTime(m_endTimeBlank ? m_time13->minimumTime() : time);
}

void TFormGWRMain::beginEdit()
{
    // First of all, since it reads the record into the fields and sets CustomerCode, and the notes
    // below are taken from both.
    displayRecord();
    // The entry shows the reservation's own copy of the customer, which
    // may be older than the customer: only what the user changes in it is
    // written back. The customer is noted whatever AUTOGWM says: the save
    // follows it to its code as stored then.
    m_entryStart = DeskEntryStart{};
    m_entryStart.customer = NoteDeskCustomer(m_gwm, CustomerCode);
    m_entryStart.shown = deskCustomer();
    edit("xEditR03")->setFocus();
    edit("xEditR03")->selectAll();
}

void TFormGWRMain::fillCustomer(gwdb::Cursor &customer)
{
    CustomerCode = cp949::decode(customer.paddedText("GWM05"));
    edit("xEditR21")->SetText(decoded(customer, "GWM01"));
    edit("xEditM14")->SetText(decoded(customer, "GWM14"));
    edit("xEditM12")->SetText(decoded(customer, "GWM12"));
    edit("xEditM34")->SetText(decoded(customer, "GWM34"));
    edit("xEditM27")->SetText(decoded(customer, "GWM27"));
    // The save writes back only what the user changes from here on, and
    // only where the customer still holds what was read now.
    m_entryStart.customer = NoteDeskCustomer(customer.table(), customer.recno(), customer.record());
    // Taken after the five fields are filled; noted earlier, the customer's own values would look
    // like changes by the user. newEntry is left alone, so picking a customer does not turn a new
    // entry into an edit.
    m_entryStart.shown = deskCustomer();
}

void TFormGWRMain::showPast(const QString &code)
{
    if (!m_pastModel)
        return;
    m_pastModel->setOrder(QByteArrayLiteral("GWR20"));
    m_pastModel->setFilter(Condition::compare("GWR20", CompareOp::Equal, cp949::encode(code))
                           && Condition::notDeleted());
    const int rows = m_pastModel->rowCount();
    // With no past reservation the panel is hidden and the filter dropped, instead of an empty
    // list being shown.
    if (rows == 0) {
        hidePast();
        return;
    }
    m_past->show();
    m_pastGrid->setCurrentIndex(m_pastModel->index(rows - 1, 0));
    m_pastGrid->scrollTo(m_pastGrid->currentIndex());
}

void TFormGWRMain::hidePast()
{
    // There is no model while the tables are closed, as when the constructor first sets the mode.
    if (m_pastModel)
        m_pastModel->clearFilter();
    m_past->hide();
}

// --- commands ----------------------------------------------------------------

bool TFormGWRMain::deleteRecord()
{
    if (!hasCurrentRow())
        return false;
    if (!AskYesNo(QStringLiteral("현재 자료를 정말로 삭제하겠습니까 ?")))
        return false;
    // After the reload the same row number is the record that followed the deleted one. When the
    // last row was deleted, the one before is taken: from row 4 of five rows, qMin(4, 3) gives 3.
    const int row = m_grid->currentIndex().row();
    withClockStopped([this] {
        MarkAndDeleteRecord(m_gwr.table(), currentRecNo(), m_gwr.table().fieldIndexOrThrow(QStringLiteral("GWR01")));
    });
    m_listModel->reload();
    const int rows = m_listModel->rowCount();
    if (rows > 0)
        m_grid->setCurrentIndex(m_listModel->index(qMin(row, rows - 1), 0));
    return true;
}

void TFormGWRMain::moveRecord(int delta)
{
    const int rows = m_listModel ? m_listModel->rowCount() : 0;
    if (rows == 0)
        return;
    // Bounded at both ends. Without a current row, row() is -1, so a step of 1 goes to row 0.
    const int row = qBound(0, m_grid->currentIndex().row() + delta, rows - 1);
    m_grid->setCurrentIndex(m_listModel->index(row, 0));
}

void TFormGWRMain::processedCommand()
{
    if (!isBrowsing() || !hasCurrentRow())
        return;
    const quint32 recno = currentRecNo();
    const bool processed = m_gwr.cursor().logical("GWR30");
    // Only taking the mark away asks first; setting it is done at once.
    if (processed
        && !AskYesNo(QStringLiteral("처리가 확인된 고객입니다.\r\r체크 표시를 없애시겠습니까?")))
        return;
    gwdb::Table &t = m_gwr.table();
    // Writes the opposite of the value read before the question was put.
    t.editRecord(recno, [&] { t.setLogical(t.fieldIndexOrThrow(QStringLiteral("GWR30")), !processed); });
    m_listModel->refreshRow(m_grid->currentIndex().row());
}

void TFormGWRMain::editMemo()
{
    if (!hasCurrentRow())
        return;
    withClockStopped([this] {
        TFormMemo memo(this);
        memo.MemoTable = &m_gwr;
        memo.MemoFieldName = QStringLiteral("GWR10");
        memo.SourceMemo = m_notes;
        prompts().execDialog(&memo);
    });
    // The notes show in the list and in the entry fields, so both are read again after the dialog.
    m_listModel->refreshRow(m_grid->currentIndex().row());
    displayRecord();
}

void TFormGWRMain::smsCommand()
{
    // hasCurrentRow() stands last because it positions the cursor the recipient is read from. The
    // values are collected before the dialog opens and no longer depend on that cursor.
    if (!isBrowsing() || !checkRight(QStringLiteral("PRT")) || !hasCurrentRow())
        return;
    const SingleSmsRecipient recipient{decoded(m_gwr.cursor(), "GWR21"),
                                       decoded(m_gwr.cursor(), "GWM12").trimmed(), QStringLiteral("GWR21"),
                                       QStringLiteral("GWM12")};
    withClockStopped([&] { OpenSingleSms(recipient); });
}

void TFormGWRMain::searchRecord()
{
    withClockStopped([this] {
        TFormGWRMainSeek seek(m_view, this);
        if (prompts().execDialog(&seek) != QDialog::Accepted)
            return;
        // The record found may lie outside the day being shown; without the full list goRecNo()
        // would end on the last row.
        showAllView();
        goRecNo(seek.FoundRecNo);
        displayRecord();
    });
}

void TFormGWRMain::sortCommand()
{
    m_gwr.table();
    withClockStopped([this] {
        // The dialog works on the list's own model and may change its order, after which the row
        // numbers mean other records; the record number brings the operator back to the same
        // reservation.
        const quint32 recno = currentRecNo();
        TFormGWRMainSort sort(*m_listModel, this);
        prompts().execDialog(&sort);
        paintSortColumn();
        goRecNo(recno);
    });
}
void TFormGWRMain::reportCommand()
{
    if (!checkRight(QStringLiteral("PRT")))
        return;
    withClockStopped([this] {
        TFormGWRRep1 report(this);
        report.ReportLayout = m_settings.reportLayout;
        prompts().execDialog(&report);
    });
}
void TFormGWRMain::settingsCommand()
{
    withClockStopped([this] {
        TFormGWRMainSet dialog(this);
        // A cancelled dialog leaves m_settings as it was; after an accepted one the next report
        // already takes the new layout.
        if (prompts().execDialog(&dialog) == QDialog::Accepted)
            readSettings();
    });
}

bool TFormGWRMain::previewKeyRelease(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    const int key = event->key();
    // During an entry F2 is left alone and does not even reach RecordForm; the other keys go
    // there. The commands below are for browsing only.
    if (isEditing())
        return key == Qt::Key_F2 ? false : RecordForm::previewKeyRelease(event);
    switch (key) {
    case Qt::Key_F2:
        RunAction([this] { newEntryCommand(); });
        return true;
    case Qt::Key_F3:
        RunAction([this] {
            if (hasCurrentRow())
                editCommand();
        });
        return true;
    case Qt::Key_F6:
        RunAction([this] { sortCommand(); });
        return true;
    case Qt::Key_F7:
        RunAction([this] { smsCommand(); });
        return true;
    case Qt::Key_F9:
        RunAction([this] { processedCommand(); });
        return true;
    default:
        return RecordForm::previewKeyRelease(event);
    }
}

TFormGWRMain *FormGWRMain()
{
    // QPointer turns null when the form is deleted, so the next call builds a new one instead of
    // returning a dangling pointer.
    static QPointer<TFormGWRMain> form;
    if (!form)
        form = new TFormGWRMain;
    return form;
}

void RegisterReservationDesk()
{
    // Builds the form if there is none yet; its tables stay closed until it is first shown.
    RegisterReservationEntryService(FormGWRMain());
}

} // namespace gw
