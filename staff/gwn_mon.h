#pragma once
// TFormGWNMon "직원 근태관리": one attendance sheet per month
// (MONTH/M<YYYYMM>.DBF): a row per staff member with a code per day ("지"
// late, "결" absent, blank normal; typed "1", "2", "0" are converted), the
// month's counts, and each day's start and end time from a panel of hour
// and minute buttons or from the clock.

#include "data/table_framework.h"
#include "foundation/key_preview.h"
#include "staff/gwn_mon_grid.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace gw {

class TFormGWNMon : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWNMon(QWidget *parent = nullptr);
    ~TFormGWNMon() override;

    int ShownYear = 0;
    int ShownMonth = 0;
    QString SelectedField;

    void OpenMonth();
    void AddMissingStaff();
    void moveMonth(int delta);   // 0: the current month
    void addStaffCommand();
    void deleteRowCommand();
    void printCommand();

    DataTable &monthTable() { return m_month; }
    AttendanceGrid *grid() const { return m_grid; }
    // Day numbers whose column is drawn red (Sundays of the shown month).
    QList<int> sundayColumns() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    struct Panel {
        QString hour = QStringLiteral("99");
        QString minute = QStringLiteral("99");
        QLabel *label = nullptr;
        QButtonGroup *hours = nullptr;
        QButtonGroup *minutes = nullptr;
        QPushButton *set = nullptr;
        QPushButton *now = nullptr;
        QString suffix;   // "S" or "E"
        QByteArray shown;   // the row's record as the panel's time was read from it
    };
    QWidget *buildPanel(Panel &p, const QString &caption, const char *prefix);
    void loadGrid();
    // The rows read again after a refused write, the cursor kept.
    void reloadGrid();
    void fillRow(int row);
    quint32 recnoOfRow(int row) const;
    void cellEdited(int row, int column);
    // Writes one field of the row's staff-day when the stored field still
    // holds what `shown` (the row's record as this screen read it) holds;
    // otherwise writes nothing, shows the stored row and says what
    // happened. `what` names the value in the message ("05일 근태를").
    // Returns the record as written.
    QByteArray writeField(int row, const QString &field, const QByteArray &shown, const QString &value,
                          const QString &what);
    void convertAndCount(int row);
    void afterEnter(int row, int column);
    void refreshPanel();
    void redrawPanel();
    void hourClicked(Panel &p, const QString &hour);
    void minuteClicked(Panel &p, const QString &minute);
    void writeTime(Panel &p, const QString &time);
    void setTimeClicked(Panel &p);
    void nowClicked(Panel &p);
    void clearClicked(Panel &p);
    void tick();
    bool daySelected() const;
    void showHeader();

    DataTable m_gwn;
    DataTable m_month;
    AttendanceGrid *m_grid;
    QLabel *m_monthLabel;
    QLabel *m_todayLabel;
    QLabel *m_clock;
    QComboBox *m_enterMode;
    QTimer *m_timer;
    Panel m_start;
    Panel m_end;
    bool m_filling = false;
};

} // namespace gw
