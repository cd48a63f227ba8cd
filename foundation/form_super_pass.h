#pragma once
// "시스템관리자 패스워드": asks for the installation's system manager code.
// OK is enabled once the typed text equals the code and stays enabled. The
// code is an installation setting (program folder's LOG/QNUSER.INI, section
// SERVER, key SystemManagerCode); while it is unset nothing can unlock the
// dialog, and what it guards stays off.

#include "foundation/key_preview.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace gw {

class TFormSuperPass : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormSuperPass(QWidget *parent = nullptr);

    // The configured code; empty when unset.
    static QString systemManagerCode();
    static bool systemManagerCodeSet() { return !systemManagerCode().isEmpty(); }

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    QLineEdit *m_edit;
    QPushButton *m_ok;
    QString m_code;
};

} // namespace gw
