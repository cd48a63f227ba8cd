#pragma once
// "사용자 암호 변경": the logged-in user changes his own password: the old
// one first, then the new one twice. A user without a stored password is
// told so and the dialog closes itself.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class TxEdit;
class QLabel;
class QPushButton;

namespace gw {

class TFormPass : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormPass(QWidget *parent = nullptr);

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditEnabled(TxEdit *edit, bool on);
    void oldChanged();
    void newChanged();
    void new2Changed();
    void save();

    QString m_id;
    QString m_newPassword;
    TxEdit *m_old;
    TxEdit *m_new;
    TxEdit *m_new2;
    QLabel *m_msg;
    QPushButton *m_ok;
};

} // namespace gw
