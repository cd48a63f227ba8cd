#pragma once
// CustomerListForm: what the three customer lists over GWM.DBF (selection
// stamp GWM99) share. Each window is a subclass that holds its own
// differences: TFormGWMainALL and TFormGWmainSMS (customers/gwmain_all.h)
// and the delivery edition's TFormGWMainSMS2 (customers/gwmain_sms2.h).
//
// The base runs toggle (Enter / Space / double click), delete (F4), quick
// search (F5), sort (F6), cash book (F7), scope, show all, go to customer,
// list print and XLS export; the SMS exclusion (F8) and bulk SMS (F9) and
// the waybills are here for the windows that add them. Delete, sort, scope
// and the bulk SMS run on the list base's commands through the hooks here.
// Group commands work on the second cursor (scopeTable()) so that the grid
// does not move. The hooks' defaults are those of the general edition's
// lists.

#include "data/table_framework.h"
#include "foundation/list_form.h"

#include <memory>

namespace gw {

class TFormGWMainAllScope;

class CustomerListForm : public ListForm {
    Q_OBJECT
public:
    ~CustomerListForm() override;

    // The commands (each also behind its button and key).
    void searchCommand();
    void cashBookCommand();
    void showAllCommand();
    void goToCustomerCommand();
    void printCommand();
    void xlsCommand();
    void waybillCommand();
    void smsExclusionCommand();
    void bulkSmsCommand();

protected:
    // name: objectName and SORTORD section; iniName: the SORTORD file.
    CustomerListForm(const QString &name, const QString &caption, const QString &iniName, QWidget *parent);

    // The buttons after the window's own: go to customer, list print,
    // waybills (when the window has them) and export.
    void addGroupButtons(const QString &printCaption, const QString &xlsCaption, bool waybills);
    // The SMS exclusion and bulk SMS buttons, and their keys.
    void addSmsButtons();

    // The general edition's grid: the two leading columns of the window,
    // then the customer columns; the five columns sort and scope may show
    // start hidden.
    QList<CursorGridModel::Column> generalColumns(const QList<CursorGridModel::Column> &leading) const;
    QList<QByteArray> hiddenFields() const override;
    void afterOpen() override;
    void beforeClose() override;
    QString deleteQuestion(const gwdb::Cursor &record) override;
    void removeRecord(const gwdb::Cursor &record) override;
    // The general edition's sort dialog, then the columns shown and the
    // caption after the order.
    std::unique_ptr<SortDialog> makeSortDialog() override;
    void afterSort() override;
    // The general edition's scope dialog, and the receivables order and
    // caption after it.
    std::unique_ptr<ScopeDialog> makeScopeDialog() override;
    void afterScope(const ScopeDialog &scope) override;

    // --- the hooks of each window --------------------------------------
    // The quick search: the record chosen, 0 for none.
    virtual quint32 quickSearch();
    // The scope's mobile-only box starts ticked in the SMS lists.
    virtual bool scopeMobileOnly() const { return false; }
    // The export's columns and captions.
    virtual void exportColumns(QStringList &fields, QStringList &captions) const;

    // The window's scope dialog over the second cursor and the selection key.
    std::unique_ptr<ScopeDialog> preparedScope(std::unique_ptr<TFormGWMainAllScope> scope);
    QString currentCode();
    DataTable &eventLog() { return m_event; }

private:
    DataTable m_event;
};

} // namespace gw
