#pragma once
// TFormGWMain "개인정보 자료관리": the customer record form of editions 1 and
// 3. One customer of GWM.DBF at a time, browsed in one of 18 index orders,
// added, edited and deleted in place (modes and keys from RecordForm).
// Loading and the layout are in form_gwmain*.cpp, saving / checks / delete
// / the caller entry points in gwmain_save.cpp, the command row in
// gwmain_commands.cpp.

#include "data/table_framework.h"
#include "foundation/customer_services.h"
#include "foundation/record_form.h"
#include "foundation/table_holders.h"

#include <QHash>
#include <QPointer>
#include <utility>

#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TxEdit;

namespace gw {


class TFormGWMain : public RecordForm, public CustomerFormService {
    Q_OBJECT
public:
    explicit TFormGWMain(QWidget *parent = nullptr);
    ~TFormGWMain() override;

    // Opening and closing of the tables (show / close of the window).
    void openTables();
    void closeTables();
    bool tablesOpen() const { return m_gwm.isOpen(); }

    // GWMAIN.INI: read true applies captions and options, false writes SORTORD.
    void LoadScreenSettings(bool read);
    void ShowRecord();
    void ClearForNewRecord();

    // Caller entry points (CustomerFormService).
    void showCustomer(const QString &code, const QString &callerNumber) override;
    void startEntryForCaller(const QString &tel, const QString &date, const QString &company,
                             const QString &address1, const QString &address2) override;
    void ShowCustomer(const QString &code, const QString &callerNumber);
    void StartEntryForCaller(const QString &tel, const QString &date, const QString &company,
                             const QString &address1, const QString &address2);

    // The browsing table (tests and the commands read it).
    DataTable &customerTable() { return m_gwm; }
    QString currentCode() const { return m_currentCode; }
    void setSortOrder(int item);

    // Moves the browsing cursor to a record and shows it.
    void goRecord(quint32 recno);

protected:
    void applyMode(Mode mode) override;
    void clearForNewRecord() override { ClearForNewRecord(); }
    void beginEdit() override;
    bool saveRecord(bool continuing) override;
    void showRecord() override { ShowRecord(); }
    bool deleteRecord() override;
    void moveRecord(int delta) override;
    void searchRecord() override;
    void listRecords() override;
    void editMemo() override;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    // Layout (form_gwmain_layout.cpp).
    void buildLayout();
    TxEdit *edit(const char *name) const;
    QCheckBox *check(const char *name) const;

    // Saving (gwmain_save.cpp).
    void SaveRecord(bool continuing);
    bool codeTaken(const QString &code);
    QString nextCode();
    void writeFields(gwdb::Table &t);
    void appendEvent(const QString &job, const QString &before);
    void checkMemberNumber();
    void checkNamesake();
    void checkPhone(TxEdit *phone);
    void codeFieldLeft();

    // Commands (gwmain_commands.cpp).
    bool needCustomer();
    void memoCommandClick();
    void smsClick();
    void printClick();
    void receivablesClick();
    void cashBookClick();
    void consultationsClick();
    void pictureClick();
    void settingsClick();
    void counterClick(int delta);
    void pickInto(const QString &key, TxEdit *target);
    void pickDate(TxEdit *target);
    void postLookup(bool home, bool byZip);

    void updateCounter();
    void afterMove();

    // The counters and the amount (gwmain_counters.cpp).
    static const QStringList &counterEdits();
    qint64 counterValue(const QString &name) const;
    void showCounter(const QString &name, std::optional<qint64> value);
    void checkCounters();

    DataTable m_gwm;
    DataTable m_scope;
    DataTable m_cidlog;
    DataTable m_event;
    // The maintenance commands have the tables to themselves for their run.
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

    QString m_currentCode;
    bool m_fromCall = false;
    QString m_callTel;
    QString m_callDate;
    QString m_mailId;
    QString m_mailSite;
    bool m_useSubForm = false;
    bool m_useDefaultAreaCode = false;
    QString m_defaultAreaCode = QStringLiteral(" 02");
    bool m_useDefaultClass = false;
    QString m_defaultClass;
    int m_sortItem = 2;

    QHash<QString, QString> m_counterMasks;   // the masks the user types into
    QHash<QString, qint64> m_shownCounters;   // the values last shown
    QHash<QString, QWidget *> m_controls;
    QComboBox *m_sex = nullptr;
    QComboBox *m_sort = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QList<QWidget *> m_entryControls;
    QList<QWidget *> m_browseButtons;
    QList<QWidget *> m_editButtons;
};

// The one instance of the process (created on first use, hidden, lives until
// the process ends) and its registration as the CustomerFormService.
TFormGWMain *FormGWMain();
void RegisterCustomerForm();

} // namespace gw
