/*
 * Gives the document windows their common parts: hosting a RecordForm in a modal dialog, building
 * edits, buttons and grids, and describing grid columns. ExecRecordForm and CloseRecordForm belong
 * together: the first puts the form into a host dialog, the second finds that host through
 * window() and rejects it, which in turn closes the form. The grid helpers work on a view and its
 * CursorGridModel as a pair, so both arguments must belong to each other.
 */
#include "documents/doc_window.h"

#include "core/action.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"

#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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
    // As a plain widget the form is embedded in the dialog; with window flags it would stay a
    // window of its own.
    form.setWindowFlags(Qt::Widget);
    layout->addWidget(&form);
    host.resize(form.size());
    QObject::connect(&host, &QDialog::finished, &form, [&form] { form.close(); });
    const int result = prompts().execDialog(&host);
    // Closes the form also when execDialog returned without the dialog emitting finished. Close
    // handling can therefore run twice and must bear it.
    form.close();
    // The layout made the form a child of host. Without this the dialog's destructor would delete
    // a form that the caller owns.
    form.setParent(nullptr);
    return result;
}

void CloseRecordForm(RecordForm &form)
{
    // A form that is its own window is closed directly, even if it is a dialog itself; only a
    // separate host is rejected.
    if (auto *dialog = qobject_cast<QDialog *>(form.window()); dialog && dialog != static_cast<QWidget *>(&form))
        dialog->reject();
    else
        form.close();
}

TxEdit *AddLabelledEdit(QGridLayout *grid, int row, int column, const QString &caption, const char *name,
                        int maxLength, const QString &format)
{
    // Both widgets get their parent from the grid's layout. The pair takes two columns, so fields
    // side by side start two columns apart.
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
    // Keeps the current column; with no current cell yet its column is -1, which qMax turns into
    // 0.
    grid->setCurrentIndex(model->index(row, qMax(0, grid->currentIndex().column())));
}

QPushButton *MakeCommandButton(QWidget *owner, const char *name, const char *caption, const char *hint,
                               std::function<void()> command)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), owner);
    b->setObjectName(QLatin1String(name));
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    b->setFocusPolicy(Qt::NoFocus);
    // The owner is the context of the connection, so the command can no longer run once the owner
    // is gone.
    QObject::connect(b, &QPushButton::clicked, owner, guarded(std::move(command)));
    return b;
}

QString DropLeadingBlanks(const QString &text)
{
    int i = 0;
    // Only the plain blank is dropped: "  AB " becomes "AB ", and a text of blanks becomes empty.
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

CursorGridModel::Column TextColumn(const char *field, const char *caption)
{
    return {QByteArray(field), QString::fromUtf8(caption)};
}

CursorGridModel::Column AmountColumn(const char *field, const QString &caption, const QString &format)
{
    const QByteArray name(field);
    // Name and format are captured by copy because the model calls this long after the function
    // returned.
    return {name, caption, [name, format](const gwdb::Cursor &c) {
                return FormatAmount(format, c.integer(name)).trimmed();
            }};
}


QList<CursorGridModel::Column> DocumentLineColumns(bool totalSecond)
{
    const QString won = QStringLiteral("##,###,###,###0");
    const CursorGridModel::Column total{QByteArrayLiteral("LST99"), QStringLiteral("합계금액"),
                                        [won](const gwdb::Cursor &c) {
                                            return FormatAmount(won, c.integer("LST17") + c.integer("LST19")).trimmed();
                                        }};
    QList<CursorGridModel::Column> columns = {
        TextColumn("LST02", "문서번호"),
        TextColumn("LST10", "년도"),
        TextColumn("LST11", "월"),
        TextColumn("LST12", "일"),
        TextColumn("LST13", "품목"),
        TextColumn("LST14", "규격"),
        AmountColumn("LST15", QStringLiteral("단가"), QStringLiteral("##,###,###0")),
        AmountColumn("LST16", QStringLiteral("수량"), QStringLiteral("#,###,###0")),
        AmountColumn("LST17", QStringLiteral("공급가액"), won),
        AmountColumn("LST19", QStringLiteral("부가세액"), QStringLiteral("#,###,###,###0")),
        TextColumn("LST18", "세율(%)"),
    };
    if (totalSecond)
        columns.insert(4, total);
    else
        columns.append(total);
    return columns;
}

void MoveGridRow(QTableView *grid, CursorGridModel *model, int delta)
{
    const int rows = model->rowCount();
    if (rows == 0)
        return;
    // With no current row the index is -1, so a delta of 1 gives row 0. In 10 rows, row 3 moved by
    // 20 stops at 9.
    const int row = qBound(0, grid->currentIndex().row() + delta, rows - 1);
    grid->setCurrentIndex(model->index(row, 0));
}

} // namespace gw
