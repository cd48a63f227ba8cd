#pragma once
// TFormGWScope02: the print options of one document - its number, the
// written date, receipt kind, reissue mark and (tax invoice only) the
// summary line.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QCheckBox;
class QComboBox;
class TxEdit;

namespace gw {

class TFormGWScope02 : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWScope02(QWidget *parent = nullptr);

    // Inputs (before showing) and results (after OK).
    QString DocumentNo;
    bool SummaryAllowed = false;
    QString WrittenDate;
    bool SummaryLine = false;
    QString ReceiptKind;
    QString ReissueMark;

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void accept() override;

    TxEdit *m_number;
    TxEdit *m_date;
    QComboBox *m_receipt;
    QComboBox *m_reissue;
    QCheckBox *m_summary;
};

} // namespace gw
