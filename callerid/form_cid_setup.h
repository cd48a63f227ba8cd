#pragma once
// The caller-ID device setup of a workstation: for each of the four serial
// ports the port, the device on it and its four line labels, and how many
// days of calls the call log keeps. Reads and writes section SET of the
// program folder's LOG/GWTYPE.INI. Saving takes effect at the next start.
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace gw {

class TFormCIDsetup : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    // The "test call" result (the dialog's test button or F2).
    static constexpr int kResultYes = 6;

    explicit TFormCIDsetup(QWidget *parent = nullptr);

    // Load (true) or save (false) the whole caller-ID section.
    void LoadOrSave(bool load);
    // F12 / "설정완료[F12]": the duplicate-port check, then save and close OK.
    void confirm();
    // F2 / the test button: close with kResultYes, nothing saved.
    void testCall();

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void fillPorts();

    QComboBox *m_port[4] = {};
    QComboBox *m_type[4] = {};
    QLineEdit *m_tel[4][4] = {};
    QComboBox *m_logDay = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_test = nullptr;
    QString m_baseCaption;
    bool m_loading = false;
};

// The device a port setting names, for comparing two settings: the PORTMAP
// mapping applied and symbolic links resolved.
QString CanonicalCidPortDevice(const QString &portName);

} // namespace gw
