#pragma once
// TFormGWMainSubForm "기타사항 관리": edits a customer's four free texts
// (GWM10, GWM15, GWM41, GWM43) straight into the record, each with its pick
// list.
//
// Other workstations: the save writes only the texts changed here, under
// the record lock, into the customer the form was opened on. A customer
// deleted or re-keyed meanwhile is refused with the form's message and
// nothing is written. Texts another workstation changed meanwhile are
// merged as the record forms merge (record_form.h): the stored texts are
// shown with the ones changed here typed back and saved at once when no
// text was changed on both sides; otherwise the question names those texts
// and the form stays open (yes: the stored texts shown; no: the next save
// writes the typed ones knowingly).

#include "data/guarded_edit.h"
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
    // False when the form stays open (a question about texts changed on
    // both sides was answered).
    bool SaveNotes();

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void pick(int tag);
    // The customer's four texts read from the file into the edits, noted
    // as what the edit began from.
    void readNotes();
    // Writes the texts typed since they were shown, through the guarded
    // edit: a text changed only elsewhere is kept, one changed on both
    // sides throws RecordChangedElsewhere naming it.
    GuardResult writeChanged();
    TxEdit *noteEdit(int i) const;
    bool m_loaded = false;
    QPushButton *m_save = nullptr;
    // What the edit began from: the record and its four texts as shown.
    GuardedEdit m_guard;
    QStringList m_shown;
};

} // namespace gw
