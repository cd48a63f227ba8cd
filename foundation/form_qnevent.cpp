/*
 * Shows the event log read-only, as a snapshot taken when the form is shown. showEvent opens the
 * table and openLog copies its records into the model, so the grid itself does not read the table.
 * Closing the form empties the model and closes the table, and the next show reads the log anew.
 * closeLog can run twice, from done and from the destructor, and then finds nothing left to close.
 */
#include "foundation/form_qnevent.h"

#include "core/action.h"
#include "core/cp949.h"
#include "data/table_framework.h"
#include "data/tables_support.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace gw {

// The rows of the event table as read when the form was shown: the six
// fields of every visible record in natural order.
class EventLogModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Holds the whole log in memory, already decoded from CP949, so data() just hands out strings.
    // The walk runs the cursor past the last record; openLog moves it back.
    void load(gwdb::Cursor &cursor)
    {
        beginResetModel();
        m_rows.clear();
        for (bool ok = cursor.first(); ok; ok = cursor.next()) {
            QStringList row;
            for (const char *name : kFields)
                row.append(cp949::decode(cursor.text(name)));
            m_rows.append(row);
        }
        endResetModel();
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    // Qt asks for the children of a cell too; a flat table has to answer 0 for a valid parent,
    // here and in columnCount.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        // Each row holds one string for each of kFields, so a column below columnCount is in
        // range.
        return m_rows.at(index.row()).at(index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const titles[] = {"eDate", "eTime", "eDB", "eJob", "eBefore", "eAfter"};
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < 6)
            return QString::fromLatin1(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    // The order here is the column order and has to stay in step with titles and with the 6 in
    // columnCount and headerData.
    static constexpr const char *kFields[] = {"QNEVENT01", "QNEVENT02", "QNEVENT03",
                                              "QNEVENT04", "QNEVENT05", "QNEVENT06"};
    QList<QStringList> m_rows;
};

TFormQNEvent::TFormQNEvent(QWidget *parent)
    : QDialog(parent, Qt::Tool), m_table(std::make_unique<DataTable>())
{
    setObjectName(QStringLiteral("FormQNEvent"));
    setWindowTitle(QStringLiteral("이벤트관리자"));

    m_model = new EventLogModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_exit = new QPushButton(QStringLiteral("닫기"), this);
    m_exit->setObjectName(QStringLiteral("BitBtnExit"));
    // Buttons in a QDialog are auto-default otherwise, and Enter in the grid would close the form.
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(640, 420);
}

TFormQNEvent::~TFormQNEvent()
{
    // The model is a child object and is deleted by the base class after this body, so it can
    // still be cleared here.
    closeLog();
}

bool TFormQNEvent::isTableOpen() const
{
    return m_table->isOpen();
}

void TFormQNEvent::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A further show event while the table is open keeps the rows as first read.
    if (!m_table->isOpen())
        RunAction([this] { openLog(); });
}

void TFormQNEvent::openLog()
{
    OpenEventLog(*m_table);
    m_model->load(m_table->cursor());
    m_table->cursor().last();   // the table on its newest event, as the grid
    const int last = m_model->rowCount() - 1;
    // An empty log gives -1, and nothing is selected.
    if (last >= 0) {
        m_grid->selectRow(last);
        m_grid->scrollToBottom();
    }
}

void TFormQNEvent::done(int result)
{
    closeLog();
    QDialog::done(result);
}

void TFormQNEvent::closeLog()
{
    if (m_table && m_table->isOpen())
        m_table->close();
    if (m_model)
        m_model->clear();
}

} // namespace gw
