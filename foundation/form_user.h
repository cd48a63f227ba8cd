#pragma once
// "사용자등록": edits the owner information. Closing with BitBtnClose (or
// F12) writes the six values into the shared record (a network client's
// shared record stays as it is) and into this workstation's own copy; the
// window's close button writes nothing.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class TxEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace gw {

class TFormUser : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormUser(QWidget *parent = nullptr);

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void save();

    TxEdit *m_name, *m_addr1, *m_addr2, *m_addr3, *m_call, *m_tele;
    QGroupBox *m_serverBox;
    QLabel *m_serverName;
    QPushButton *m_close;
};

} // namespace gw
