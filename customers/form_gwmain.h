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

class QComboBox;
class QLabel;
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
    void ShowRecord() override;
    void ClearForNewRecord() override;

    void setSortOrder(int item);

protected:
    void searchRecord() override;
    void listRecords() override;
    void editMemo() override;
    void fillFromCall(const QString &tel, const QString &company, const QString &address1,
                      const QString &address2) override;
    void listNamesakes(const QString &name) override;

    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;

    // Layout (form_gwmain_layout.cpp).
    void fieldPlaced(const QString &name) override;
    QLabel *fieldLabel(const QString &name, const QString &caption, QWidget *parent) override;

    // Saving (gwmain_save.cpp).
    void beforeWrite() override { checkCounters(); }
    void writeFields(gwdb::Table &t) override;
    void showPoints(qint64 value) override;
    // Duplicate warnings (gwmain_save.cpp).
    void checkMemberNumber() override;
    QString duplicatePhoneMessage(const gwdb::Cursor &found) const override;

private:
    void buildLayout();


    // Commands (gwmain_commands.cpp).
    void receivablesClick();
    void settingsClick();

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
    QComboBox *m_sort = nullptr;
};

// The one instance of the process (created on first use, hidden, lives until
// the process ends) and its registration as the CustomerFormService.
TFormGWMain *FormGWMain();
void RegisterCustomerForm();

} // namespace gw
