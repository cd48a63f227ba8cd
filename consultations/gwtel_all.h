#pragma once
// TFormGWTelALL "마감(보관) 자료": the closed consultations of GWTLST.DBF,
// for all customers or for one (CustomerCode set by a customer form). Undo
// brings a record back into GWT.DBF; the selection dialog stamps GWT99.

#include "foundation/list_form.h"
#include "foundation/scope_dialog.h"

class QCheckBox;
class QComboBox;
class QMenu;
class TxEdit;

namespace gw {

class TFormGWTelALL : public ListForm {
    Q_OBJECT
public:
    explicit TFormGWTelALL(QWidget *parent = nullptr);
    ~TFormGWTelALL() override;

    // Set before showing.
    QString CustomerCode;          // as stored; empty: every closed record
    QWidget *NotesMemo = nullptr;  // the notes control handed to the editor

    void undoCommand();
    void notesCommand();
    void xlsCommand();
    void printCommand();
    void searchCommand();
    void sortCommand();
    void scopeCommand();
    void showAllCommand();

    // The base filter: closed records (and the customer's, when set).
    gwdb::Condition baseFilter() const;

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
    bool commandKey(int key) override;
    void afterOpen() override;
    void beforeClose() override;

private:
    void purgeMarked();
    void showFiltered(const gwdb::Condition &condition);
    gwdb::Cursor &listCursor();
    DataTable m_open;
    gwdb::Condition m_shown;
};

// "다중조건 범위": marks the closed records matching the ticked conditions.
class TFormGWTelAllScope : public ScopeDialog {
    Q_OBJECT
public:
    TFormGWTelAllScope(DataTable &target, const QString &stamp, QWidget *parent = nullptr);
    // The condition of the ticked rows (texts as data).
    gwdb::Condition condition() const;

protected:
    bool accepted() override;

private:
    DataTable &m_target;
    QString m_stamp;
    QCheckBox *m_check07, *m_check01, *m_check65, *m_check66, *m_check40;
    TxEdit *m_from, *m_to, *m_name, *m_phone, *m_address;
    QComboBox *m_state;
};

// The display-only items of a closed record's context menu: date and time,
// name, a separator, both consultation lines, and with processing the
// processing date, text and the fixed item "처리내용2".
void AddClosedRecordItems(QMenu &menu, const gwdb::Cursor &record, bool processing);

// Registers the closed browser as the customer forms' consultation history.
void RegisterConsultationHistory();

} // namespace gw
