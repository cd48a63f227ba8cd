#pragma once
// ListForm: the base of the list windows. A read-only grid "DBGrid" over a
// cursor model of one table, the column of the current order painted
// yellow, the record counter "StaticTextRec" ("%d / %d"), the caption label
// "LabelMain", a row of command buttons and "BitBtnExit" (Esc).
//
// The selection stamp: the window owns a ten-character key (SelectionKey,
// MakeTimeStampId, one no other open list holds: data/selection_keys.h); a
// row is selected when its stamp field holds the key. Enter or Space on the
// grid (or a double click) toggles the current row under its record lock
// and moves one row down; a row stamped by another list still at work is
// taken only after asking. showAll() takes a new key.
// Group commands work on a second cursor of the same table (scopeTable()),
// so that the grid's cursor never moves; selectionExists() asks by a seek
// on the stamp's tag.
//
// Other workstations: a record holds one stamp, so another workstation's
// list can take a selected row over. The window keeps the rows it selected
// (toggles, the scope); a group command first counts what carries the key
// against them (groupSelection): rows taken meanwhile are named, and the
// user goes on with the rest or stops, before anything is printed, sent or
// exported.
//
// StartRecNo (set before showing; 0 or less: the last record of the order)
// and ChosenRecNo (set on close when StartRecNo was above 0). The order is
// remembered per workstation: the program folder's LOG/GWMAIN.INI (or the Setup's file), section
// = the form's objectName, key SORTORD.
//
// While a report walks the second cursor (holdForReport) the grid keeps
// its updates and the window refuses to close.
//
// The commands the person lists (customers, staff) share run here on the
// window's hooks: the delete of the current record (its question and what
// a delete removes), the sort dialog (and what follows it), the scope
// dialog with the question whether to show only what it selected, and the
// bulk SMS over the second cursor. A command key given with a button runs
// the button's command.

#include "data/selection_keys.h"
#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace gw {

class ScopeDialog;
class SortDialog;
class TFormChangeNo;

class ListForm : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    struct Setup {
        QString name;                 // objectName, position and SORTORD section
        QString caption;              // window title
        QByteArray stampField;        // "GWM99"
        int defaultOrder = 1;         // SORTORD default
        QString sortKey = QStringLiteral("SORTORD"); // the order's key in GWMAIN.INI
        QString iniName = QStringLiteral("GWMAIN.INI"); // the SORTORD file of the program folder's LOG
        std::function<void(DataTable &)> opener;
    };

    ListForm(Setup setup, QWidget *parent = nullptr);
    ~ListForm() override;

    quint32 StartRecNo = 0;
    quint32 ChosenRecNo = 0;
    QString SelectionKey;

    QTableView *grid() const { return m_grid; }
    CursorGridModel *model() const { return m_model; }
    QLabel *captionLabel() const { return m_caption; }
    DataTable &table() { return m_table; }
    DataTable &scopeTable() { return m_scope; }

    // The current row's record number (0: none) and moving to a record.
    quint32 currentRecNo() const;
    void goRecord(quint32 recno);
    // Reloads the model keeping the current record.
    void reloadKeeping();

    // The commands every list has.
    void toggleCurrent();
    void showAll();
    // The grid shows only the selection (until showAll) and stands on its
    // first row.
    void showSelectionOnly();
    bool selectionExists();
    // A new key (one no open list holds) and nothing selected.
    void renewSelectionKey();
    // What a group command takes: the records carrying the key, counted
    // against the rows the window selected. Rows another workstation took
    // (or deleted) meanwhile leave the window's selection and the grid
    // shows them again as they are; the user is told how many and goes on
    // with the rest (Some) or stops (Stop); when none is left the command
    // stops after saying so. None: nothing carries the key.
    enum class GroupSelection { None, Some, Stop };
    GroupSelection groupSelection();
    // Rows a command of the window's own unselected (the labels' walk).
    void forgetSelected(const QList<quint32> &recnos);
    // stamp field = key
    gwdb::Condition selectionFilter() const;
    // The second cursor in natural order, its filter cleared and then set
    // to the selection filter when withSelection.
    gwdb::Cursor &prepareScope(bool withSelection);
    // The second cursor ordered like the grid (by tag name), first record.
    void orderScopeLikeGrid();
    // The second cursor as the grid shows it: the grid's order and filter,
    // standing on the grid's current record (the first one without a
    // current record).
    gwdb::Cursor &scopeOnCurrent();
    void clearScopeFilter();
    // The Excel export of the scope cursor as the caller prepared it, with
    // these fields and captions (columns not locked, the list's name as the
    // export's memory); the scope filter is cleared afterwards.
    void exportScope(const QStringList &fields, const QStringList &captions);
    // The key change of the current record: the "REP" right, TFormChangeNo
    // over keyField, then change (the record, and whatever follows it) under
    // a wait cursor; the grid reloaded on the changed record or the next
    // one, and change's note (if any) shown.
    void changeKey(const QString &keyField, const std::function<QString(const TFormChangeNo &)> &change);
    // Paints the grid column whose field names the current tag.
    void paintOrderColumn();
    // Shows a hidden column by field name.
    void showColumn(const QByteArray &field);
    int columnOf(const QByteArray &field) const;
    // A grid column as wide as chars characters of the grid's font.
    void setColumnChars(const QByteArray &field, int chars);
    // The width of chars characters of widget's font, with the cell's margins.
    static int charsWidth(const QWidget *widget, int chars);

    void holdForReport(bool hold);
    bool reportRunning() const { return m_holds > 0; }

    // --- the person lists' commands (list_form_commands.cpp) -------------
    // Delete: the "DEL" right, the current record, the yes / no question of
    // deleteQuestion, then removeRecord and the grid reloaded in place.
    void deleteCurrent();
    // Sort: the window's sort dialog, the grid reloaded on its record, then
    // afterSort.
    void chooseOrder();
    // Scope: a new selection key, the window's scope dialog; after OK with
    // matches the question "전체 %1개중에 ... 선택된 자료만 보시겠습니까?" (Yes
    // shows only the selection, No reloads the grid) and, after any OK,
    // afterScope. The rows repainted and the focus on the grid.
    void chooseSelection();
    // Selection or all, for a group command: with a selection the second
    // cursor is filtered to it in the grid's order; without one the
    // command's question decides (Yes: every record, in the stamp's order).
    // The cursor stands on its first record; false on No.
    bool selectionOrAll(const QString &question);
    // Runs a group command's work on the second cursor; afterwards the grid
    // takes the focus back, and the cursor's filter is cleared (also when
    // the work fails).
    void runOnScope(const std::function<void()> &work);
    // The bulk SMS over the second cursor as the caller prepared it: its
    // records are the recipients (name GWM01, phone GWM12, birth date
    // GWM08, the person tables' fields), the caller-ID pop-up held while the
    // dialog shows; then as runOnScope, and the message when no SMS module
    // is registered.
    void openScopeSms(const QString &replyNumber);

