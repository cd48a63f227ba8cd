#pragma once
// "우편번호부 관리": the local postal-code book POSTCODE.DBF (tags ZIPCODE
// and ETC). Browse in code or address order, add, change and delete
// entries (a deleted entry's ETC becomes "<삭제자료>" before it is marked),
// and find one with the search window TFormPostSeek. A change is noted as
// the entry was shown and saved through the guarded edit: values another
// workstation changed meanwhile are kept, one changed on both sides is
// asked, an entry deleted meanwhile is said.

#include "data/guarded_edit.h"
#include "data/table_framework.h"
#include "foundation/key_preview.h"

#include <QDialog>

class TxEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace gw {

class CursorGridModel;

// Opens the data folder's POSTCODE.DBF shared with its index, code order.
void OpenPostCodeBook(DataTable &table);

// The search window: a digits text seeks a code in code order (with and
// without its dash); any other text shows the entries whose address
// contains it, in record order.
class TFormPostSeek : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    TFormPostSeek(DataTable &seekTable, QWidget *parent = nullptr);
    ~TFormPostSeek() override;

    quint32 ChosenRecNo = 0;

    void runSearch(const QString &text);
    CursorGridModel *model() const { return m_model; }

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    DataTable &m_table;
    CursorGridModel *m_model;
    TxEdit *m_edit;
    QTableView *m_grid;
    QPushButton *m_ok;
};

class TFormPostMain : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormPostMain(QWidget *parent = nullptr);
    ~TFormPostMain() override;

    bool isEditing() const { return m_editing; }
    quint32 currentRecNo() const;
    void goToRecNo(quint32 recno);

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    void applySort();
    void browseMode();
    void editMode(const QString &caption);
    void loadCurrent();
    void loadImage(const QByteArray &image);
    void updateCounter();
    void add();
    void change();
    void save();
    void cancelEdit();
    void remove();
    void seek();
    void releaseTable();

    DataTable m_table;
    GuardedEdit m_guard;   // the entry being changed, as it was shown
    CursorGridModel *m_model = nullptr;
    bool m_editing = false;
    QTableView *m_grid;
    QGroupBox *m_box;
    QRadioButton *m_sortZip;
    QRadioButton *m_sortAddr;
    QLabel *m_counter;
    TxEdit *m_zip, *m_ddd, *m_sido, *m_gugun, *m_dong, *m_bunji;
    QPushButton *m_add, *m_rep, *m_del, *m_seek, *m_exit, *m_saveOk, *m_saveCancel;
};

} // namespace gw
