#pragma once
// A grid whose cells are edited in place. Storing a cell's text may be
// refused (the record deleted, changed or held elsewhere); the refusal's
// box runs its own event loop while the view is still storing the text and
// holds the editor, so rebuilding the rows then frees the items and the
// editor under the view. A reload asked for while an editor is open or
// storing therefore waits until the editor has closed.

#include <QTableWidget>

#include <functional>

namespace gw {

class InPlaceGrid : public QTableWidget {
public:
    InPlaceGrid(int rows, int columns, QWidget *parent = nullptr);

    // What reads the rows again.
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }
    // Reads the rows again now when no editor is open; otherwise once the
    // editor has closed (several requests meanwhile read them once).
    void requestReload();

    // Stores the open editor's text into its cell and closes it; false when
    // the store was refused (it asked for the rows to be read again).
    bool commitEditor(QWidget *editor);

protected:
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool editing() const { return m_storing > 0 || state() == EditingState; }
    void reloadIfClosed();

    std::function<void()> m_reload;
    int m_storing = 0;
    bool m_pending = false;
    bool m_refused = false;
};

} // namespace gw
