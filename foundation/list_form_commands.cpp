// ListForm: the commands the person lists share, and their hooks' defaults.

#include "foundation/list_form.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "data/query_routines.h"
#include "foundation/customer_services.h"
#include "foundation/person_records.h"
#include "foundation/record_form.h"
#include "foundation/scope_dialog.h"
#include "foundation/sort_dialog.h"

#include <QTableView>

namespace gw {

bool ListForm::commandKey(int key)
{
    const auto command = m_keyCommands.constFind(key);
    if (command == m_keyCommands.cend())
        return false;
    (*command)();
    return true;
}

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
    return {};
}

void ListForm::removeRecord(const gwdb::Cursor &) {}

void ListForm::deleteCurrent()
{
    if (!RecordForm::checkRight(QStringLiteral("DEL")))
        return;
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return;
    gwdb::Cursor &c = m_table.cursor();
    c.go(recno);
    if (!AskYesNo(deleteQuestion(c)))
        return;
    removeRecord(c);
    reloadKeeping();
}

// --- sort and scope ---------------------------------------------------------

std::unique_ptr<SortDialog> ListForm::makeSortDialog()
{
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
    SelectionKey = MakeTimeStampId();
    m_model->repaintRows();
    const std::unique_ptr<ScopeDialog> scope = makeScopeDialog();
    if (scope && prompts().execDialog(scope.get()) == QDialog::Accepted) {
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

bool ListForm::selectionOrAll(const QString &question)
{
    if (selectionExists()) {
        prepareScope(true);
        orderScopeLikeGrid();
    } else if (!AskYesNo(question)) {
        return false;
    }
    // Without a selection every record goes, in the stamp's order.
    m_scope.cursor().first();
    return true;
}

void ListForm::runOnScope(const std::function<void()> &work)
{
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
    runOnScope([&] { shown = OpenPersonSms(m_scope.cursor(), false, replyNumber, this); });
    if (!shown)
        ShowInfoMessage(FunctionNotAvailableMessage());
}

} // namespace gw
