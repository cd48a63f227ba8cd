// A grid edited in place whose store refuses a cell with a real modal box
// and asks for the rows to be read again (the row was deleted elsewhere):
// however the cell's editor is left (Enter, Tab, a click on another cell,
// the program's own commit), the rows are rebuilt only once the editor has
// closed, and a cell typed next into another row is stored.
#include "foundation/in_place_grid.h"

#include "core/action.h"
#include "core/gw_error.h"
#include "tests/support/focused.h"
#include "tests/support/modal_questions.h"

#include <QApplication>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Rows by name; the row "gone" was deleted elsewhere: storing into it is
// refused.
class RefusingGrid {
public:
    RefusingGrid() : grid(0, 2)
    {
        grid.setEditTriggers(QAbstractItemView::AnyKeyPressed);
        grid.setReload([this] { load(); });
        QObject::connect(&grid, &QTableWidget::cellChanged, &grid, [this](int row, int column) {
            RunAction([=, this] { store(row, column); });
        });
        load();
        grid.resize(400, 300);
        grid.show();
        QApplication::processEvents();
    }
    void load()
    {
        m_loading = true;
        grid.setRowCount(0);
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const int row = grid.rowCount();
            grid.insertRow(row);
            grid.setItem(row, 0, new QTableWidgetItem(it.key()));
            grid.setItem(row, 1, new QTableWidgetItem(it.value()));
        }
        m_loading = false;
    }
    int rowOf(const QString &name) const
    {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.item(row, 0)->text() == name)
                return row;
        return -1;
    }

    InPlaceGrid grid;
    // "gone" is shown but no longer stored.
    QMap<QString, QString> stored{{QStringLiteral("a"), {}}, {QStringLiteral("b"), {}}};

private:
    void store(int row, int column)
    {
        if (m_loading || column != 1)
            return;
        const QString name = grid.item(row, 0)->text();
        if (!stored.contains(name)) {
            grid.requestReload();
            throw UserError(QStringLiteral("삭제된 자료입니다."));
        }
        stored[name] = grid.item(row, 1)->text();
    }
    bool m_loading = false;
};

} // namespace

TEST(InPlaceGrid, ACellRefusedWhileItsEditorStoresIsReloadedAfterItClosesAndTheNextCellIsStored)
{
    const char *ways[] = {"Enter", "Tab", "click", "commitEditor"};
    for (const char *way : ways) {
        SCOPED_TRACE(way);
        RefusingGrid g;
        g.stored.insert(QStringLiteral("gone"), {});
        g.load();
        g.stored.remove(QStringLiteral("gone"));
        ModalQuestions modal;

        g.grid.setFocus();
        g.grid.setCurrentCell(g.rowOf(QStringLiteral("gone")), 1);
        QTest::keyClicks(FocusedIn(&g.grid), QStringLiteral("x"));
        QWidget *editor = FocusedIn(&g.grid);
        ASSERT_NE(editor, &g.grid);
        if (qstrcmp(way, "click") == 0) {
            const QRect cell = g.grid.visualRect(g.grid.model()->index(g.rowOf(QStringLiteral("a")), 0));
            QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, cell.center());
        } else if (qstrcmp(way, "commitEditor") == 0) {
            EXPECT_FALSE(g.grid.commitEditor(editor));
        } else {
            QTest::keyClick(editor, qstrcmp(way, "Tab") == 0 ? Qt::Key_Tab : Qt::Key_Return);
        }
        QApplication::processEvents();
        ASSERT_EQ(modal.boxes().size(), 1);
        EXPECT_EQ(modal.boxes().at(0).text, QStringLiteral("삭제된 자료입니다."));
        // Tab opened the next cell's editor: left without a change, it
        // closes and the rows are read then.
        if (FocusedIn(&g.grid) != &g.grid)
            QTest::keyClick(FocusedIn(&g.grid), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(g.rowOf(QStringLiteral("gone")), -1);

        g.grid.setFocus();
        g.grid.setCurrentCell(g.rowOf(QStringLiteral("b")), 1);
        QTest::keyClicks(FocusedIn(&g.grid), QStringLiteral("y"));
        QTest::keyClick(FocusedIn(&g.grid), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.stored.value(QStringLiteral("b")), QStringLiteral("y"));
        EXPECT_EQ(g.grid.item(g.rowOf(QStringLiteral("b")), 1)->text(), QStringLiteral("y"));
        EXPECT_EQ(modal.boxes().size(), 1);
    }
}
