#pragma once
// TFormGWGMainSet "환경 설정": the texts a quotation print takes from the
// data folder's LOG/QNUSER.INI (supplier block in SET, terms and template
// choice in GWG). Everything is written back trimmed.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"


namespace gw {

class TFormGWGMainSet : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWGMainSet(QWidget *parent = nullptr);

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void okClick();
};

} // namespace gw
