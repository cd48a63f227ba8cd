#pragma once
// TFormGWMain2 "개인정보 자료관리": the customer record form of the delivery /
// laundry edition. One customer of GWM.DBF at a time with the receipt and
// delivery dates, points, building and unit, and beside it the customer's
// archived calls (DBGrid1). Modes and keys come from RecordForm; the fields
// the edition does not show are carried with the record and written back
// as they were loaded.
// Loading, layout and modes: form_gwmain2*.cpp; saving, checks, delete and
// the caller entry points: gwmain2_save.cpp; the command row:
// gwmain2_commands.cpp.

#include "customers/customer_card_form.h"

#include <QHash>
#include <QPointer>

#include <utility>

class QCheckBox;
class QPlainTextEdit;
class QTableWidget;
class TxEdit;

namespace gw {

class TFormGWMain2 : public CustomerCardForm {
    Q_OBJECT
public:
    explicit TFormGWMain2(QWidget *parent = nullptr);
    ~TFormGWMain2() override;

    void openTables() override;
    void closeTables() override;

    void ShowRecord();
    void ClearForNewRecord();

    void ShowCustomer(const QString &code, const QString &callerNumber) override;
    void StartEntryForCaller(const QString &tel, const QString &date, const QString &company,
                             const QString &address1, const QString &address2) override;

    // The record order: SORTORD of GWMAIN2.INI (order = item + 1; outside
    // 0-14 the natural order, remembered as -1).
    int sortItem() const { return m_sortItem; }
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
    // This edition's memo command has no key: F8 does nothing here.
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    // Layout (form_gwmain2_layout.cpp).
    void buildLayout();

    void readSortOrder();
    void writeSortOrder();
    void showCalls();
    void afterMove();

    // Saving (gwmain2_save.cpp).
    void SaveRecord();
    void writeFields(gwdb::Table &t);
    void checkNamesake();
    void checkPhone(TxEdit *phone);

    // Commands (gwmain2_commands.cpp).
    void smsClick();
    void printClick();
    void consultationsClick();
    void pointsClick(int delta);
    void pickDate(TxEdit *target);
    void addressLookup();

    DataTable m_calls;   // the call-log archive CIDLOG1.DBF

    int m_dm = 0;
    // The fields the form carries without showing them, as loaded.
    QHash<QByteArray, QString> m_carried;

    QTableWidget *m_callGrid = nullptr;
};

// The one instance of the process (created hidden on first use) and its
// registration as the CustomerFormService of the delivery edition.
TFormGWMain2 *FormGWMain2();
void RegisterCustomerForm2();

} // namespace gw
