#pragma once
// LedgerForm: what the cash-book, receipts and fixed-item windows share on
// top of RecordForm: the entry panel's captions and light blue browse
// colour, the command buttons, the modal run in a dialog of its own
// (through prompts(), at the window's stored position) and the keys:
// F9 prints while browsing, F2 while adding does nothing (F12 saves), and
// Esc acts on its release (cancel while editing, close while browsing).
//
// No lock is held while the user types. When an edit (F3) begins, the
// record form reads the entry again and shows it as stored; the form notes
// it for the guarded edit (data/guarded_edit.h) with the values its book
// guards: every field but the balances a recompute writes and the book key,
// which are never compared, the values that follow from others marked
// derived (made again by the book from the merged entry). The save is the
// one guarded write of the entry (a book's first in its batch, under the
// table's write lock, before anything else is written), value by value: a
// value changed
// only elsewhere is kept, one changed only here is written. When anything
// was changed elsewhere nothing is written at first and the record form's
// merge follows (record_form.h): the stored entry with this edit's values
// in it is shown through the form's own display and saved again without a
// question; a value changed on both sides is named in the question (yes:
// the edit ends and the stored entry is shown; no: the merged entry stays,
// so a second F12 saves it knowingly). An entry deleted or moved to
// another book meanwhile is refused with a message that says which, and
// the edit stays. A delete is refused when anything of the entry its
// question showed changed meanwhile (the guarded write's Refuse policy).

#include "foundation/record_form.h"

#include <functional>

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QPushButton;
class QTableView;
class TxEdit;

namespace gw {

class CursorGridModel;
class DataTable;

class LedgerForm : public RecordForm {
    Q_OBJECT
public:
    // defaultTop / defaultLeft: where the window opens without a stored
    // position.
    LedgerForm(const QString &name, const QString &caption, const QString &browseCaption,
               int defaultTop, int defaultLeft, QWidget *parent = nullptr);

    // Runs the form modally in a dialog through prompts(); the position is
    // restored (and stored on close when storePosition). Returns the
    // dialog's result.
    // centreOn: the dialog opens centred on that window (else where it was
    // stored, or at the form's default place).
    int execModal(bool storePosition, bool stayOnTop, const QWidget *centreOn = nullptr);

    QTableView *grid() const { return m_grid; }
    // The grid's current record (0: none).
    quint32 currentRecNo() const;
    // Puts the grid on the row of recno (the last row when not shown).
    void goRecord(quint32 recno);

protected:
    // The window is closing (modal dialog or own close): write options,
    // close tables.
    virtual void leaving() {}
    virtual void printCommand() {}
    // The table of the form's entries.
    virtual DataTable &entryTable() = 0;

    // What the entry held when the edit began (unset while adding).
    const GuardedEdit &editGuard() const { return m_editNote.guard; }
    // The values the entry's writes guard (empty: every field); a book
    // leaves out its balance fields.
    virtual QList<GuardedValue> entryValues() const { return {}; }
    // The entry is shown through the table's cursor that displayRecord
    // reads; a book refuses an entry whose key (GWLST01) is neither the one
    // noted nor the book's own now.
    EditedRecord editedRecord() override;
    EditNote *editNote() override;
    void showStored(quint32 recno) override;
    // Notes entry recno as the entry table's cursor holds it (what a
    // delete's question showed; the cursor goes there when it is not
    // there), for the check of its write. Throws RecordGoneElsewhere when
    // it is deleted or gone.
    GuardedEdit noteEntry(quint32 recno);
    // Runs a save or delete that checks the entry against a note (see
    // above); true when it went through. The other errors go on, and so
    // does a save's RecordChangedElsewhere: the record form merges it.
    bool runGuarded(const std::function<void()> &write);
    // Reads the rows again and shows the entry recno as stored.
    virtual void reloadEntries(quint32 recno);

    void closeForm() override;
    // Shown as a window of its own (not in its dialog): at its position.
    void firstShow() override;
    void moveRecord(int delta) override;
    void closeEvent(QCloseEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;
    void applyMode(Mode mode) override;

    // Builds the grid; its model is set once the tables are open (owned
    // by the form). The model reads the table: a form drops it before its
    // tables close (and in its destructor).
    QTableView *makeGrid();
    void setGridModel(CursorGridModel *model);
    void dropGridModel();
    // After a delete: reads the rows again and stands on the row the
    // deleted one had (or the new last row).
    void reloadKeepingRow(int row);
    // The entry panel: the mode caption above two columns of fields.
    QWidget *makePanel(QGridLayout *&left, QGridLayout *&right, QVBoxLayout *&panelLayout);
    CursorGridModel *m_model = nullptr;
    // A caption and a TxEdit in the entry panel's row.
    TxEdit *addField(QGridLayout *layout, int row, const char *name, const QString &caption,
                     const QString &format, int maxBytes);
    QPushButton *addButton(const char *name, const QString &caption, const QString &hint,
                           const std::function<void()> &command);
    // The command row: add, edit, delete, the form's own browse commands
    // (`extra` adds them), print, save, cancel, exit.
    QHBoxLayout *commandRow(const std::function<void(QHBoxLayout *)> &extra = {}, bool withPrint = true);
    // A browse command in the row (enabled while browsing).
    QPushButton *addBrowseButton(QHBoxLayout *row, const char *name, const QString &caption,
                                 const QString &hint, const std::function<void()> &command);
    // Whether the grid stands on an entry (its `kindField` not blank).
    virtual bool hasCurrentEntry() { return currentRecNo() != 0; }
    TxEdit *field(const char *name) const;
    // The pick list of trade texts (QNLST03): a picked value fills target
    // and the focus goes to next (when given).
    void pickTradeText(TxEdit *target, TxEdit *next);
    // Enter while editing in `target` when it is empty (blank or ".  ."):
    // opens the pick list; true when it did.
    bool pickOnEmptyEnter(QKeyEvent *event, TxEdit *target, TxEdit *next);

    // Fields enabled while editing, light blue while browsing.
    QList<QWidget *> m_entryFields;
    // Enabled while browsing / while editing.
    QList<QWidget *> m_browseControls;
    QList<QWidget *> m_editControls;

    static void setFieldText(TxEdit *edit, const QString &text);
    static QString trimRight(const QByteArray &cp949Text);

private:
    QString m_browseCaption;
    int m_defaultTop;
    int m_defaultLeft;
    bool m_placed = false;
    QTableView *m_grid = nullptr;
    QDialog *m_host = nullptr;
    bool m_left = false;
    EditNote m_editNote;
};

// The amount with "," thousands separators; 0 shows as an empty text
// when zeroEmpty.
QString GroupedAmount(qint64 value, bool zeroEmpty = false);

} // namespace gw
