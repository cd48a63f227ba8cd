#pragma once
// " 메 모 장": a larger editor for the memo field of the caller's current
// record. OK (or F12) writes the text, without trailing blanks and line
// breaks, into the record under its lock; Esc inside the editor cancels.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QPlainTextEdit;
class QPushButton;

namespace gw {

class DataTable;

class TFormMemo : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormMemo(QWidget *parent = nullptr);
    ~TFormMemo() override;

    // Set by the caller before showing.
    DataTable *MemoTable = nullptr;   // its cursor stands on the record
    QString MemoFieldName;
    QWidget *SourceMemo = nullptr;    // width and font size are copied
    int MemoWidth = 0;

protected:
    // Loads the record's memo once per opening: a restore from minimised
    // keeps what was typed.
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    void save();

    QPlainTextEdit *m_memo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace gw
