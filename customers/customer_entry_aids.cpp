#include "customer_entry_aids.h"

#include "form_memo.h"
#include "pick_list.h"
#include "prompts.h"
#include "txpostcode.h"

namespace gw {

namespace {

// The pick lists, the postal lookup and the memo editor of foundation; the
// customer list is registered by its module.
CustomerEntryAids defaults()
{
    CustomerEntryAids a;
    a.pickCode = [](const QString &key, QString &picked) {
        TxTable table;
        if (!table.Execute(key))
            return false;
        picked = table.Value1;
        return true;
    };
    a.findPostCode = [](bool byZip, const QString &zip, const QString &address, PostalResult &result) {
        TxPostCode post;
        const bool found = byZip ? post.FindByZipCode(zip, address) : post.FindByAddress(address);
        if (found)
            result = {post.ZipCode, post.Address1, post.Address2};
        return found;
    };
    a.editMemo = [](DataTable &table, const QString &field, QWidget *source) {
        TFormMemo memo;
        memo.MemoTable = &table;
        memo.MemoFieldName = field;
        memo.SourceMemo = source;
        memo.MemoWidth = 0;
        return prompts().execDialog(&memo) == QDialog::Accepted;
    };
    return a;
}

CustomerEntryAids &slot()
{
    static CustomerEntryAids aids = defaults();
    return aids;
}

} // namespace

void SetCustomerEntryAids(const CustomerEntryAids &aids)
{
    CustomerEntryAids merged = defaults();
    if (aids.pickCode)
        merged.pickCode = aids.pickCode;
    if (aids.findPostCode)
        merged.findPostCode = aids.findPostCode;
    if (aids.editMemo)
        merged.editMemo = aids.editMemo;
    if (aids.showCustomerList)
        merged.showCustomerList = aids.showCustomerList;
    slot() = merged;
}

const CustomerEntryAids &customerEntryAids()
{
    return slot();
}

} // namespace gw
