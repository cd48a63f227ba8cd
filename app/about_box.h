#pragma once
// The splash window shown during start-up, and the about box of each
// edition. The maker's home page, the support desk's number and the
// remote-support address are installation settings ([SERVER] SUPPORTURL,
// SUPPORTPHONE and REMOTEURL of the shared QNUSER.INI), empty by default:
// a command whose address is not set says so. Addresses are only handed to
// the user's web browser.
#include <QDialog>
#include <QWidget>

class QLabel;

namespace gw {

class TFormLogo : public QWidget {
    Q_OBJECT
public:
    explicit TFormLogo(const QString &title, QWidget *parent = nullptr);
};

class TFormLogoGW : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogoGW(QWidget *parent = nullptr) : TFormLogoGW(1, parent) {}

    // The link text or the picture clicked: the home page in the browser.
    void openHomePage();
    // "원격지원서비스".
    void remoteSupport();

protected:
    TFormLogoGW(int edition, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLabel *m_url = nullptr;
    QLabel *m_picture = nullptr;
};

class TFormLogoGW2 : public TFormLogoGW {
    Q_OBJECT
public:
    explicit TFormLogoGW2(QWidget *parent = nullptr) : TFormLogoGW(2, parent) {}
};

class TFormLogoHV : public TFormLogoGW {
    Q_OBJECT
public:
    explicit TFormLogoHV(QWidget *parent = nullptr) : TFormLogoGW(3, parent) {}
};

// The about box of an edition, shown modally.
void ShowAboutBox(int edition, QWidget *parent);

QString MakerHomePage();
QString SupportPhoneNumber();
QString RemoteSupportAddress();

} // namespace gw
