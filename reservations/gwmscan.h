#pragma once
// TFormGWMScan "고객검색": the customer lookup the reservation desk shows
// before every new entry. The operator searches the customer table by name,
// vehicle number, phone or member number and takes one customer ("FOUND"),
// starts a new customer with the typed text ("NEW") or cancels ("CANCEL");
// closing the window by its title-bar button leaves Result empty. The search
// kind is remembered per workstation (QNFOUND.INI, "GWMSCAN").

#include "foundation/key_preview.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableView;
class TxEdit;

namespace gw {

class CursorGridModel;
class DataTable;

class TFormGWMScan : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWMScan(DataTable &customerTable, QWidget *parent = nullptr);
    ~TFormGWMScan() override;

    // Read after the dialog closed.
    QString Result;
    quint32 ChosenRecNo = 0;
    QString SearchText;
    int SearchKind = 0; // 0 name, 1 vehicle, 2 phone, 3 member number

    // Runs the search with the field's text (Enter in the search field).
    void runSearch();

    static constexpr int kCompactHeight = 193;
    static constexpr int kListHeight = 390;

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;
    void done(int result) override;

private:
    int kind() const;
    void setKind(int kind);
    void newSearch();
    void finish(const QString &result);
    void takeGridRow();
    void showLines(const QString &first, const QString &second);

    DataTable &m_table;
    CursorGridModel *m_model = nullptr;
    QButtonGroup *m_kinds = nullptr;
    TxEdit *m_edit = nullptr;
    QLabel *m_line1 = nullptr;
    QLabel *m_line2 = nullptr;
    QPushButton *m_found = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_cancel = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace gw
