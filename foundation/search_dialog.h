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
// OK) or showList (several: the grid lists them). chooseOrList makes that
// choice for the records a search found, chooseByKey for a key's one record.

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

namespace gwdb {
class Condition;
}

namespace gw {

class DataTable;

// The records meeting the condition, in record order (the filter is cleared
// afterwards).
QList<quint32> MatchingRecords(DataTable &table, const gwdb::Condition &condition);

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
    // A dialog searching a table of its own: each opening opens it with
    // open (unless it is open) before prepare; the dialog's end closes it,
    // its filter cleared.
    void setOwnTable(DataTable &table, std::function<void(DataTable &)> open);
    // A dialog that may be opened for one name: when *name is not blank as
    // it opens, the dialog lists that name's holders, to look at, with the
    // items and the text locked. choosable: Enter or a double click in that
    // list still ends the dialog with the record (its OK stays disabled).
    void setPresetName(const QString *name, bool choosable = false)
    {
        m_presetName = name;
        m_presetChoosable = choosable;
    }
    // Called once per opening, after the remembered item was selected; the
    // default lists the preset name (setPresetName) or else shows the
    // prompt and focuses the edit.
    virtual void prepare();

    void showMessage(const QString &message);
    // "해당자료가 없습니다. 찾을 자료를 다시 입력하세요"
    void showNotFound();
    void choose(quint32 recno);

    // How a list asks for its rows' texts: all at once, or only for the rows
    // in view (listRecords), for lists that may be long.
    enum class ListRows { AtOnce, InView };
    // The end of a search that found these records (in this order): one is
    // chosen, several are listed (showList; OK enabled unless okEnabled is
    // false) with each row's texts from rowTexts. None shows nothing and
    // returns false: the dialog says so (showNotFound) or searches on.
    bool chooseOrList(const QList<quint32> &recnos, const std::function<QStringList(quint32)> &rowTexts,
                      bool okEnabled = true, ListRows rows = ListRows::AtOnce);
    // Chooses the record whose key in the tag begins with key (SeekKey);
    // without one shows missing.
    void chooseByKey(DataTable &table, const QString &tag, const QString &key, const QString &missing);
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
    // Chooses the record of the list's current row while OK is enabled;
    // onRow (Enter in the list, a double click) also in a choosable preset
    // list.
    void chooseCurrentRow(bool onRow = false);

    QButtonGroup *m_items;
    QLineEdit *m_edit;
    QLabel *m_message;
    QTableWidget *m_grid;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_blankAllowed = false;
    DataTable *m_ownTable = nullptr;
    std::function<void(DataTable &)> m_openOwnTable;
    const QString *m_presetName = nullptr;
    bool m_presetChoosable = false;
    QHash<int, QString> m_footerCounts;
    QList<quint32> m_recnos;   // the listed records, by row
};

} // namespace gw
