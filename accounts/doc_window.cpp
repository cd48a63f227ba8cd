/*
 * Runs record forms as modal dialogs and builds the labelled fields, grids and amount columns for
 * them. ExecRecordForm lends a form its caller owns to a temporary host dialog, and
 * CloseRecordForm ends a form whether or not it sits in such a host. The grid helpers work on a
 * CursorGridModel and find rows by record number.
 */
#include "accounts/doc_window.h"

#include "core/number_routines.h"
#include "core/prompts.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"

#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace gw {

int ExecRecordForm(RecordForm &form)
{
    QDialog host;
    host.setObjectName(form.objectName() + QStringLiteral("Host"));
    host.setWindowTitle(form.windowTitle());
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    form.setWindowFlags(Qt::Widget);
    layout->addWidget(&form);
    host.resize(form.size());
    QObject::connect(&host, &QDialog::finished, &form, [&form] { form.close(); });
    const int result = prompts().execDialog(&host);
    form.close();
    // The caller owns the form, so it must leave the host before the host goes out of scope, or Qt
    // would delete it as a child.
    form.setParent(nullptr);
    return result;
}

void CloseRecordForm(RecordForm &form)
{
    // A hosted form's window() is the host, a standalone form's is the form itself. Rejecting the
    // host emits finished, which closes the form through the connection made in ExecRecordForm.
    if (auto *dialog = qobject_cast<QDialog *>(form.window()); dialog && dialog != static_cast<QWidget *>(&form))
        dialog->reject();
    else
        form.close();
}

// A field takes two cells: column 2 puts the caption in 2 and the edit in 3.
TxEdit *AddLabelledEdit(QGridLayout *grid, int row, int column, const QString &caption, const char *name,
                        int maxLength, const QString &format)
{
    auto *label = new QLabel(caption);
    auto *edit = new TxEdit;
    edit->setObjectName(QLatin1String(name));
    if (!format.isEmpty())
        edit->setTextFormat(format);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

QTableView *MakeRecordGrid(QWidget *parent, const char *name, CursorGridModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->verticalHeader()->hide();
    return grid;
}

void SelectGridRecord(QTableView *grid, CursorGridModel *model, quint32 recno)
{
    const int row = model->rowOf(recno);
    if (row < 0)
        return;
    // With no current cell the column is -1, so column 0 is taken; otherwise the user's column is
    // kept.
    grid->setCurrentIndex(model->index(row, qMax(0, grid->currentIndex().column())));
}

CursorGridModel::Column AmountColumn(const char *field, const QString &caption, const QString &format)
{
    const QByteArray name(field);
    // The lambda holds its own copies of name and format because it runs after this function has
    // returned.
    return {name, caption, [name, format](const gwdb::Cursor &c) {
                return FormatAmount(format, c.integer(name)).trimmed();
            }};
}

} // namespace gw
