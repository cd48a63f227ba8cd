#pragma once
// TFormGWNMainSeek "빠른검색": finds staff records of GWN.DBF by name /
// work class / branch name, phone, address, resident number, key or member
// number and hands the chosen record number back (FoundRecNo). With
// PresetName set it lists the holders of that name, for looking only.

#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/search_dialog.h"

namespace gw {

class TFormGWNMainSeek : public SearchDialog {
    Q_OBJECT
public:
    explicit TFormGWNMainSeek(QWidget *parent = nullptr);
    ~TFormGWNMainSeek() override;

    QString PresetName;

protected:
    void search(int item, const QString &text) override;

private:
    void listMatches(const gwdb::Condition &condition);

    DataTable m_table;
};

} // namespace gw
