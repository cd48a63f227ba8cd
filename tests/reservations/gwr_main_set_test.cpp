// The reservation settings dialog: bands that cannot count are saved
// unticked, CHECK follows the bands, Cancel writes nothing.
#include "tests/reservations/gwr_fixture.h"

#include "core/ini_file.h"
#include "reservations/gwr_main_set.h"

#include <QCheckBox>
#include <QFile>

using namespace gw;
using namespace gw::test;

namespace {

// Keeps one settings dialog open per test and reads the saved file back by key, so the checks
// cover what was written and not what the controls show.
class GwrMainSet : public ReservationFixture {
protected:
    void SetUp() override
    {
        ReservationFixture::SetUp();
        dialog = std::make_unique<TFormGWRMainSet>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
    }
    void TearDown() override
    {
        // The dialog goes first, while the clock and session set up by the base fixture are still
        // in place.
        dialog.reset();
        ReservationFixture::TearDown();
    }
    // n counts from 1, as in the control names. The box is always ticked, so an N in the file for
    // such a band comes from the save and not from the tick.
    void band(int n, const QString &limit, const QString &from, const QString &to)
    {
        const QString i = QString::number(n);
        dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxBand") + i)->setChecked(true);
        dialog->findChild<TxEdit *>(QStringLiteral("xEditCnt") + i)->SetText(limit);
        dialog->findChild<TxEdit *>(QStringLiteral("xEditFrom") + i)->SetText(from);
        dialog->findChild<TxEdit *>(QStringLiteral("xEditTo") + i)->SetText(to);
    }
    // Opens the file anew on each call, so a value saved a moment ago is seen.
    QString value(const QString &key) { return IniFile(GwrSettingsPath()).readString(QStringLiteral("SET"), key); }

    std::unique_ptr<TFormGWRMainSet> dialog;
};

} // namespace

TEST_F(GwrMainSet, BandsThatCannotCountAreSavedUntickedAndCheckFollowsThem)
{
    // Three ways not to count: a limit of 0, an end one minute before the start, and a span across
    // midnight, which is not taken as 23:00 to 01:00 of the next day.
    band(1, QStringLiteral("0"), QStringLiteral("06:00"), QStringLiteral("08:59"));
    band(2, QStringLiteral("5"), QStringLiteral("12:00"), QStringLiteral("11:59"));
    band(3, QStringLiteral("5"), QStringLiteral("23:00"), QStringLiteral("01:00"));
    QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_F12);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // CHECK4 is N because band 4 was not ticked, and CHECK is N because no band is left to count.
    for (const char *key : {"CHECK1", "CHECK2", "CHECK3", "CHECK4", "CHECK"})
        EXPECT_EQ(value(QLatin1String(key)), QStringLiteral("N")) << key;
    // Unticking a band keeps its limit and times, so the user can correct them later without
    // typing them again.
    EXPECT_EQ(value(QStringLiteral("CNT2")), QStringLiteral("5"));
    EXPECT_EQ(value(QStringLiteral("FTIME3")), QStringLiteral("23:00"));
    EXPECT_EQ(value(QStringLiteral("AUTOGWM")), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("TYPERPT")), QStringLiteral("1"));

    // One sound band turns the check on; the desk then reads it.
    band(4, QStringLiteral("3"), QStringLiteral("15:00"), QStringLiteral("17:59"));
    dialog->findChild<QAbstractButton *>(QStringLiteral("RadioButtonRpt2"))->click();
    QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_F12);
    EXPECT_EQ(value(QStringLiteral("CHECK4")), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("CHECK")), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("TYPERPT")), QStringLiteral("2"));
    const GwrSettings read = ReadGwrSettings();
    EXPECT_TRUE(read.check);
    // bands counts from 0 while the keys count from 1: bands[3] is CHECK4.
    EXPECT_TRUE(read.bands[3].on);
    EXPECT_FALSE(read.bands[0].on);
}

TEST_F(GwrMainSet, BlanksInATimeBecomeZerosOnLeavingAndCancelWritesNothing)
{
    // Saves once first, so there is a file whose bytes can be compared after the cancel.
    QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_F12);
    QFile file(GwrSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    auto *from = dialog->findChild<TxEdit *>(QStringLiteral("xEditFrom2"));
    from->setFocus();
    // Blanks stand in the tens of the hour and of the minutes; each becomes 0, giving 09:00.
    from->SetText(QStringLiteral(" 9: 0"));
    QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_Tab);
    EXPECT_EQ(from->Text(), QStringLiteral("09:00"));

    // A band that would count if saved, so an unchanged file shows that Escape dropped it, along
    // with the 09:00 typed above.
    band(5, QStringLiteral("9"), QStringLiteral("18:00"), QStringLiteral("20:59"));
    QTest::keyClick(FocusedIn(dialog.get()), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
