#pragma once
// TFormKRDInvoice "택배운송장 인쇄": one courier waybill per customer selected
// in a customer list. The print command copies the selection into KRDEXT.DBF
// as one batch, runs the printer of the courier form of the settings and
// deletes the batch again, whatever the printer did. The choices of the
// dialog are kept in KRMAIN.INI [SET].

#include "data/table_framework.h"
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class TxEdit;

namespace gw {

class TFormKRDInvoice : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormKRDInvoice(QWidget *parent = nullptr);
    ~TFormKRDInvoice() override;

    // The list's cursor, filtered to its selection, in its order, at the
    // first selected customer; read to its end.
    DataTable *SourceTable = nullptr;
    // The list's check of its selection, run when the print command begins,
    // before the batch is made (false: the user stopped; nothing printed).
    std::function<bool()> ConfirmSelection;

    void printCommand();

protected:
    void firstShow() override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void settingsCommand();
    void printBatch();
    void setControlsEnabled(bool on);

    QString m_printDate;
    DataTable m_waybills;
    QButtonGroup *m_fee;
    QButtonGroup *m_address;
    QCheckBox *m_dateBox;
    TxEdit *m_date;
    TxEdit *m_note;
    QCheckBox *m_company;
    bool m_opened = false;
    bool m_busy = false;   // the copy loop lets events through
};

// Registers the form behind the customer lists' "택배송장인쇄".
void RegisterWaybillForm();

} // namespace gw