protected:
    // The grid columns; hidden ones are hidden after the model is made.
    virtual QList<CursorGridModel::Column> gridColumns() const = 0;
    virtual QList<QByteArray> hiddenFields() const { return {}; }
    // A key the window sees before its controls; true when handled. By
    // default the command of the button given that key.
    virtual bool commandKey(int key);
    // After the tables opened and the model stands on its start row.
    virtual void afterOpen() {}
    virtual void beforeClose() {}

    // The hooks of the shared commands. The question asked before deleting
    // the record the cursor stands on, and the delete itself (the record
    // and whatever goes with it).
    virtual QString deleteQuestion(const gwdb::Cursor &record);
    virtual void removeRecord(const gwdb::Cursor &record);
    // The sort dialog over model(), and what the window does after it
    // (default: the order's column painted).
    virtual std::unique_ptr<SortDialog> makeSortDialog();
    virtual void afterSort();
    // The scope dialog over scopeTable() stamping SelectionKey, and what the
    // window does after it ended with OK.
    virtual std::unique_ptr<ScopeDialog> makeScopeDialog();
    virtual void afterScope(const ScopeDialog &scope);

    // The grid column "선택" (or caption) of a row carrying the selection key.
    CursorGridModel::Column selectionColumn(const QString &caption) const;

    // A command button in the button row (no focus, not a default button);
    // the command runs inside the action handler. key (0: none): a key that
    // runs the command as well.
    QPushButton *addButton(const char *name, const QString &caption, const QString &hint,
                           const std::function<void()> &command, int key = 0);
    QHBoxLayout *hintRow() const { return m_hints; }

    void firstShow() override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void openTables();
    void closeTables();
    void updateCounter();
    QString sortIniPath() const;
    QSet<quint32> recordsCarryingKey();

    Setup m_setup;
    DataTable m_table;
    DataTable m_scope;
    CursorGridModel *m_model = nullptr;
    QTableView *m_grid;
    QLabel *m_caption;
    QLabel *m_counter;
    QGridLayout *m_buttons;
    QHBoxLayout *m_hints;
    gwdb::Condition m_gridFilter;
    QHash<int, std::function<void()>> m_keyCommands;
    int m_holds = 0;
    bool m_opened = false;
    SelectionKeyHold m_keyHold;
    // The rows this window selected and still shows as selected.
    QSet<quint32> m_selected;
};

} // namespace gw
