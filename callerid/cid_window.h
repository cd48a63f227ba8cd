#pragma once
// The caller-ID log window: the call log CIDLOG.DBF in a grid (oldest call
// first), the current caller's number in LED digits, what is known about
// the caller (customer summary and notes, the listing in the property
// edition, the phone directory's entry for an unknown landline number) and
// the operator's desk commands. TFormGWCIDLOG serves editions 1 and 2,
// TFormGWCIDLOG3 the property edition. Each is created once, hidden, and
// only hidden again when closed.
#include "callerid/caller_match.h"
#include "callerid/directory_lookup.h"
#include "data/table_framework.h"
#include "foundation/key_preview.h"

#include <QWidget>
#include <memory>

class QLCDNumber;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;

namespace gw {

class CursorGridModel;
class FormsReturnKeys;

class TFormGWCIDLOG : public QWidget, public CallerPopup, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWCIDLOG(QWidget *parent = nullptr);
    ~TFormGWCIDLOG() override;

    bool isPropertyEdition() const { return m_property; }

    // The reception's pop-up: shows the window and moves to the newest row.
    void showLatestCall() override;
    // A notice from the workstation with the devices: activation steps again
    // when active, otherwise show and raise.
    void ShowOrRefresh();

    // Window commands.
    bool deleteCurrentRow();        // Del: after a question; needs the "DEL" right
    bool archiveOldCalls();         // row menu "발신번호 전체삭제(보관)"
    void PersistOperatorName();     // "변경"

    // Commands for the caller of the current row.
    void openCustomer();            // F12
    void newCustomer();             // F2
    void addNumberToCustomer();     // F3
    void sendSms();                 // F5
    void openHistory();             // F6
    void consultOrNewListing();     // F8
    void reserveOrEditListing();    // F9

    // The window's state, for the main window and tests.
    int currentRow() const;
    int rowCount() const;
    DirectoryCache &directoryCache() { return *m_cache; }
    DirectoryLookup *directoryLookup() const { return m_lookup.get(); }
    // Replaces the directory settings (read from the settings by default).
    void setDirectorySettings(const DirectorySettings &settings);
    // True while the desk shows the current row (the window is the active
    // window); overridable so that tests can drive an offscreen window.
    void setTreatAsActive(bool on) { m_activeOverride = on ? 1 : 0; }

protected:
    TFormGWCIDLOG(bool property, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void buildLayout();
    void openLog();
    void fitColumns();
    void closeLog();
    void activate();
    void moveToLast();
    void displayRow();
    bool deskActive() const;
    bool readCurrent(gwdb::Cursor *&row);
    void prepareRowMenu();

    // What the commands take from the current row.
    struct Caller {
        bool present = false;   // a call row with a date under the cursor
        quint32 recno = 0;
        QString code;           // CODE as stored
        QString tel;            // TEL as stored
        QString date;           // DATE as stored
        QByteArray stat;        // STAT trimmed
        QString code2;          // CODE2 as stored (property edition)
        QString name;           // NAME (property edition)
    };
    Caller currentCaller();
    bool reconfirm(const Caller &caller, const QString &question);
    // Writes the action word and the operator into the row under its record
    // lock, with further text fields and the summary memo when given.
    bool stampRow(quint32 recno, const char *word,
                  const QList<std::pair<const char *, QString>> &fields = {},
                  const QByteArray *summary = nullptr);
    void reloadKeepingRow();
    void listingCommand(bool newListing);

    bool m_property;
    int m_activeOverride = -1;   // -1: the window system decides
    DataTable m_log;
    std::unique_ptr<gwdb::Cursor> m_row;
    CursorGridModel *m_model = nullptr;
    DirectoryCache *m_cache;
    std::unique_ptr<DirectoryLookup> m_lookup;
    FormsReturnKeys *m_formsReturn;   // the keys come back when a form closes

    QTableView *m_grid = nullptr;
    QLCDNumber *m_led = nullptr;
    QTextEdit *m_caller = nullptr;
    QTextEdit *m_notes = nullptr;
    QTextEdit *m_listing = nullptr;
    QTabWidget *m_pages = nullptr;
    QLineEdit *m_operator = nullptr;
    QMenu *m_rowMenu = nullptr;
    QPushButton *m_new, *m_add, *m_map, *m_sms, *m_history, *m_consult, *m_reserve,
        *m_customer, *m_close;
};

class TFormGWCIDLOG3 : public TFormGWCIDLOG {
    Q_OBJECT
public:
    explicit TFormGWCIDLOG3(QWidget *parent = nullptr);
};

} // namespace gw
