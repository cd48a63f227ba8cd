#pragma once
// Customer screen settings: GWMAIN.INI in the data folder's LOG, section SET,
// shared by every workstation, and the dialog TFormGWMainSet "환경설정".

#include "foundation/key_preview.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QRadioButton;
class TxEdit;

namespace gw {

// The file's path (the LOG folder is created when missing).
QString GwMainIniPath();

// The nineteen relabelable field numbers in reading order.
const QStringList &GwMainFieldNumbers();

class TFormGWMainSet : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWMainSet(QWidget *parent = nullptr);
    // read true: file -> controls; false: controls -> file.
    void TransferSettings(bool read);

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void okClick();
};

} // namespace gw
