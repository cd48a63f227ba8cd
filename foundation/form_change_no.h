#pragma once
// "고유번호(관리번호,고객번호,접수번호)변경": asks for a new key number for
// the caller's current record and refuses a blank one or one another
// record already has. It does not change the record: the caller rewrites
// the key (at CurrentRecNo) and what refers to it.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class TxEdit;
class QCheckBox;
class QLabel;
class QPushButton;

namespace gw {

class DataTable;

class TFormChangeNo : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormChangeNo(QWidget *parent = nullptr);

    // Set by the caller.
    DataTable *KeyTable = nullptr;   // its cursor stands on the record
    QString KeyFieldName;            // also the name of its index tag
    QString OldNumber;

    // Handed back.
    QString NewNumber;               // right-aligned in the key's width
    bool MoveToNext = false;
    quint32 CurrentRecNo = 0;
    quint32 NextRecNo = 0;

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void check();
    int keyWidth() const;
    QString padded(const QString &text) const;

    TxEdit *m_before;
    TxEdit *m_after;
    QCheckBox *m_move;
    QLabel *m_result;
    QPushButton *m_ok;
};

} // namespace gw
