#include "foundation/in_place_grid.h"

namespace gw {

InPlaceGrid::InPlaceGrid(int rows, int columns, QWidget *parent) : QTableWidget(rows, columns, parent) {}

void InPlaceGrid::requestReload()
{
    if (m_storing > 0)
        m_refused = true;
    m_pending = true;
    if (!editing())
        reloadIfClosed();
}

bool InPlaceGrid::commitEditor(QWidget *editor)
{
    m_refused = false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !m_refused;
}

void InPlaceGrid::commitData(QWidget *editor)
{
    ++m_storing;
    QTableWidget::commitData(editor);
    --m_storing;
}

void InPlaceGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableWidget::closeEditor(editor, hint);
    // Not from here: the view may go on with the cell it was moving to
    // (a click on another cell stores the open one first).
    if (m_pending)
        QMetaObject::invokeMethod(this, [this] { reloadIfClosed(); }, Qt::QueuedConnection);
}

void InPlaceGrid::reloadIfClosed()
{
    // Still (or again) editing: the next close comes back here.
    if (!m_pending || editing())
        return;
    m_pending = false;
    if (m_reload)
        m_reload();
}

} // namespace gw
