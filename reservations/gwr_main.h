#pragma once
// TFormGWRMain "고객예약 접수관리": the reservation desk. Lists the
// reservations of GWR.DBF, takes new ones (after the customer lookup, or for
// an incoming call), edits, deletes and ticks them as processed, shows a
// known customer's earlier reservations while a new one is entered, and warns
// when the receptions of the current hour reach the limit of their band.
// Layout, views and commands in gwr_main.cpp; saving, the hourly check and
// the caller entry in gwr_save.cpp.

#include "data/desk_customer.h"
#include "data/table_framework.h"
#include "foundation/record_form.h"
#include "foundation/reservation_entry_service.h"
#include "foundation/table_holders.h"
#include "reservations/gwr_settings.h"

#include <QDate>
#include <utility>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimeEdit;
class QTimer;
class TxEdit;

namespace gw {

class CursorGridModel;

class TFormGWRMain : public RecordForm, public ReservationEntryService {
    Q_OBJECT
public:
    explicit TFormGWRMain(QWidget *parent = nullptr);
    ~TFormGWRMain() override;

    void openTables();
    void closeTables();
    bool tablesOpen() const { return m_gwr.isOpen(); }

    // The caller-ID window's entry (ReservationEntryService): shows the
    // window, then StartEntryForCaller.
    bool bringUpEntryForCaller(const QString &code, const QString &phone) override;
    void StartEntryForCaller(const QString &code, const QString &phone);

    // True when a band of the hourly check triggered (its notice shown).
    bool CheckHourlyLimit();
    // Writes the entry (the automatic customer first, then, under the
    // customer's lock, the reservation and the customer update).
    void SaveEntry();

    QString ShownDay;
    QString CustomerCode;
    QString EntryStamp;

    // The view label's text: "전체자료", "접수자료" or "예약자료".
    QString viewName() const;
    const GwrSettings &settings() const { return m_settings; }
    void readSettings();

protected:
    void applyMode(Mode mode) override;
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    EditedRecord editedRecord() override;
    std::optional<QList<const QWidget *>> controlsOf(const QString &field) const override;
    void displayRecord() override;
    bool deleteRecord() override;
    void moveRecord(int delta) override;
    void searchRecord() override;
    void editMemo() override;
    void closeForm() override { close(); }

    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout (gwr_main_layout.cpp).
    void buildLayout();
    TxEdit *edit(const char *name) const;
    QPushButton *button(const char *name) const;

    // Views and commands (gwr_main.cpp).
    quint32 currentRecNo() const;
    bool hasCurrentRow();
    void goRecNo(quint32 recno);
    void goLastRow();
    void showDayView(bool receptions);
    void showAllView();
    void changeDay();
    void updateHeader();
    void tickClock();
    void startClock();
    void stopClock();
    void paintSortColumn();
    void newEntryCommand();
    void sortCommand();
    void smsCommand();
    void processedCommand();
    void reportCommand();
    void settingsCommand();
    // Runs f with the clock stopped (dialogs).
    void withClockStopped(const std::function<void()> &f);
    void showPast(const QString &code);
    void hidePast();
    void fillCustomer(gwdb::Cursor &customer);

    // Saving (gwr_save.cpp).
    bool endTimeValid();
    // Shows the end date and time; an invalid one shows blank and is saved
    // blank until the user picks a value.
    void showEnd(const QDate &date, const QTime &time);
    bool duplicateCustomer();
    QString appendCustomer();
    // The entry's fields into the current record of t, under the customer
    // code the save settled.
    void writeReservation(gwdb::Table &t, bool adding, const QString &code);
    // The desk's customer fields as they stand.
    DeskCustomerUpdate deskCustomer() const;

    DataTable m_gwr;    // the list table
    DataTable m_view;   // second view: past reservations, hourly count
    DataTable m_gwm;    // customers
    CursorGridModel *m_listModel = nullptr;
    CursorGridModel *m_pastModel = nullptr;
    GwrSettings m_settings;
    // What the entry in progress began from, for the customer's write-back.
    DeskEntryStart m_entryStart;
    QString m_view_ = QStringLiteral("접수자료");
    bool m_reopenAfterMaintenance = false;
    TableHolderRegistration m_tableHolder{
        [this] {
            m_reopenAfterMaintenance = tablesOpen();
            closeTables();
        },
        [this] {
            if (std::exchange(m_reopenAfterMaintenance, false))
                openTables();
        }};

    QHash<QString, QWidget *> m_controls;
    QTimer *m_clock = nullptr;
    QLabel *m_dayLabel = nullptr;
    QLabel *m_clockLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_viewLabel = nullptr;
    QGroupBox *m_entry = nullptr;
    QGroupBox *m_past = nullptr;
    QTableView *m_grid = nullptr;
    QTableView *m_pastGrid = nullptr;
    QDateEdit *m_date01 = nullptr;
    QTimeEdit *m_time02 = nullptr;
    QSpinBox *m_people = nullptr;
    QDateEdit *m_date12 = nullptr;
    QTimeEdit *m_time13 = nullptr;
    bool m_endDateBlank = false;
    bool m_endTimeBlank = false;
    QPlainTextEdit *m_notes = nullptr;
    QList<QWidget *> m_browseButtons;
};

// The one instance of the process (created on first use, hidden) and its
// registration as the ReservationEntryService.
TFormGWRMain *FormGWRMain();
void RegisterReservationDesk();

} // namespace gw
