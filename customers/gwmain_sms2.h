#pragma once
// TFormGWMainSMS2 "전체고객 문자메세지(SMS)": the customer list of the
// delivery / laundry edition. It works as the general edition's SMS list
// (CustomerListForm, with the SMS exclusion F8 and bulk SMS F9), with these
// differences, all here: its settings file GWMAIN2.INI; its columns
// ("동호수" 28 and "주소" 20 characters wide) and export; its quick search,
// sort and scope dialogs; captions "고객현황" and "엑셀저장"; no waybill
// command; and after a sort or a scope neither the shown columns nor the
// heading change.

#include "customers/customer_list_form.h"

namespace gw {

class TFormGWMainSMS2 : public CustomerListForm {
    Q_OBJECT
public:
    explicit TFormGWMainSMS2(QWidget *parent = nullptr);

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
    QList<QByteArray> hiddenFields() const override { return {}; }
    void afterOpen() override;
    quint32 quickSearch() override;
    std::unique_ptr<SortDialog> makeSortDialog() override;
    void afterSort() override;
    std::unique_ptr<ScopeDialog> makeScopeDialog() override;
    void afterScope(const ScopeDialog &scope) override;
    bool scopeMobileOnly() const override { return true; }
    void exportColumns(QStringList &fields, QStringList &captions) const override;
};

} // namespace gw
