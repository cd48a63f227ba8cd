#pragma once
// TFormGWMainSubForm "기타사항 관리": edits a customer's four free texts
// (GWM10, GWM15, GWM41, GWM43) straight into the record, each with its pick
// list.

#include "foundation/key_preview.h"

#include <QDialog>

class QPushButton;
class TxEdit;

namespace gw {

class DataTable;

class TFormGWMainSubForm : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWMainSubForm(QWidget *parent = nullptr);

    // Set by the caller: a cursor ordered by tag GWM05 standing on the
    // customer, and the customer's code as stored.
    DataTable *CustomerTable = nullptr;
    QString CustomerCode;

    void LoadNotes();
    void SaveNotes();

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void pick(int tag);
    bool m_loaded = false;
    QPushButton *m_save = nullptr;
};

} // namespace gw
