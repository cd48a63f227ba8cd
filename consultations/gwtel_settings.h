#pragma once
// The consultation desk's shared settings (the data folder's LOG/GWTEL.INI,
// section SET) and their dialog TFormGWTelSet.

#include "foundation/key_preview.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace gw {

struct GwTelSettings {
    bool autoCustomer = true; // AUTOGWM "Y": saving also writes the customer
    int addressType = 1;      // JUSOTYPE 1 office, 2 home
    bool showWaiting = false; // AUTOMSG

    static QString iniPath(bool create);
    static GwTelSettings read();
    void write() const;
    // The address type the form uses: edition 2 always takes the home one.
    int effectiveAddressType() const;
};

class TFormGWTelSet : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWTelSet(QWidget *parent = nullptr);
    void accept() override;

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    QCheckBox *m_auto;
    QCheckBox *m_msg;
    QRadioButton *m_office;
    QRadioButton *m_home;
};

} // namespace gw
