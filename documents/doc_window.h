#pragma once
// What the two document windows share: running a record form as a modal
// window (through the prompts interface, so tests answer it), the labelled
// edits of their entry panels and the grid over a table.

#include "foundation/cursor_grid_model.h"

#include <QString>

#include <functional>

class QGridLayout;
class QPushButton;
class QTableView;
class QWidget;
class TxEdit;

namespace gw {

class RecordForm;

// Shows form modally inside a dialog of its caption and size; when the
// dialog ends the form is closed (its close handling runs).
int ExecRecordForm(RecordForm &form);
// Esc while browsing: ends the hosting dialog, or closes the window.
void CloseRecordForm(RecordForm &form);

// A label and a TxEdit named name with maxLength bytes (0: none) and text
// format, put at row/column of the grid layout.
TxEdit *AddLabelledEdit(QGridLayout *grid, int row, int column, const QString &caption, const char *name,
                        int maxLength, const QString &format = {});

// A read-only grid view named name over model, one whole row selected.
QTableView *MakeRecordGrid(QWidget *parent, const char *name, CursorGridModel *model);
// Selects the row of recno in the grid (no signal loop: the grid's own
// current-row handler runs once).
void SelectGridRecord(QTableView *grid, CursorGridModel *model, quint32 recno);

// A command button: no focus (keys stay in the fields), the hint as its
// tool tip, the command run inside the action handler.
QPushButton *MakeCommandButton(QWidget *owner, const char *name, const char *caption, const char *hint,
                               std::function<void()> command);

// The text with its leading blanks removed (how the forms store texts).
QString DropLeadingBlanks(const QString &text);

// A column of a text field as stored.
CursorGridModel::Column TextColumn(const char *field, const char *caption);
// The columns of document lines: number, date, item, standard (규격), the
// four amounts, rate and the total (LST17 + LST19), the total second when
// totalSecond (the lines window) or last (the party window's lower grid).
QList<CursorGridModel::Column> DocumentLineColumns(bool totalSecond);

// Moves the grid's current row by delta within its rows.
void MoveGridRow(QTableView *grid, CursorGridModel *model, int delta);

// A column of a whole-number field shown with a FormatAmount template.
CursorGridModel::Column AmountColumn(const char *field, const QString &caption, const QString &format);

} // namespace gw
