#pragma once
// TFormGWNmain "직원정보 자료관리": one staff member of GWN.DBF at a time,
// browsed in one of the twelve staff orders, added, edited and deleted in
// place (modes and keys from RecordForm). The controls are in
// gwn_main_layout.cpp, saving / checks / delete in gwn_main_save.cpp, the
// command row in gwn_main_commands.cpp.

#include "data/table_framework.h"
#include "foundation/record_form.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class TxEdit;

namespace gw {

class TFormGWNmain : public RecordForm {
    Q_OBJECT
public:
    explicit TFormGWNmain(QWidget *parent = nullptr);
    ~TFormGWNmain() override;

    void openTables();
    void closeTables();
    bool tablesOpen() const { return m_gwn.isOpen(); }

    DataTable &staffTable() { return m_gwn; }
    void setSortOrder(int item);
    void goRecord(quint32 recno);
    void ShowRecord();
    void ClearForNewRecord();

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
    // Layout (gwn_main_layout.cpp).
    void buildLayout();
    TxEdit *edit(const char *name) const;
    QCheckBox *check(const char *name) const;
    QWidget *control(const char *name) const;

    // Saving (gwn_main_save.cpp).
    void writeRecord();
    void writeFields(gwdb::Table &t);
    bool keyTaken(const QString &key);
    QString nextKey();
    void checkMemberNumber();
    void checkNamesake();
    void checkPhone(TxEdit *phone);
    void showFound(const QString &head, const QString &nameLine, const QString &phoneCaption);
    void keyFieldLeft();

    // Commands (gwn_main_commands.cpp).
    bool needStaff();
    void smsClick();
    void printClick();
    void pictureClick();
    void pickInto(const QString &key, TxEdit *target);
    void pickDate(TxEdit *target);
    void postLookup(bool home, bool byZip);

    void updateCounter();
    void afterMove();

    DataTable m_gwn;
    DataTable m_scope;
    DataTable m_event;

    QHash<QString, QWidget *> m_controls;
    QComboBox *m_sex = nullptr;
    QComboBox *m_sort = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QList<QWidget *> m_entryControls;
    QList<QWidget *> m_browseButtons;
    QList<QWidget *> m_editButtons;
};

} // namespace gw
