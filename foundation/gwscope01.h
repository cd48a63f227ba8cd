#pragma once
// The period dialog of the ledger prints and period exports (caption
// "범위설정"): one day, one month, a range of days or everything. On OK the
// caller reads ScopeMode (1 day, 2 month, 3 from-to, 4 all), DateFrom and
// DateTo (the edits' texts as shown, unvalidated; "all" gives the bytes
// 0x01 and 0xFF, so that prefix + DateFrom .. prefix + DateTo takes every
// date of a prefix) and ScopeCaption for the report title.
//
// TFormGWScope01 has the four choices; TFormGWLRep5 is the same dialog
// without "전  체". Keys: F12 presses OK anywhere; Enter in the day, month
// or to edit goes to OK, in the from edit to the to edit; Esc cancels.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QRadioButton;
class QPushButton;
class TxEdit;

namespace gw {

class TFormGWScope01 : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWScope01(QWidget *parent = nullptr);

    int ScopeMode = 1;
    QString DateFrom;
    QString DateTo;
    QString ScopeCaption;

    // The bounds of "전  체" as texts (one character each).
    static QString allFrom();
    static QString allTo();
    // A bound as key bytes: CP949 for a date text, the single bytes 0x01
    // and 0xFF for the bounds of "전  체".
    static QByteArray boundBytes(const QString &bound);

protected:
    TFormGWScope01(const QString &name, bool withAll, QWidget *parent);
    bool previewKeyPress(QKeyEvent *event) override;
    // Each opening starts at today; a restore from minimised keeps the
    // dates as typed.
    void firstShow() override;
    void done(int result) override;

    // Sets the four results from the selected choice.
    void readChoice();
    void accept() override;

private:
    void showChoice();

    QRadioButton *m_day, *m_month, *m_range, *m_all = nullptr;
    TxEdit *m_dayEdit, *m_monthEdit, *m_fromEdit, *m_toEdit;
    QPushButton *m_ok;
};

class TFormGWLRep5 : public TFormGWScope01 {
    Q_OBJECT
public:
    explicit TFormGWLRep5(QWidget *parent = nullptr);
};

} // namespace gw
