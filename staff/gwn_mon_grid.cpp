#include "staff/gwn_mon_grid.h"

#include "foundation/txedit.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace gw {

namespace {

// Whether Right (forward) or Left leaves the editor: the caret stands at
// that end of the text with nothing selected, or the whole text is
// selected (as when the cell was just entered).
bool atEdge(const TxEdit *edit, bool forward)
{
    const int length = int(edit->text().size());
    if (edit->hasSelectedText())
        return edit->selectionStart() == 0 && edit->selectionLength() == length;
    return edit->cursorPosition() == (forward ? length : 0);
}

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(AttendanceGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *edit = new TxEdit(parent);
        edit->setFrame(false);
        // Enter and Up/Down belong to the grid and the form, not to the
        // field's own moves between controls.
        edit->setKeyEnter(false);
        edit->setKeyArrow(false);
        edit->setMaxLength(m_grid->cellWidth(index.column()));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<TxEdit *>(editor)->SetText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<TxEdit *>(editor)->Text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *edit = qobject_cast<TxEdit *>(object);
        if (edit && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool right = key->key() == Qt::Key_Right;
            if ((right || key->key() == Qt::Key_Left) && key->modifiers() == Qt::NoModifier
                && atEdge(edit, right)) {
                m_grid->leaveEditor(edit, right ? 1 : -1);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    AttendanceGrid *m_grid;
};

} // namespace

AttendanceGrid::AttendanceGrid(int rows, int columns, QWidget *parent) : InPlaceGrid(rows, columns, parent)
{
    setItemDelegate(new CellDelegate(this));
}

void AttendanceGrid::setCellWidth(int column, int bytes)
{
    if (column >= m_widths.size())
        m_widths.resize(column + 1);
    m_widths[column] = bytes;
}

int AttendanceGrid::cellWidth(int column) const
{
    return m_widths.value(column);
}

void AttendanceGrid::leaveEditor(QWidget *editor, int step)
{
    const int row = currentRow();
    const int column = currentColumn();
    if (commitEditor(editor) && row >= 0)
        setCurrentCell(row, qBound(0, column + step, columnCount() - 1));
}

} // namespace gw
