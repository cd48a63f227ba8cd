#pragma once
// The code-table picker: the lists of QNWITH.DBF (one column per list, one
// entry per record, record numbers as entry numbers). TxTable shows one
// list in TFormTable, lets the user insert, change and delete entries in
// place and returns the entry picked.
//
// Inserting and deleting an entry shift the rest of the list one record
// down or up; the whole shift is made under the table's write lock, so two
// workstations maintaining the same list cannot interleave their shifts.
// An entry being changed is noted with the list as it stood; its save
// finds the entry again in the list as it stands (another workstation may
// have shifted it meanwhile) and writes it through the guarded edit.

#include "data/guarded_edit.h"
#include "data/table_framework.h"
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class TxEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace gw {

// The dialog caption of a list key ("분류" for keys without their own).
QString PickListCaption(const QString &key);

// Opens the data folder's QNWITH.DBF shared, in natural order (OpenPickListTable).
void OpenPickList(DataTable &table);

class TFormTable : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    // table: open; key: the list's column (QNB021: QNB0211 and QNB0212).
    TFormTable(DataTable &table, const QString &key, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }
    quint32 currentRecNo() const;
    QString value1() const;
    QString value2() const;

    // The shifts, for the buttons and for tests.
    void insertBlankAt(quint32 recno);
    void deleteAt(quint32 recno);

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    QStringList columns() const;
    void reload(quint32 current);
    void showCurrent();
    void setCurrentRecNo(quint32 recno);
    void search(const QString &text);
    void startEditing();
    void stopEditing();
    // The entry's cells of every record, trailing blanks stripped.
    QList<QByteArray> listNow() const;
    QList<int> fieldIndexes() const;
    void noteEntry(quint32 recno);
    void saveEntry();
    void addPressed();
    void repPressed();
    void delPressed();
    void moveBy(int step);

    DataTable &m_table;
    QString m_key;
    bool m_two;
    bool m_editing = false;
    QList<quint32> m_recnos;   // grid row -> record number
    GuardedEdit m_guard;            // the entry being changed, as it began
    QList<QByteArray> m_notedList;  // the list as the entry's note began
    int m_notedIndex = -1;          // the entry's place in it
    QTableWidget *m_grid;
    TxEdit *m_search;
    TxEdit *m_data1;
    TxEdit *m_data2;
    QPushButton *m_add, *m_del, *m_rep, *m_ok, *m_cancel;
};

class TxTable {
public:
    QString Value1;   // the picked entry (QNB021: QNB0211)
    QString Value2;   // QNB021 only: QNB0212

    // Shows the list of key; true when closed with OK. The values are set
    // after Cancel too.
    bool Execute(const QString &key);
};

} // namespace gw
