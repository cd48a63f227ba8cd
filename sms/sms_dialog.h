#pragma once
// TFormSMSSureM: the dialog that sends text (SMS) and multimedia (MMS)
// messages through the SMS service: login and balance, the recipients from
// its caller, the message with the placeholders "[[성명]]" and "[[나이]]",
// the cost check, reservation, the send loop and its summary and log, and
// the service's web pages. It always ends with Cancel.

#include "sms/sms_gateway.h"
#include "sms/sms_password_store.h"
#include "sms/sms_send_job.h"
#include "sms/sms_settings.h"
#include "foundation/key_preview.h"
#include "foundation/sms_dialog_service.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTimeEdit;
class QToolButton;

class TFormSMSSureM : public QDialog, public gw::KeyPreview
{
    Q_OBJECT
public:
    // store: where an auto-login password is kept (the keyring when null).
    explicit TFormSMSSureM(const SmsDialogRequest &request,
                           SmsPasswordStore *store = nullptr, QWidget *parent = nullptr);
    ~TFormSMSSureM() override;

    // The first activation (logs in automatically, builds the recipients);
    // runs once, queued from the first show.
    void activateOnce();

    const QList<SmsRecipient> &recipients() const { return m_entries; }
    const SmsAccount &account() const { return m_account; }
    bool loggedIn() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void buildForm();
    void readSettings();
    void writeSettings();
    void buildRecipients();
    void login();
    void setConnected(bool connected);
    void send();
    void memoChanged();
    void reserveClicked();
    void openMessage();
    void saveMessage();
    void openWebPage(const QString &path, bool withId);
    void cash();
    void refreshListBox();
    QString memoText() const;
    SmsGateway *gateway();
    QString dataFolder() const;

    SmsDialogRequest m_request;
    SmsPasswordStore *m_store;
    std::unique_ptr<SmsPasswordStore> m_ownStore;
    std::unique_ptr<SmsGateway> m_gateway;
    SmsServiceSettings m_service;
    SmsAccount m_account;
    QList<SmsRecipient> m_entries;
    bool m_activated = false;
    bool m_activationQueued = false;
    bool m_reserve = false;
    bool m_closing = false;

    QToolButton *ConnectBtn, *Quit, *SendBtn, *JoinBtn, *UpdateBtn, *BtnResult, *BtnCash,
        *OpenBtn, *SaveBtn;
    QCheckBox *CheckBox_LogIn, *CheckBoxReserve, *CheckBoxMMS;
    QFrame *Panel2;
    QLineEdit *Cust_ID, *Cust_Password, *Subject, *SendNumber, *EditSubjectMMS;
    QLabel *UserName, *TotalPrice, *ByteLabel, *SendCount;
    QDateEdit *DatePicker;
    QTimeEdit *TimePicker;
    QPlainTextEdit *Memo;
    QProgressBar *ProgressBar1;
    QListWidget *ListBox1;
};

// Registers the dialog as the process's SmsDialogService.
void RegisterSmsDialog();
