#pragma once
// The add-number dialog of the caller-ID window: finds a customer of
// GWM.DBF, lets the operator pick one of the customer's phone slots and
// stores the caller's number there with its caller-ID keys, so that the
// next call from the number is matched. TFormGWMainSeekCID serves editions 1
// and 3 (seven slots, six search items), TFormGWMainSeekCID2 the delivery
// edition (three slots, four items); both are one dialog described by their
// slots, items and columns.
#include "data/table_framework.h"
#include "foundation/search_dialog.h"

class QButtonGroup;
class QGroupBox;

namespace gw {

// One phone slot of a customer record.
struct CidPhoneSlot {
    const char *emptyName;   // shown while the slot has no number
    const char *phone;       // phone field (C14)
    const char *digits;      // digit key (C13)
    const char *tail;        // last-four key (C4)
};

class TFormGWMainSeekCID : public SearchDialog {
    Q_OBJECT
public:
    explicit TFormGWMainSeekCID(QWidget *parent = nullptr);
    ~TFormGWMainSeekCID() override;

    // Entry fields.
    QString CallerNumber;        // the log row's TEL as stored
    bool RestoreFilter = false;  // kept for the callers: the cursor is the dialog's own
    QString FilterText;
    // Results, valid after OK.
    QString CustomerCode;        // GWM05 as stored
    QByteArray CustomerSummary;  // the caller summary (CP949)
    quint32 CustomerRecNo = 0;

    // The slot chosen in the list (0-based).
    int chosenSlot() const;

    static constexpr int kExpandedHeight = 370;

protected:
    TFormGWMainSeekCID(const QString &name, const QStringList &items, const QStringList &columns,
                       QList<CidPhoneSlot> phoneSlots, QWidget *parent);
    void prepare() override;
    void search(int item, const QString &text) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The slot preselected for the current customer.
    virtual int preselectedSlot(const gwdb::Cursor &customer) const;
    // The condition of search items beyond the three both dialogs share.
    virtual gwdb::Condition extraCondition(int item, const QString &text) const;
    virtual QList<const char *> columnFields() const;

private:
    void showSlots(quint32 recno);
    bool storeNumber(quint32 recno);

    QList<CidPhoneSlot> m_slots;
    QGroupBox *m_slotBox = nullptr;
    QButtonGroup *m_slotGroup = nullptr;
    DataTable m_table;
};

class TFormGWMainSeekCID2 : public TFormGWMainSeekCID {
    Q_OBJECT
public:
    explicit TFormGWMainSeekCID2(QWidget *parent = nullptr);

protected:
    int preselectedSlot(const gwdb::Cursor &customer) const override;
    gwdb::Condition extraCondition(int item, const QString &text) const override;
    QList<const char *> columnFields() const override;
};

} // namespace gw
