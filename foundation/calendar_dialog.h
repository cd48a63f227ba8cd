#pragma once
// The perpetual-calendar dialog "만세력": a month grid of 42 day cells with
// year and month spinners and, for the selected day, its lunar date, pillars,
// solar terms and moon phases (calendar_unit). Opens on today, always.
//
// Controls (objectName): SpinEditYYYY (1900..2999), SpinEditMM (1..12),
// StaticText01..StaticText42 (six rows of seven, Sunday first; a cell of
// another month is disabled), EditYYYYMMDD (the selected date "YYYY.MM.DD"),
// MemoDisp (the day information), BitBtnOK (default), BitBtnClose (cancel).
//
// Keys, whatever control has the focus: Left/Right move the day by one,
// Up/Down by a week, wrapping inside the shown month; F12 presses OK, Enter
// the default button (OK), Esc cancels.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <QDate>
#include <QDateTime>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TCalendar : public gw::Dialog, public gw::KeyPreview {
    Q_OBJECT
public:
    explicit TCalendar(QWidget *parent = nullptr);

    QDateTime SelectedDate() const { return m_selected; }
    QDate MonthStart() const { return m_monthStart; }
    int MonthStartWeekday() const { return m_monthStartWeekday; }
    int GridLead() const { return m_gridLead; }

    // The nine lines shown for a day (joined by "\r"): solar date with weekday
    // and mansion, lunar date, pillars, this month's opening and middle terms,
    // next month's opening term, this month's new and full moon, next new moon.
    static QString DayInformation(const QDate &date);

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;
    void firstShow() override;

private:
    void yearChanged();
    void monthChanged();
    void cellClicked(int index);
    bool handleKeyPress(int key);
    bool handleKeyRelease(int key);
    void resetCells();
    void showMonth();
    void setSpinners(int year, int month);

    QSpinBox *m_year = nullptr;
    QSpinBox *m_month = nullptr;
    std::array<QLabel *, 42> m_cells{};
    QLineEdit *m_dateEdit = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;

    QDateTime m_selected;
    QDate m_monthStart;
    int m_monthStartWeekday = 1;
    int m_gridLead = 8;
};
