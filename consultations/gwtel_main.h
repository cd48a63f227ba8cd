#pragma once
// TFormGWTelMain "상담/ＡＳ/주문 관리": the reception desk for consultations,
// after-sales cases and orders. One open consultation of GWT.DBF at a time
// (modes and keys from RecordForm), the list of open receptions by state,
// the past closed records of the caller, the automatic customer record.
// Layout and browsing in gwtel_main.cpp, saving / delete / the caller entry
// in gwtel_save.cpp.

#include "data/desk_customer.h"
#include "data/guarded_edit.h"
#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/consultation_entry_service.h"
#include "foundation/record_form.h"
#include "foundation/table_holders.h"
#include "consultations/gwtel_settings.h"

#include <QHash>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TxEdit;

namespace gw {

class CursorGridModel;

class TFormGWTelMain : public RecordForm, public ConsultationEntryService {
    Q_OBJECT
public:
    enum class View { Waiting, Done, Cancelled, All };

    explicit TFormGWTelMain(QWidget *parent = nullptr);
    ~TFormGWTelMain() override;

    void openTables();
    void closeTables();
    bool tablesOpen() const { return m_gwt.isOpen(); }

    // ConsultationEntryService: checks "ADD", asks before dropping a
    // reception in progress.
    bool bringUpEntryForCaller(const QString &code, const QString &phone) override;

    void setView(View view);
    static gwdb::Condition viewCondition(View view);
    // The browsing commands (gwtel_commands.cpp).
    void statusCommand();
    // The context menu's quick change of the record as the menu showed it.
    void quickState(int state, const GuardedEdit &shown);
    void smsCommand();
    void notesCommand();
    void xlsCommand();
    void printCommand();
    void sortCommand();
    void customerCommand();
    void closedCommand();
    void groupCommitCommand();
    // Today's waiting receptions; empty when none.
    QString reminderText();
    View view() const { return m_view; }
    QString currentCode() const { return m_currentCode; }
    quint32 currentRecNo() const;
    const GwTelSettings &settings() const { return m_settings; }

protected:
    void applyMode(Mode mode) override;
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    EditedRecord editedRecord() override;
    std::optional<QList<const QWidget *>> controlsOf(const QString &field) const override;
    GoneReason deletedReason(const gwdb::Table &table, const QByteArray &image) const override;
    void displayRecord() override;
    bool deleteRecord() override;
    void moveRecord(int delta) override;
    void listRecords() override { smsCommand(); }
    void searchRecord() override;
    void editMemo() override { notesCommand(); }
    bool previewKeyRelease(QKeyEvent *event) override;

    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout (gwtel_main.cpp).
    void buildLayout();
    TxEdit *edit(const char *name) const;
    QPushButton *button(const char *name) const;
    void fieldEnter(TxEdit *field);
    void pickInto(const QString &key, TxEdit *target);
    void pickDateButton(TxEdit *target, TxEdit *next);
    void settingsClick();
    void readSettings();
    void rememberNames(bool write);

    // Entry (gwtel_save.cpp).
    void blankRecord();
    void beginEntry();
    void fillFromCustomer(quint32 customerRecNo);
    void showPastRecords(const gwdb::Condition &condition);
    void hidePastRecords();
    bool duplicateCustomerNumber();
    QString appendCustomer();
    void writeConsultation(gwdb::Table &t);
    // The desk's customer fields as they stand.
    DeskCustomerUpdate deskCustomer() const;
    // F3: notes the customer as stored now and the entry as shown.
    void noteEditStart();
    void SaveRecord();
    bool runLookup();
    void showContextMenu(const QPoint &at);
    // Paints the column of the current order's field (mobile and telephone
    // for their key tags).
    void paintOrderColumn();
    // The second cursor in the list's order and view, on its first record.
    gwdb::Cursor &listCursor();
    // The current record read again and noted for the guarded edit: what
    // the status dialog or the context menu shows, and what their state
    // change must find under the lock. One deleted or closed meanwhile is
    // refused at once (refuseState).
    GuardedEdit shownForState();
    // Reads the list again, then throws the reason for the user.
    [[noreturn]] void refuseState(quint32 recno, const QString &why);
    // Writes the state change in one post when the record is still live
    // and nothing of it changed elsewhere since it was shown; otherwise
    // reloads the list and refuses with what happened to it (processed,
    // changed, closed or deleted elsewhere).
    void writeState(const GuardedEdit &shown, int state, const QString &date, const QString &time,
                    const QString *handler, const QString *text);
    bool needRecord();

    DataTable m_gwt;
    DataTable m_search;   // the second cursor: export, reminder, bulk close
    DataTable m_gwm;
    DataTable m_gwtlst;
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

    GwTelSettings m_settings;
    View m_view = View::Waiting;
    QString m_currentCode;
    // What the entry in progress began from, for the customer's write-back.
    DeskEntryStart m_entryStart;
    QString m_lastConsultant;
    QString m_lastHandler;

    QHash<QString, QWidget *> m_controls;
    QList<QWidget *> m_entryControls;
    QList<QWidget *> m_browseButtons;
    QGroupBox *m_main = nullptr;
    QGroupBox *m_sub = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_viewLabel = nullptr;
    QLabel *m_counter = nullptr;
    // "대기", "완료", "취소", "전체": the chosen view's in red; a click on
    // one chooses its view while browsing.
    QLabel *m_viewLabels[4] = {};
    QComboBox *m_state = nullptr;
    class QMenu *m_popup = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QTableView *m_grid = nullptr;
    QTableView *m_pastGrid = nullptr;
    CursorGridModel *m_model = nullptr;
    CursorGridModel *m_pastModel = nullptr;
};

// The one instance of the process (created hidden on first use) and its
// registration as the consultation entry service.
TFormGWTelMain *FormGWTelMain();
void RegisterConsultationDesk();

} // namespace gw
