#pragma once
// SearchDialog: the skeleton of the quick-search dialogs. A radio group of
// search items "RadioGroupScope" (Alt+1 ... Alt+n), the search text
// "EditData" (Enter searches, F8 selects it), the message label "LabelRet",
// the result grid "DBGrid1" (hidden until a list is shown; Enter or a double
// click chooses a row), "BitBtnOK" (F12; enabled while a list is shown) and
// "BitBtnCancel" (Esc). The chosen item is remembered per workstation as
// the found option named after the dialog (its objectName).
//
// The grid can show counts of the listed rows under columns, in its footer
// "DBGrid1Footer" (setFooterCount).
//
// A dialog supplies the grid's columns and search(), which ends in one of:
// showMessage (nothing to choose), choose (one record: the dialog closes with
// OK) or showList (several: the grid lists them).

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <QHash>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace gw {

class SearchDialog : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    SearchDialog(const QString &name, const QString &caption, const QStringList &items,
                 const QStringList &columns, QWidget *parent = nullptr);
    ~SearchDialog() override;

    // Result: the chosen record number (valid after OK).
    quint32 FoundRecNo = 0;

    int searchItem() const;          // 0-based
    void setSearchItem(int item);
    QLineEdit *searchEdit() const { return m_edit; }
    QLabel *messageLabel() const { return m_message; }
    QTableWidget *grid() const { return m_grid; }

    // Runs the search with the edit's text (Enter in the edit).
    void runSearch();

    // The footer's text under a column while a list shows (empty without a
    // count there).
    QString footerText(int column) const;

    static constexpr int kCollapsedHeight = 142;
    static constexpr int kListHeight = 330;

protected:
    // Search with the trimmed text (never empty, unless blank searches are
    // allowed).
    virtual void search(int item, const QString &text) = 0;
    // A dialog whose blank text still selects (a period alone) allows it.
    void setBlankSearchAllowed(bool on) { m_blankAllowed = on; }
    // Called once per opening, after the remembered item was selected; the
    // default shows the prompt and focuses the edit.
    virtual void prepare();

    void showMessage(const QString &message);
    void choose(quint32 recno);
    void clearList();
    void addRow(quint32 recno, const QStringList &values);
    // Lists the records (in this order) in place of clearList and addRow,
    // for lists that may be long: a row's texts are asked of rowTexts only
    // when the row comes into view (or a type-ahead search needs them).
    void listRecords(const QList<quint32> &recnos, std::function<QStringList(quint32)> rowTexts);
    // Shows the rows added since clearList with the count message; OK is
    // enabled unless okEnabled is false.
    void showList(qint64 count, bool okEnabled = true);
    void setItemsEnabled(bool on);
    // The count of listed rows under a column, through a number pattern
    // ("#,#0 건").
    void setFooterCount(int column, const QString &pattern);

    // Each opening starts from the remembered item, a blank text and no
    // list; a restore from minimised keeps item, text and list.
    void firstShow() override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void chooseCurrentRow();

    QButtonGroup *m_items;
    QLineEdit *m_edit;
    QLabel *m_message;
    QTableWidget *m_grid;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_blankAllowed = false;
    QHash<int, QString> m_footerCounts;
    QList<quint32> m_recnos;   // the listed records, by row
};

} // namespace gw
