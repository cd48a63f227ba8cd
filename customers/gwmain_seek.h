#pragma once
// TFormGWMainSeek "빠른검색": finds one customer of GWM.DBF by name / class /
// company, phone, address, resident number, code or member number, and
// hands its record number back (FoundRecNo). With NameToList set it lists
// the namesakes of that name, read-only.

#include "data/table_framework.h"
#include "foundation/search_dialog.h"

namespace gw {

// The records (in record order) any of whose seven phone keys, or with
// tails their four-digit tails, begins with value; by seeks on the key tags.
QList<quint32> PhoneKeyRecords(DataTable &table, bool tails, const QString &value);

class TFormGWMainSeek : public SearchDialog {
    Q_OBJECT
public:
    explicit TFormGWMainSeek(QWidget *parent = nullptr);
    ~TFormGWMainSeek() override;

    bool UseBaseFilter = false;
    QString BaseFilter;   // kept for the callers; the dialog works on its own cursor
    QString NameToList;

protected:
    void search(int item, const QString &text) override;

private:
    // Sets the condition and lists / chooses; false when nothing matched.
    bool tryCondition(const gwdb::Condition &condition);
    // Any of the seven phone keys (or tails) equal to the value, by tag seeks.
    bool tryPhoneTags(bool tails, const QString &value);
    bool tryRecords(const QList<quint32> &recnos);

    DataTable m_table;
};

} // namespace gw
