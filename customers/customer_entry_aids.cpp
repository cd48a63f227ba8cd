/*
 * Runs three foundation dialogs, creating each for a single call, and hands back yes or no with
 * the chosen values, so the customer forms need not handle the dialog classes.
 */
#include "customers/customer_entry_aids.h"

#include "core/prompts.h"
#include "foundation/form_memo.h"
#include "foundation/pick_list.h"
#include "foundation/txpostcode.h"

namespace gw {

bool PickCode(const QString &key, QString &picked)
{
    TxTable table;
    if (!table.Execute(key))
        return false;
    picked = table.Value1;
    return true;
}

bool FindPostCode(bool byZip, const QString &zip, const QString &address, PostalResult &result)
{
    TxPostCode post;
    const bool found = byZip ? post.FindByZipCode(zip, address) : post.FindByAddress(address);
    // The result stays untouched when nothing was found, so a caller may pass in values it already
    // holds.
    if (found)
        result = {post.ZipCode, post.Address1, post.Address2};
    return found;
}

bool EditMemoField(DataTable &table, const QString &field, QWidget *source)
{
    TFormMemo memo;
    memo.MemoTable = &table;
    memo.MemoFieldName = field;
    memo.SourceMemo = source;
    memo.MemoWidth = 0;
    return prompts().execDialog(&memo) == QDialog::Accepted;
}

} // namespace gw
