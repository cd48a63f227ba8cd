#pragma once
// TFormGWNmain "직원정보 자료관리": one staff member of GWN.DBF at a time,
// browsed in one of the twelve staff orders, added, edited and deleted in
// place (modes and keys from RecordForm). The controls are in
// gwn_main_layout.cpp, saving / checks / delete in gwn_main_save.cpp, the
// command row in gwn_main_commands.cpp.

#include "foundation/card_form.h"

class QComboBox;
class TxEdit;

namespace gw {

class TFormGWNmain : public CardForm {
    Q_OBJECT
public:
    explicit TFormGWNmain(QWidget *parent = nullptr);
    ~TFormGWNmain() override;

    void openTables();
    void closeTables();

    DataTable &staffTable() { return m_gwn; }
    void setSortOrder(int item);
    void ShowRecord() override;
    void ClearForNewRecord() override;

protected:
    void applyMode(Mode mode) override;
    bool deleteRecord() override;
    void searchRecord() override;
    void listRecords() override;
    void editMemo() override { memoEditCommand(); }

    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;

    // Saving (gwn_main_save.cpp).
    void writeFields(gwdb::Table &t) override;
    void printCard() override;

private:
    // Layout (gwn_main_layout.cpp).
    void buildLayout();

    // Duplicate warnings (gwn_main_save.cpp).
    void checkMemberNumber() override;
    void checkNamesake() override;
    void checkPhone(TxEdit *phone) override;
    QString foundMessage(const gwdb::Cursor &c, const QString &head, const QString &nameLine,
                         const QString &phoneCaption) const;

    DataTable &m_gwn = m_card;
    QComboBox *m_sort = nullptr;
};

} // namespace gw
