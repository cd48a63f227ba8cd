/*
 * The tests work the SMS dialog through its child widgets, while the objects around it belong to
 * the fixture. SetUp starts the service, registers member1 and writes the settings, so a dialog
 * has to be built after it. loggedInDialog then goes through a manual login and hands the dialog
 * to the test. Dialogs are given pointers to store and source, so they must be gone before the
 * fixture is.
 */
#pragma once
// Shared set-up of the SMS dialog tests: temporary program and data folders,
// scripted prompts, the stand-in service on 127.0.0.1 named in the settings,
// an in-memory recipient source and password store.

#include "core/ini_file.h"
#include "sms/sms_dialog.h"
#include "tests/sms/sms_stand_in_service.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

class MemorySource : public SmsRecipientSource
{
public:
    QList<SmsRecipientRow> rows;
    int current = 0;
    // No filter is modelled, so the matching count and the total are the same number.
    int matchingCount() const override { return int(rows.size()); }
    int recordCount() const override { return int(rows.size()); }
    void forEachRow(const std::function<void(const SmsRecipientRow &)> &visit) override
    {
        for (const SmsRecipientRow &row : rows)
            visit(row);
    }
    // QList::value returns a default row when current lies outside the list, as with an empty
    // source.
    SmsRecipientRow currentRow() const override { return rows.value(current); }
};

class MemoryPasswordStore : public SmsPasswordStore
{
public:
    std::map<QString, QString> kept;
    // For an unknown id the password argument is left as it was; the status alone tells the
    // caller.
    Status read(const QString &id, QString &password) override
    {
        auto it = kept.find(id);
        if (it == kept.end())
            return Status::NotFound;
        password = it->second;
        return Status::Ok;
    }
    Status write(const QString &id, const QString &password) override
    {
        kept[id] = password;
        return Status::Ok;
    }
    // Removing an id that is not kept also reports Ok.
    Status remove(const QString &id) override
    {
        kept.erase(id);
        return Status::Ok;
    }
};

struct SmsDialogFixture : ::testing::Test {
    gw::test::TestFolders folders;
    gw::test::ScriptedPrompts prompts;
    SmsStandInService service;
    MemoryPasswordStore store;
    MemorySource source;

    void SetUp() override
    {
        ASSERT_TRUE(folders.isValid());
        folders.useDataFolder();
        ASSERT_TRUE(service.start());
        // The balance is 330 and the unit price 20, which tests on cost rely on. The affiliate
        // code equals the AFFILIATE setting below.
        service.addAccount("member1", {"secret", "AFF000001", QStringLiteral("홍길동"), 330, 20});
        gw::IniFile ini(userIni());
        ini.writeString("SMSSERVICE", "ADDRESS", service.address());
        ini.writeString("SMSSERVICE", "WEB", "https://sms.example.test");
        ini.writeString("SMSSERVICE", "TEL", "1588-0000");
        ini.writeString("SMSSERVICE", "AFFILIATE", "AFF000001");
        ini.writeString("SMSSERVICE", "TIMEOUT", "2");
    }

    QString userIni() const { return folders.programLog() + "QNUSER.INI"; }
    gw::IniFile ini() const { return gw::IniFile(userIni()); }

    // Without an id the stored SMSID is overwritten with an empty text, so one left by an earlier
    // login in the same test is dropped.
    void setAutoLogin(bool on, const QString &id = {})
    {
        ini().writeString("Member", "SMSAUTO", on ? "Y" : "N");
        ini().writeString("Member", "SMSID", id);
    }

    template <typename T>
    static T *child(QObject *dialog, const char *name)
    {
        // A wrong name or type is reported here, but the null pointer is still returned.
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A dialog shown and activated, logged in by hand as member1.
    std::unique_ptr<TFormSMSSureM> loggedInDialog(const SmsDialogRequest &request)
    {
        // Automatic login has to be off before the dialog is built, so that the click on
        // ConnectBtn is what logs in.
        setAutoLogin(false);
        auto dialog = std::make_unique<TFormSMSSureM>(request, &store);
        dialog->show();
        dialog->activateOnce();
        child<QLineEdit>(dialog.get(), "Cust_ID")->setText("member1");
        child<QLineEdit>(dialog.get(), "Cust_Password")->setText("secret");
        child<QToolButton>(dialog.get(), "ConnectBtn")->click();
        EXPECT_TRUE(dialog->loggedIn());
        return dialog;
    }

    // Every byte of every file under both folders, to look for a secret.
    bool anyFileContains(const QByteArray &needle) const
    {
        for (const QString &root : {folders.programFolder(), folders.dataFolder()}) {
            // QDir::Hidden adds hidden files to the search. Contents are compared as bytes, so the
            // needle must be in the encoding of the file.
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
                    return true;
            }
        }
        return false;
    }
};
