/*
 * Takes records that cannot be mailed out of the list's selection, then runs the label dialog on
 * the list's scope table and drops that table's filter however the dialog ends.
 */
#include "printing/list_labels.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "data/batch_writes.h"
#include "engine/cursor.h"
#include "engine/table.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/list_form.h"
#include "printing/form_dm.h"

#include <QTableView>

namespace gw {

void PrintListLabels(ListForm &list)
{
    const ListForm::GroupSelection selection = list.groupSelection();
    if (selection == ListForm::GroupSelection::Stop)
        return;
    if (selection == ListForm::GroupSelection::Some && list.selectionExists()) {
        gwdb::Cursor &c = list.scopeTable().cursor();
        const QByteArray key = cp949::encode(list.SelectionKey);
        QList<quint32> drop;
        // The record numbers are collected first, because clearing GWM99 takes a record out of the
        // very key range this loop walks.
        for (bool ok = c.seek(key); ok && c.paddedText("GWM99") == key; ok = c.next()) {
            const QByteArray dm = c.paddedText("GWM39").left(1);
            if (dm != "1" && dm != "2" && dm != "3")
                drop.append(c.recno());
        }
        gwdb::Table &t = list.scopeTable().table();
        const int field = t.fieldIndexOrThrow(u"GWM99");
        // In bounded batches, each under one table lock.
        qsizetype next = 0;
        // next moves on with each edit, so an empty drop writes nothing.
        WriteInBatches(t, [&] { return next < drop.size(); },
                       [&] { t.editRecord(drop[next++], [&] { t.setText(field, QByteArray()); }); });
        list.forgetSelected(drop);
        list.reloadKeeping();
        list.model()->repaintRows();
    }
    list.scopeOnCurrent();
    printing::TFormDM form(&list);
    form.SourceTable = &list.scopeTable();
    form.SelectFilter = list.selectionFilter();
    form.UseTarget = true;
    try {
        prompts().execDialog(&form);
    } catch (...) {
        // Repeats the cleanup below for an exception, or the filter would stay on the scope table.
        list.clearScopeFilter();
        throw;
    }
    list.clearScopeFilter();
    list.grid()->setFocus();
}

} // namespace gw
