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
#include <vector>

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

    void ShowRecord() override;
    void ClearForNewRecord() override;

    // The record order: SORTORD of GWMAIN2.INI (order = item + 1; outside
    // 0-14 the natural order, remembered as -1).
    int sortItem() const { return m_sortItem; }

protected:
    void searchRecord() override;
    void listRecords() override;
    void editMemo() override { memoEditCommand(); }
    void fillFromCall(const QString &tel, const QString &company, const QString &address1,
                      const QString &address2) override;
    void listNamesakes(const QString &name) override;

    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;
    // This edition's memo command has no key: F8 does nothing here.
    bool previewKeyRelease(QKeyEvent *event) override;

    // Saving (gwmain2_save.cpp): the edition's fields, its phone keys and
    // the fields it carries unseen.
    void writeFields(gwdb::Table &t) override;
    int dmTarget() const override { return m_dm; }

private:
    // Layout (form_gwmain2_layout.cpp).
    void buildLayout();

    void readSortOrder();
    void writeSortOrder();
    void showCalls();

    QString duplicatePhoneMessage(const gwdb::Cursor &found) const override;
    void addressEntered(bool home, bool byZip) override;
    void setDmTarget(int target) override;

    DataTable m_calls;   // the call-log archive CIDLOG1.DBF

    int m_dm = 0;
    // The fields the form carries without showing them, as loaded: texts
    // and the amounts (GWM55, GWM57, signs kept).
    QHash<QByteArray, QString> m_carried;
    QHash<QByteArray, qint64> m_carriedAmounts;
    // Those fields by number in the open table, whether their trailing
    // blanks go, and whether they are amounts.
    struct CarriedField {
        QByteArray name;
        int index = 0;
        bool trimmed = false;
        bool amount = false;
    };
    std::vector<CarriedField> m_carriedFields;

    QTableWidget *m_callGrid = nullptr;
};

// The one instance of the process (created hidden on first use) and its
// registration as the CustomerFormService of the delivery edition.
TFormGWMain2 *FormGWMain2();
void RegisterCustomerForm2();

} // namespace gw
