#pragma once
// TFormGWUMainALL "매물 현황": the overview of every property listing. A
// search by contract status, phone and unit text fills an unbound grid,
// grouped by kind of property and then designation, the kinds and the
// footer with counts "#,#0 건"; the contract status of the
// ticked rows changes in one step; a row opens in the listing form.

#include "data/table_framework.h"
#include "foundation/key_preview.h"
#include "foundation/table_holders.h"

#include <QWidget>
#include <memory>
#include <utility>

class QButtonGroup;
class QLineEdit;
class QAbstractItemModel;

namespace gw {

class GridControl;
struct ListingOverviewRecord;
class ListingOverviewRows;
class GridTableView;

class TFormGWUMainALL : public QWidget, public KeyPreview {
    Q_OBJECT
public:
    // Columns of the grid's rows.
    enum Column {
        ColCheck, ColKey, ColDate, ColDesignation, ColKind, ColDeal, ColUnit, ColPrice, ColMobile,
        ColPhone, ColPhone2, ColClient, ColStatus, ColMoveIn, ColMoveOut, ColumnCount
    };

    explicit TFormGWUMainALL(QWidget *parent = nullptr);
    ~TFormGWUMainALL() override;

    void openTables();
    void closeTables();
    bool tablesOpen() const { return m_gwu.isOpen(); }

    // The status choice: "N", "Y", "H" or "A".
    QString statusChoice() const;
    void setStatusChoice(const QString &value);

    // F5: runs the search into the grid.
    void search();
    // The three bulk buttons: new status "Y", "N" or "H".
    void changeStatus(const QString &status);
    // "매물자료로이동".
    void showInListingForm();

    GridTableView *view() const { return m_view; }
    QAbstractItemModel *rows() const;
    // Whether every group is expanded (after the 15-row rule).
    bool groupsExpanded() const { return m_expanded; }
    void expandGroups();
    void collapseGroups();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void buildLayout();
    void filterChanged();
    QString iniPath() const;
    // Reads a collected listing as it is now, for the rows the grid shows.
    bool readListing(quint32 recno, const QByteArray &key, ListingOverviewRecord &out);

    DataTable m_gwu;
    DataTable m_seek;
    std::unique_ptr<gwdb::Cursor> m_reader;   // reads the shown rows (over m_gwu)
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

    QLineEdit *m_phone = nullptr;
    QLineEdit *m_unit = nullptr;
    QButtonGroup *m_status = nullptr;
    GridControl *m_grid = nullptr;
    GridTableView *m_view = nullptr;
    ListingOverviewRows *m_rows = nullptr;
    bool m_searched = false;
    bool m_filling = false;
    bool m_expanded = true;
};

// The one instance of the process (created on first use, hidden).
TFormGWUMainALL *FormGWUMainALL();

} // namespace gw
