#pragma once
// "데이타베이스 서버등록": chooses this workstation's data folder (program
// folder's LOG/QNUSER.INI, section SERVER, key ServerName). OK stores the
// choice and closes only when the folder holds the postal-code table
// POSTCODE.DBF; a new, empty folder on a workstation that is not a network
// client is offered for initialisation first (DataFolderInitializer).
// Controls carry their names: xEditServerName, BitBtnAuto, BitBtnScan,
// BitBtnOK, BitBtnClose, CheckBoxHomePage, CheckBoxAutoSave (both hidden).

#include "foundation/key_preview.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TxEdit;

namespace gw {

class TFormServer : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormServer(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void load();
    void autoFolder();
    void scan();
    void confirm();
    bool offerInitialisation(const QString &folder);

    TxEdit *m_edit;
    QPushButton *m_ok;
    QCheckBox *m_homePage;
    QCheckBox *m_autoSave;
    bool m_loaded = false;
};

} // namespace gw
