#pragma once
// Playing the user of the real SMS dialog in tests that reach it through
// another window (a list's bulk SMS): the program folder's settings point
// the dialog at a local stand-in service, and one script logs in as a
// member, types the sender number and sends.

#include "core/ini_file.h"
#include "sms/sms_dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QToolButton>

namespace gw::test {

// Writes the SMS service settings of QNUSER.INI in programLog: the stand-in's
// address, the affiliate code, a short time-out, no automatic send.
inline void PointSmsServiceAt(const QString &programLog, const QString &address, const QString &affiliate)
{
    IniFile ini(programLog + QStringLiteral("QNUSER.INI"));
    ini.writeString("SMSSERVICE", "ADDRESS", address);
    ini.writeString("SMSSERVICE", "AFFILIATE", affiliate);
    ini.writeString("SMSSERVICE", "TIMEOUT", "2");
    ini.writeString("Member", "SMSAUTO", "N");
}

// Logs the dialog in as member / password, types the sender and presses
// send; returns the dialog's result as the prompts expect it (closed).
inline int SendFromSmsDialog(QDialog *d, const QString &member, const QString &password, const QString &sender)
{
    auto *sms = static_cast<TFormSMSSureM *>(d);
    sms->show();
    sms->activateOnce();
    d->findChild<QLineEdit *>("Cust_ID")->setText(member);
    d->findChild<QLineEdit *>("Cust_Password")->setText(password);
    d->findChild<QToolButton *>("ConnectBtn")->click();
    d->findChild<QLineEdit *>("Subject")->setText(sender);
    d->findChild<QToolButton *>("SendBtn")->click();
    return int(QDialog::Rejected);
}

} // namespace gw::test
