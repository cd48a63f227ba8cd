#pragma once
// TFormGWScope03: the range of the issue history - a day, a month or a
// date range - and optionally a business name the parties must contain.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QButtonGroup;
class QGroupBox;
class TxEdit;

namespace gw {

class TFormGWScope03 : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWScope03(QWidget *parent = nullptr);

    // Before showing: false hides the business-name group.
    bool NameAllowed = true;
    // Results (after OK): 1 day, 2 month, 3 range; dates as typed
    // ("YYYY.MM.DD" or "YYYY.MM", both the same for a day or a month).
    int ScopeMode = 1;
    QString DateFrom;
    QString DateTo;
    QString ScopeCaption;
    QString PartyName;

    void setScopeMode(int mode);

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void accept() override;
    TxEdit *makeDate(const char *name, const QString &mask);

    QButtonGroup *m_modes;
    TxEdit *m_day;
    TxEdit *m_month;
    TxEdit *m_from;
    TxEdit *m_to;
    TxEdit *m_name;
    QGroupBox *m_nameBox;
};

} // namespace gw
