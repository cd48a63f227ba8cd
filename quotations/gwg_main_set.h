#pragma once
// TFormGWGMainSet "환경 설정": the texts a quotation print takes from the
// data folder's LOG/QNUSER.INI (supplier block in SET, terms and template
// choice in GWG). Everything is written back trimmed.

#include "foundation/key_preview.h"

#include <QDialog>

namespace gw {

class TFormGWGMainSet : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWGMainSet(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void okClick();
};

} // namespace gw
