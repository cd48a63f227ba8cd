#pragma once
// CustomerListForm: what the three customer lists over GWM.DBF (selection
// stamp GWM99) share. Each window is a subclass that holds its own
// differences: TFormGWMainALL and TFormGWmainSMS (customers/gwmain_all.h)
// and the delivery edition's TFormGWMainSMS2 (customers/gwmain_sms2.h).
//
// The base runs toggle (Enter / Space / double click), delete (F4), quick
// search (F5), sort (F6), cash book (F7), scope, show all, go to customer,
// list print and XLS export; the SMS exclusion (F8) and bulk SMS (F9) and
// the waybills are here for the windows that add them. Group commands work
// on the second cursor (scopeTable()) so that the grid does not move. The
// hooks' defaults are those of the general edition's lists.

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
    void deleteCommand();
    void searchCommand();
    void sortCommand();
    void cashBookCommand();
    void scopeCommand();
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
    bool smsCommandKey(int key);

    // The general edition's grid: the two leading columns of the window,
    // then the customer columns; the five columns sort and scope may show
    // start hidden.
    QList<CursorGridModel::Column> generalColumns(const QList<CursorGridModel::Column> &leading) const;
    CursorGridModel::Column selectionColumn(const QString &caption) const;
    QList<QByteArray> hiddenFields() const override;
    bool commandKey(int key) override;
    void afterOpen() override;
    void beforeClose() override;

    // --- the hooks of each window --------------------------------------
    // The quick search: the record chosen, 0 for none.
    virtual quint32 quickSearch();
    // The sort dialog over the grid's order, and the columns and caption
    // after it.
    virtual void runSort();
    // The scope dialog of the window's edition, and what the list does
    // after it ended with OK.
    virtual std::unique_ptr<TFormGWMainAllScope> makeScope();
    virtual void afterScope(const TFormGWMainAllScope &scope);
    // The scope's mobile-only box starts ticked in the SMS lists.
    virtual bool scopeMobileOnly() const { return false; }
    // The export's columns and captions.
    virtual void exportColumns(QStringList &fields, QStringList &captions) const;

    QString currentCode();
    DataTable &eventLog() { return m_event; }

private:
    // After the order changed (sort, scope): columns shown, the caption.
    void afterOrderChange();

    DataTable m_event;
};

} // namespace gw
