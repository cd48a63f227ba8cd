#pragma once
// TFormGWUMain "매물등록": the property-listing form of edition 3. A banded
// list of GWU.DBF listings on top ("매물자료" waiting listings, "전체자료"
// all, "검색자료" after a search) and the fields of the current listing
// below; add, change, delete, quick search, SMS to the listing's mobile.
// Layout in gwu_main_layout.cpp, saving and the caller entry points in
// gwu_main_save.cpp.

#include "data/table_framework.h"
#include "foundation/listing_service.h"
#include "foundation/record_form.h"
#include "foundation/table_holders.h"

#include <QHash>
#include <QModelIndex>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class TxEdit;

namespace gw {

class CursorGridModel;
class GridControl;
class GridTableView;

class TFormGWUMain : public RecordForm, public ListingFormService {
    Q_OBJECT
public:
    explicit TFormGWUMain(QWidget *parent = nullptr);
    ~TFormGWUMain() override;

    void openTables();
    void closeTables();
    bool tablesOpen() const { return m_gwu.isOpen(); }

    // The list: "매물자료" (waiting listings) and "전체자료" (all).
    void showWaiting();
    void showAll();
    QString listCaption() const;
    int listedRows() const;
    // The current listing (0: none).
    quint32 currentRecNo() const { return m_recno; }
    QString currentKey();

    QString WorkDate;
    QString AreaCode = QStringLiteral(" 02");
    bool OpenedForCaller = false;
    bool clockRunning() const;

    // ListingFormService (the form is shown first).
    bool bringUpListingForCaller(const QString &listingKey, const QString &callerNumber,
                              const QString &clientName, bool hasClient) override;
    void bringUpListing(const QString &listingKey) override;
    bool OpenListingForCaller(const QString &listingKey, const QString &callerNumber,
                              const QString &clientName, bool hasClient);
    void ShowListing(const QString &listingKey);

protected:
    void applyMode(Mode mode) override;
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    EditedRecord editedRecord() override;
    std::optional<QList<const QWidget *>> controlsOf(const QString &field) const override;
    void displayRecord() override;
    bool deleteRecord() override;
    void moveRecord(int delta) override;
    void searchRecord() override;
    void listRecords() override { smsClick(); }

    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout (gwu_main_layout.cpp).
    void buildLayout();
    void buildGrid();
    TxEdit *edit(const char *name) const;
    QComboBox *combo(const char *name) const;
    QPlainTextEdit *memo(const char *name) const;

    // Saving (gwu_main_save.cpp).
    void SaveRecord();
    void writeFields(gwdb::Table &t);

    // The list.
    void setList(const QString &caption, const QByteArray &tag, const gwdb::Condition &filter);
    void selectRecNo(quint32 recno);
    QModelIndex shownIndexOf(quint32 recno) const;
    quint32 recnoOfIndex(const QModelIndex &index) const;
    void currentRowChanged();
    bool seekInList(const QString &key, const QString &caption);

    // Commands.
    bool needListing();
    void changeClick();
    void cancelClick();
    void smsClick();
    void changeWorkDate();
    void pickInto(const QString &key, TxEdit *target);
    void pickDate(TxEdit *target);
    void showHeaderDate();
    void readAreaCode();
    void writeAreaCode();
    void startClock();
    void stopClock();
    void tick();

    DataTable m_gwu;
    DataTable m_seek;
    bool m_reopenAfterMaintenance = false;
    TableHolderRegistration m_tableHolder{
        [this] {
            m_reopenAfterMaintenance = tablesOpen();
            closeTables();
        },
        [this] {
            if (std::exchange(m_reopenAfterMaintenance, false)) {
                openTables();
                showWaiting();
            }
        }};

    CursorGridModel *m_model = nullptr;
    GridControl *m_grid = nullptr;
    GridTableView *m_view = nullptr;
    QGroupBox *m_listBox = nullptr;
    QGroupBox *m_fieldBox = nullptr;
    QTimer *m_clock = nullptr;
    quint32 m_recno = 0;
    bool m_ignoreRowChange = false;
    QHash<QString, QWidget *> m_controls;
    QList<QWidget *> m_entryControls;
    QList<QWidget *> m_entryButtons;
    QList<QWidget *> m_browseButtons;
    QList<QWidget *> m_editButtons;
};

// The one instance of the process (created on first use, hidden) and its
// registration as the ListingFormService.
TFormGWUMain *FormGWUMain();
void RegisterListingForm();

} // namespace gw
