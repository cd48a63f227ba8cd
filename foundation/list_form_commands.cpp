// ListForm: the commands the person lists share, and their hooks' defaults.

#include "foundation/list_form.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "data/query_routines.h"
#include "foundation/customer_services.h"
#include "foundation/person_records.h"
#include "foundation/record_form.h"
#include "foundation/scope_dialog.h"
#include "foundation/sort_dialog.h"

#include <QTableView>

namespace gw {

// Runs the command stored for the key and returns true; a key without one returns false and
// nothing runs, which leaves the key to the caller.
bool ListForm::commandKey(int key)
{
    const auto command = m_keyCommands.constFind(key);
    if (command == m_keyCommands.cend())
        return false;
    (*command)();
    return true;
}

// The mark is worked out whenever a cell is read, by comparing the record's stamp with the current
// SelectionKey. Once the key is renewed, a repaint is enough to make the old marks disappear; no
// record has to be rewritten.
CursorGridModel::Column ListForm::selectionColumn(const QString &caption) const
{
    return {m_setup.stampField, caption, [this](const gwdb::Cursor &c) {
                return cp949::decode(c.paddedText(m_setup.stampField)) == SelectionKey ? QStringLiteral("선택")
                                                                                      : QString();
            }};
}

// --- delete ---------------------------------------------------------------

QString ListForm::deleteQuestion(const gwdb::Cursor &)
{
    // The default for lists without a delete command: an empty question here and a removeRecord
    // that does nothing. A list that deletes needs both hooks.
    return {};
}

void ListForm::removeRecord(const gwdb::Cursor &) {}

void ListForm::deleteCurrent()
{
    // The right is checked before anything is read or asked; without it the command ends here.
    if (!RecordForm::checkRight(QStringLiteral("DEL")))
        return;
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return;
    gwdb::Cursor &c = m_table.cursor();
    // The cursor goes to the grid's record first, because deleteQuestion and removeRecord both
    // work on the cursor's current record.
    c.go(recno);
    if (!AskYesNo(deleteQuestion(c)))
        return;
    removeRecord(c);
    // A number left in m_selected would later be counted by groupSelection as a record lost to
    // another workstation.
    m_selected.remove(recno);
    reloadKeeping();
}

// --- sort and scope ---------------------------------------------------------

std::unique_ptr<SortDialog> ListForm::makeSortDialog()
{
    // With no dialog chooseOrder returns at once, so the list is neither reloaded nor repainted.
    return nullptr;
}

void ListForm::afterSort()
{
    paintOrderColumn();
}

void ListForm::chooseOrder()
{
    const std::unique_ptr<SortDialog> sort = makeSortDialog();
    if (!sort)
        return;
    // The dialog's result is not looked at: the reload and afterSort follow a cancel as well.
    prompts().execDialog(sort.get());
    reloadKeeping();
    afterSort();
}

std::unique_ptr<ScopeDialog> ListForm::makeScopeDialog()
{
    return nullptr;
}

void ListForm::afterScope(const ScopeDialog &) {}

void ListForm::chooseSelection()
{
    // The old selection ends before the dialog opens, so cancelling the dialog does not bring it
    // back. The repaint takes the old marks off the grid behind it.
    renewSelectionKey();
    m_model->repaintRows();
    const std::unique_ptr<ScopeDialog> scope = makeScopeDialog();
    if (scope && prompts().execDialog(scope.get()) == QDialog::Accepted) {
        // The key is new: what carries it is what the scope selected.
        m_selected = recordsCarryingKey();
        // With no match there is no question and no reload, but afterScope still runs for the
        // accepted dialog.
        if (scope->MatchCount > 0) {
            const QString question = QStringLiteral("전체 %1개중에\r%2개의 자료가 선택되었습니다.\r\r선택된 자료만 보시겠습니까?")
                                         .arg(CountRecords(m_table, false))
                                         .arg(scope->MatchCount);
            if (AskYesNo(question))
                showSelectionOnly();
            else
                reloadKeeping();
        }
        afterScope(*scope);
    }
    m_model->repaintRows();
    m_grid->setFocus();
}

// --- group commands ---------------------------------------------------------

void ListForm::renewSelectionKey()
{
    // The key and m_selected change together, since m_selected lists records stamped with the
    // current key. Records with the old stamp keep it but no longer match.
    SelectionKey = m_keyHold.takeFresh();
    m_selected.clear();
}

QSet<quint32> ListForm::recordsCarryingKey()
{
    QSet<quint32> carrying;
    // A scope table that is not open gives an empty set, which groupSelection takes as no
    // selection.
    if (!m_scope.isOpen())
        return carrying;
    // A cursor of its own: the second cursor may be standing ready for a
    // command that is reading it.
    gwdb::Cursor c(m_scope.table(), m_scope.index());
    c.setOrder(m_setup.stampField);
    const QByteArray key = cp949::encode(SelectionKey);
    // In the stamp's order equal keys stand together, so the walk starts at the first match and
    // ends at the first other stamp. Both sides are trimmed because the field's text comes padded.
    for (bool ok = c.seek(key) && c.found(); ok && c.paddedText(m_setup.stampField).trimmed() == key.trimmed();
         ok = c.next())
        carrying.insert(c.recno());
    return carrying;
}

ListForm::GroupSelection ListForm::groupSelection()
{
    // The stamps in the table decide, not what this list remembers. If 5 records were selected
    // here and 2 of them have lost the stamp since, shown is 5 and lost is 2, and the user is
    // asked whether to go on with the rest.
    const QSet<quint32> carrying = recordsCarryingKey();
    const qsizetype shown = m_selected.size();
    m_selected.intersect(carrying);
    const qsizetype lost = shown - m_selected.size();
    if (lost > 0) {
        // The list is brought up to date before the message, so the user sees the remaining marks
        // while answering.
        reloadKeeping();
        m_model->repaintRows();
        if (carrying.isEmpty()) {
            ShowInfoMessage(QStringLiteral("이 목록에서 선택한 %1건은 모두 그사이 다른 작업자가 선택하거나 삭제하여 "
                                           "선택에서 빠졌습니다. 확인요망")
                                .arg(shown));
            return GroupSelection::Stop;
        }
        if (!AskYesNo(QStringLiteral("이 목록에서 선택한 %1건 중 %2건은 그사이 다른 작업자가 선택하거나 삭제하여 "
                                     "선택에서 빠졌습니다.\r\r남은 %3건으로 계속하시겠습니까?")
                          .arg(shown)
                          .arg(lost)
                          .arg(carrying.size())))
            return GroupSelection::Stop;
    }
    // None is reached when nothing was lost and nothing carries the key; a selection lost entirely
    // has already ended in Stop above.
    return carrying.isEmpty() ? GroupSelection::None : GroupSelection::Some;
}

void ListForm::forgetSelected(const QList<quint32> &recnos)
{
    for (const quint32 recno : recnos)
        m_selected.remove(recno);
}

bool ListForm::selectionOrAll(const QString &question)
{
    // On true the scope cursor stands at the first record the command is to work on, filtered to
    // the selection or over the whole table. On false the user has declined and the command must
    // not run.
    switch (groupSelection()) {
    case GroupSelection::Stop:
        return false;
    case GroupSelection::Some:
        prepareScope(true);
        orderScopeLikeGrid();
        break;
    case GroupSelection::None:
        if (!AskYesNo(question))
            return false;
        // Every record goes, in the stamp's order.
        m_scope.cursor().clearFilter();
        m_scope.cursor().setOrder(m_setup.stampField);
        break;
    }
    m_scope.cursor().first();
    return true;
}

void ListForm::runOnScope(const std::function<void()> &work)
{
    // The scope filter is cleared on both ways out, so a failed command does not leave it set for
    // the next one. The exception goes on to the caller after that.
    try {
        work();
    } catch (...) {
        clearScopeFilter();
        throw;
    }
    m_grid->setFocus();
    clearScopeFilter();
}

void ListForm::openScopeSms(const QString &replyNumber)
{
    bool shown = false;
    // The result comes out through the captured variable, and the message below waits until
    // runOnScope has cleared the filter.
    runOnScope([&] { shown = OpenPersonSms(m_scope.cursor(), false, replyNumber, this); });
    if (!shown)
        ShowInfoMessage(FunctionNotAvailableMessage());
}

} // namespace gw
