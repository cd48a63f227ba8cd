/*
 * Shows a list of postal codes with their addresses and lets the user pick one. The rows go in
 * through setRows, and currentRow gives the chosen one. m_rows is kept beside the grid, so that a
 * row number of the grid is also an index into the list. The button, a double click and the keys
 * all confirm through m_ok.
 */
#include "foundation/form_postcode.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

TFormPostCode::TFormPostCode(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormPostCode"));
    setWindowTitle(QStringLiteral("우편번호 검색 (우정사업본부 도로명주소)"));

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("우편번호"), QStringLiteral("                      주      소")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_ok = new QPushButton(QStringLiteral("확 인"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취 소"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { m_ok->click(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(560, 360);
}

void TFormPostCode::setRows(const QList<RoadAddressRow> &rows)
{
    // List and grid must keep the same order: if the grid sorted its rows itself, currentRow would
    // return another address than the marked one.
    m_rows = rows;
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(rows[i].zipCode));
        m_grid->setItem(i, 1, new QTableWidgetItem(rows[i].address));
    }
    m_grid->setUpdatesEnabled(true);
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

int TFormPostCode::rowCount() const
{
    return int(m_rows.size());
}

RoadAddressRow TFormPostCode::currentRow() const
{
    if (m_rows.isEmpty())
        return {};
    // The grid gives -1 when no cell is current, and that is taken as row 0. value() returns an
    // empty row for an index outside the list.
    const int row = m_grid->currentRow();
    return m_rows.value(row < 0 ? 0 : row);
}

bool TFormPostCode::previewKeyRelease(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F12) {
        // click() does nothing on a disabled button, so disabling m_ok would stop the keys and the
        // double click too.
        m_ok->click();
        return true;
    }
    return false;
}

} // namespace gw
