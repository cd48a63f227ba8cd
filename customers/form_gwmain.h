#pragma once
// TFormGWMain "개인정보 자료관리": the customer record form of editions 1 and
// 3. One customer of GWM.DBF at a time, browsed in one of 18 index orders,
// added, edited and deleted in place (modes and keys from RecordForm).
// Loading and the layout are in form_gwmain*.cpp, saving / checks / delete
// / the caller entry points in gwmain_save.cpp, the command row in
// gwmain_commands.cpp.

#include "customers/customer_card_form.h"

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


class TFormGWMain : public CustomerCardForm {
    Q_OBJECT
public:
    explicit TFormGWMain(QWidget *parent = nullptr);
    ~TFormGWMain() override;

    void openTables() override;
    void closeTables() override;

    // GWMAIN.INI: read true applies captions and options, false writes SORTORD.
    void LoadScreenSettings(bool read);
    void ShowRecord();
    void ClearForNewRecord();

    void ShowCustomer(const QString &code, const QString &callerNumber) override;
    void StartEntryForCaller(const QString &tel, const QString &date, const QString &company,
                             const QString &address1, const QString &address2) override;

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

    // Saving (gwmain_save.cpp).
    void SaveRecord(bool continuing);
    void writeFields(gwdb::Table &t);
    void appendEvent(const QString &job, const QString &before);
    void checkMemberNumber();
    void checkNamesake();
    void checkPhone(TxEdit *phone);

    // Commands (gwmain_commands.cpp).
    void memoCommandClick();
    void smsClick();
    void printClick();
    void receivablesClick();
    void consultationsClick();
    void settingsClick();
    void counterClick(int delta);
    void pickInto(const QString &key, TxEdit *target);
    void pickDate(TxEdit *target);
    void postLookup(bool home, bool byZip);

    void afterMove();

    // The counters and the amount (gwmain_counters.cpp).
    static const QStringList &counterEdits();
    qint64 counterValue(const QString &name) const;
    void showCounter(const QString &name, std::optional<qint64> value);
    void checkCounters();


    QString m_mailId;
    QString m_mailSite;
    bool m_useSubForm = false;
    bool m_useDefaultAreaCode = false;
    QString m_defaultAreaCode = QStringLiteral(" 02");
    bool m_useDefaultClass = false;
    QString m_defaultClass;

    QHash<QString, QString> m_counterMasks;   // the masks the user types into
    QHash<QString, qint64> m_shownCounters;   // the values last shown
    QComboBox *m_sex = nullptr;
    QComboBox *m_sort = nullptr;
};

// The one instance of the process (created on first use, hidden, lives until
// the process ends) and its registration as the CustomerFormService.
TFormGWMain *FormGWMain();
void RegisterCustomerForm();

} // namespace gw
