#pragma once
// "사용자 확인": the login dialog. Every change of the password checks ID and
// password; a match closes the dialog with OK at once. There is no OK
// button; Esc or BitBtnClose cancels.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class TxEdit;
class QCheckBox;
class QLabel;
class QPushButton;

namespace gw {

class TFormPassOk : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormPassOk(QWidget *parent = nullptr);

    void setBoxStates(bool showId, bool showPass);
    bool showIdChecked() const;
    bool showPassChecked() const;

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void applyMask();
    void passwordChanged();

    TxEdit *m_id;
    TxEdit *m_pass;
    QLabel *m_msg;
    QCheckBox *m_showId;
    QCheckBox *m_showPass;
};

} // namespace gw
