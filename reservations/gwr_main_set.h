#pragma once
// TFormGWRMainSet "환경설정": the reservation desk's shared settings in
// GWRMAIN.INI (the six hourly reception limit bands, the report layout and
// the automatic customer update). OK (or F12) saves, Cancel (or Esc) writes
// nothing.

#include "foundation/key_preview.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class TxEdit;

namespace gw {

class TFormGWRMainSet : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWRMainSet(QWidget *parent = nullptr);

    void save();

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void load();

    QCheckBox *m_auto = nullptr;
    QCheckBox *m_on[6] = {};
    TxEdit *m_limit[6] = {};
    TxEdit *m_from[6] = {};
    TxEdit *m_to[6] = {};
    QRadioButton *m_layout1 = nullptr;
    QRadioButton *m_layout2 = nullptr;
};

} // namespace gw
