// The caller-ID device setup dialog: what it writes into GWTYPE.INI, the
// duplicate-port check (also one device under two names), the keep period
// saved at once, the test call, and the ports opening with the saved
// settings at the next start.
#include "callerid/cid_serial_port.h"
#include "callerid/cid_settings.h"
#include "callerid/form_cid_setup.h"
#include "core/ini_file.h"
#include "tests/support/minimise.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace gw;
using namespace gw::test;

namespace {

// Works the setup dialog through its widgets and reads back what it wrote to GWTYPE.INI. The
// members are built in order, folders and prompts before the dialog, and destroyed in reverse, so
// the dialog lives wholly inside the test's folders. A test picks ports and devices with set(),
// ends the dialog by a key or confirm(), then looks at the stored keys with value(). One test goes
// further and opens a saved port on a pseudo-terminal.
struct SetupFixture {
    SetupFixture() { dialog.show(); }
    QComboBox *port(int n)
    {
        // The first box has no number, as with the ini keys: 1 gives ComboBoxCIDPORT, 4 gives
        // ComboBoxCIDPORT4.
        return dialog.findChild<QComboBox *>(n == 1 ? QStringLiteral("ComboBoxCIDPORT")
                                                    : QStringLiteral("ComboBoxCIDPORT%1").arg(n));
    }
    QComboBox *type(int n)
    {
        // These boxes are numbered after the first line label of their port (1, 5, 10, 15), so the
        // name cannot be computed from n. n must be 1 to 4, as it indexes the table.
        static const char *const names[] = {"ComboBoxCIDtype1", "ComboBoxCIDtype5",
                                            "ComboBoxCIDtype10", "ComboBoxCIDtype15"};
        return dialog.findChild<QComboBox *>(QString::fromLatin1(names[n - 1]));
    }
    void set(int n, const QString &portName, int device)
    {
        // Typed as free text, because a device path need not be in the list; setEditText() works
        // only on an editable box.
        port(n)->setEditText(portName);
        type(n)->setCurrentIndex(device);
    }
    IniFile ini() const { return IniFile(folders.programLog() + "GWTYPE.INI"); }
    QString value(const char *key) const { return ini().readString("SET", key, "<none>"); }

    TestFolders folders;
    ScriptedPrompts prompts;
    TFormCIDsetup dialog;
};

const char kDuplicate[] = "설정오류 : 통신포트 두가지가 동일하게 설정되었습니다.";

} // namespace

TEST(CidSetup, LoadsDefaultsAndSavesEveryKey)
{
    SetupFixture f;
    EXPECT_EQ(f.port(1)->currentText(), "COM1");
    EXPECT_EQ(f.port(4)->currentText(), "COM4");
    EXPECT_EQ(f.type(2)->currentIndex(), 0);
    // The list index is the number of days itself: index 2 is the default of 2 days.
    EXPECT_EQ(f.dialog.findChild<QComboBox *>("ComboBoxCIDLOGDAY")->currentIndex(), 2);

    f.set(1, "/dev/ttyUSB0", 4);
    // Device index 0 means the port is not in use: it is saved as CIDOK2=N and CIDTYPE2=0, while
    // index 4 on port 1 gives Y and 4.
    f.set(2, "COM2", 0);
    f.dialog.findChild<QLineEdit *>("xEditTEL5")->setText("Main");
    f.dialog.findChild<QLineEdit *>("xEditTEL18")->setText("Last");
    QTest::keyClick(&f.dialog, Qt::Key_F12);
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(f.prompts.messages().last().startsWith("발신자 단말기 설정을 변경한 경우"));
    // The file holds the number without the closing blank that LoadCidSettings() returns.
    EXPECT_EQ(f.value("CIDEXT"), "99999");
    EXPECT_EQ(f.value("CIDLOGDAY"), "2");
    EXPECT_EQ(f.value("CIDPORT"), "/dev/ttyUSB0");
    EXPECT_EQ(f.value("CIDOK"), "Y");
    EXPECT_EQ(f.value("CIDTYPE"), "4");
    EXPECT_EQ(f.value("CIDOK2"), "N");
    EXPECT_EQ(f.value("CIDTYPE2"), "0");
    // Port 4 was not touched, yet its name is written too: a save stores the untouched ports along
    // with the changed ones.
    EXPECT_EQ(f.value("CIDPORT4"), "COM4");
    EXPECT_EQ(f.value("CIDTEL5"), "Main");
    EXPECT_EQ(f.value("CIDTEL18"), "Last");
    EXPECT_EQ(f.value("CIDTEL1"), "TEL1");
    // The broadcast setting of the section stays.
    EXPECT_EQ(f.value("CIDBROADCAST"), "127.255.255.255");
}

