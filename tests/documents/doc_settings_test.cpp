// The shared document settings: the GWD section of the data folder's
// GWTYPE.INI read with its defaults, written back by the dialog with the
// other keys and sections kept, and the statement's exclusive foot switches.
#include "documents/doc_settings.h"

#include "documents/gwd_list_set.h"
#include "core/ini_file.h"
#include "tests/documents/doc_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

using DocSettingsTest = DocFixture;

// Runs the settings reader and the dialog against an INI file in the fixture's temporary data
// folder: first with no settings written, then with prepared values that the dialog loads, changes
// through its controls and saves on F12, and last the dialog's seal button alone. Saved values are
// read from the file again, not from the dialog, so they show what reached the disk.
TEST_F(DocSettingsTest, AMissingSectionGivesTheDefaults)
{
    const DocSettings s = ReadDocSettings();
    EXPECT_TRUE(s.itemKorean);
    EXPECT_TRUE(s.specKorean);
    EXPECT_FALSE(s.monthOnly);
    EXPECT_EQ(s.taxForm, QStringLiteral("0"));
    EXPECT_EQ(s.statementForm, QStringLiteral("0"));
    // A foot text that was never set is one blank, not an empty string.
    EXPECT_EQ(s.taxFootText(), QStringLiteral(" "));
    EXPECT_EQ(s.statementFootText(), QStringLiteral(" "));
    EXPECT_TRUE(DocSettingsPath().startsWith(data));
}

TEST_F(DocSettingsTest, TheDialogWritesTheSectionKeepingOtherKeysAndKoreanValues)
{
    {
        // The block ends this writer before the dialog opens the same file. OWNKEY and the SET
        // section are there only to survive the save.
        IniFile ini(DocSettingsPath());
        ini.writeString(QStringLiteral("GWD"), QStringLiteral("PRTCORPNAME"), QStringLiteral("대한상사"));
        ini.writeString(QStringLiteral("GWD"), QStringLiteral("OWNKEY"), QStringLiteral("그대로"));
        ini.writeString(QStringLiteral("SET"), QStringLiteral("OTHER"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("GWD"), QStringLiteral("EXDAY"), QStringLiteral("1"));
    }
    TFormGWDocListSet dialog;
    dialog.show();
    dialog.activateWindow();
    // Focus and key handling need an active window, so nothing is typed before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("EditPRTCORPNAME"))->text(), QStringLiteral("대한상사"));
    EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("CheckEXDAY"))->isChecked());
    auto *ceo = dialog.findChild<QLineEdit *>(QStringLiteral("EditPRTCEONAME"));
    ceo->setFocus();
    // typeText does not clear the edit first; the name is the whole value because no PRTCEONAME
    // was prepared.
    typeText(ceo, QStringLiteral("홍길동"));
    auto *foot = dialog.findChild<QCheckBox *>(QStringLiteral("CheckTRABOTYN"));
    auto *notes = dialog.findChild<QCheckBox *>(QStringLiteral("CheckTRABOT88YN"));
    foot->click();
    // The order decides the result: the later click wins, so TRABOTYN is stored as N and
    // TRABOT88YN as Y.
    notes->click();   // ticking one clears the other
    EXPECT_FALSE(foot->isChecked());
    dialog.findChild<QComboBox *>(QStringLiteral("ComboTAXFORM"))->setCurrentIndex(1);
    // F12 pressed inside an edit saves and closes the dialog as accepted.
    QTest::keyClick(ceo, Qt::Key_F12);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const IniFile ini(DocSettingsPath());
    EXPECT_EQ(ini.readString(QStringLiteral("GWD"), QStringLiteral("OWNKEY")), QStringLiteral("그대로"));
    EXPECT_EQ(ini.readString(QStringLiteral("SET"), QStringLiteral("OTHER")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("GWD"), QStringLiteral("PRTCEONAME")), QStringLiteral("홍길동"));
    EXPECT_EQ(ini.readString(QStringLiteral("GWD"), QStringLiteral("TRABOTYN")), QStringLiteral("N"));
    EXPECT_EQ(ini.readString(QStringLiteral("GWD"), QStringLiteral("TRABOT88YN")), QStringLiteral("Y"));
    EXPECT_EQ(ini.readString(QStringLiteral("GWD"), QStringLiteral("TAXFORM")), QStringLiteral("1"));
    // This switch keeps its 1, while the foot switches are stored as Y or N.
    EXPECT_EQ(ini.readString(QStringLiteral("GWD"), QStringLiteral("EXDAY")), QStringLiteral("1"));
    // Never prepared or touched above: the save also writes out values that were still at their
    // default.
    EXPECT_EQ(ini.readString(QStringLiteral("GWD"), QStringLiteral("HAN13")), QStringLiteral("Y"));
    // The file itself is CP949.
    QFile file(DocSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares raw bytes, since reading through IniFile could hide a wrong encoding that writer
    // and reader share.
    EXPECT_TRUE(file.readAll().contains(cp949::encode(QStringLiteral("PRTCEONAME=홍길동"))));
}

TEST_F(DocSettingsTest, TheSealButtonSaysWhenNoPictureWindowIsThere)
{
    TFormGWDocListSet dialog;
    // click() reaches the button's handler although the dialog is never shown; the scripted
    // prompts record the message.
    dialog.findChild<QPushButton *>(QStringLiteral("BitBtnSeal"))->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("이 기능은 아직 사용할 수 없습니다. 확인 요망"));
}