TEST(CidSetup, RefusesTheSamePortTwiceAlsoUnderAnotherName)
{
    TestFolders scratch;
    // A plain file plays the device, so no serial hardware is needed. It has to exist for the link
    // below to lead to something.
    const QString device = scratch.programFolder() + "ttyFAKE0";
    ASSERT_TRUE(QFile(device).open(QIODevice::WriteOnly));
    const QString link = scratch.programFolder() + "ttyLINK";
    ASSERT_TRUE(QFile::link(device, link));

    struct Case {
        QString port1, port4;
        int device1, device4;
        bool refused;
    };
    const QList<Case> cases = {
        {"COM1", "COM1", 1, 2, true},
        {"COM1", "COM1", 0, 2, false},        // port 1 not in use
        {"COM7", device, 1, 3, true},         // COM7 maps to the same device
        {link, device, 1, 1, true},           // a symbolic link to it
        {" " + device + " ", device, 1, 1, true},
        {"COM7", "COM8", 1, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.port1 + " / " + c.port4).toStdString());
        SetupFixture f;
        // Written after the dialog was built, so the duplicate check has to look at the port map
        // later than construction.
        f.ini().writeString("PORTMAP", "COM7", device);
        f.set(1, c.port1, c.device1);
        // Ports 2 and 3 share COM1 in these cases but have device 0, so they must not count as
        // duplicates. The COM7 / COM8 case would be refused otherwise.
        f.set(2, "COM1", 0);
        f.set(3, "COM1", 0);
        f.set(4, c.port4, c.device4);
        f.dialog.confirm();
        if (c.refused) {
            EXPECT_TRUE(f.prompts.messages().last().startsWith(QString::fromUtf8(kDuplicate)));
            // A refusal comes before any writing: the key is still missing afterwards.
            EXPECT_EQ(f.value("CIDOK"), "<none>");
            EXPECT_EQ(f.dialog.result(), 0);
        } else {
            EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
            EXPECT_EQ(f.value("CIDOK4"), "Y");
        }
    }
}

TEST(CidSetup, KeepPeriodSavesAtOnceAndTheTestKeySavesNothing)
{
    {
        SetupFixture f;
        f.set(3, "COM3", 5);
        // Changing the box is enough to save. Escape then rejects the dialog, but the 5 stays in
        // the file.
        f.dialog.findChild<QComboBox *>("ComboBoxCIDLOGDAY")->setCurrentIndex(5);
        QTest::keyClick(&f.dialog, Qt::Key_Escape);
        EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
        EXPECT_EQ(f.value("CIDLOGDAY"), "5");
        // The save made by the keep period covers the other fields as well, here the device chosen
        // for port 3 just before.
        EXPECT_EQ(f.value("CIDTYPE3"), "5");
    }
    {
        SetupFixture f;
        f.ini().writeString("SET", "CIDOK", "Y");
        f.ini().writeString("SET", "CIDTYPE", "A"); // from the keyphone setup
        // The keys were written behind the open dialog, so it is made to read them again.
        f.dialog.LoadOrSave(true);
        // Code 'A' has no entry in this box, which therefore falls back to index 0.
        EXPECT_EQ(f.type(1)->currentIndex(), 0);
        QTest::keyClick(&f.dialog, Qt::Key_F2);
        EXPECT_EQ(f.dialog.result(), TFormCIDsetup::kResultYes);
        // A save would have written CIDEXT, so its absence shows that F2 ended the dialog without
        // one.
        EXPECT_EQ(f.value("CIDEXT"), "<none>");
    }
}

TEST(CidSetup, SavedPortsOpenAtTheNextStart)
{
    // A pseudo-terminal gives a device that can be opened like a serial line. O_NOCTTY keeps it
    // from becoming the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The slave side can be opened only after grantpt() and unlockpt() have been called on the
    // master.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    {
        SetupFixture f;
        f.set(1, "COM1", 0);
        f.set(2, slave, 4);
        f.dialog.confirm();
        ASSERT_EQ(f.dialog.result(), QDialog::Accepted);

        CidSettings settings;
        LoadCidSettings(settings);
        EXPECT_FALSE(settings.ports[0].enabled);
        ASSERT_TRUE(settings.ports[1].enabled);
        EXPECT_EQ(settings.ports[1].deviceCode, u'4');
        CidPortSet ports;
        CidLineLabel label;
        const QList<CidPortOpenResult> results = ports.start(settings, false, &label, nullptr);
        // Only ports in use are reported: four are configured, one is enabled, so one result comes
        // back. Its port number counts from 1, so ports[1] is port 2.
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].port, 2);
        EXPECT_TRUE(results[0].opened);
        // The ports were given the address of label, which is destroyed before them, so they are
        // closed while it still exists.
        ports.closeAll();
    }
    ::close(master);
}

TEST(CidSetup, ARestoreFromMinimisedKeepsWhatWasChosenAndTyped)
{
    SetupFixture f;
    // Both values differ from the defaults COM2 and 0, so a reload during the restore would show.
    f.set(2, "COM7", 2);
    auto *label = f.dialog.findChild<QLineEdit *>(QStringLiteral("xEditTEL1"));
    ASSERT_NE(label, nullptr);
    label->setFocus();
    // Selecting the old text first makes the typing replace it instead of adding to it.
    label->selectAll();
    QTest::keyClicks(label, "front desk");
    MinimiseAndRestore(&f.dialog);
    EXPECT_EQ(f.port(2)->currentText(), "COM7");
    EXPECT_EQ(f.type(2)->currentIndex(), 2);
    EXPECT_EQ(label->text(), "front desk");
}
