// Screen settings (GWMAIN.INI and the form's captions), the other-notes
// form, and the picture dialog's files.
#include "customers/form_gwmain.h"
#include "customers/gwimage.h"
#include "customers/gwmain_etc.h"
#include "customers/gwmain_set.h"

#include "core/ini_file.h"
#include "foundation/txedit.h"
#include "tests/support/customer_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

// Drives the customer form, the other-notes form and the picture dialog through their widgets,
// then checks what reached the labels, the session, the INI files, the customer record and the
// IMAGE folder. The fixture supplies the data folder and `prompts`, which stands in for the user.
// An answer has to be queued before the call that opens the dialog or asks for a file. Captions
// live in the session rather than in one form, so a test that sets them directly also resets them.
class GwMainScreen : public CustomerFixture {
protected:
    // Builds a new object on each call, so a check never rests on one made before the form wrote
    // the file.
    IniFile ini() { return IniFile(data + QStringLiteral("LOG/GWMAIN.INI")); }
};

// The label must exist under this name, as the lookup result is dereferenced unchecked.
QString labelText(QWidget *form, const char *name)
{
    return form->findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

TEST_F(GwMainScreen, FirstShowUsesBuiltInsThenTheDialogRelabelsAtOnce)
{
    TFormGWMain form;
    form.show();
    EXPECT_EQ(labelText(&form, "Label04"), QStringLiteral("*고객분류"));
    EXPECT_EQ(labelText(&form, "Label15"), QStringLiteral("기  타(2)"));
    EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("SpeedButtonMemo"))->text(), QStringLiteral("메모장[F8]"));
    EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("ComboBoxSortOrder"))->currentIndex(), 2);

    // Queued here, run inside the SpeedButtonSet click further down; the captions are therefore
    // expected to have changed as soon as that click returns.
    prompts.answerDialog([](QDialog *d) {
        // A missing file shows the suggested captions, unticked, layout 1.
        EXPECT_EQ(d->findChild<TxEdit *>(QStringLiteral("xEdit07"))->Text(), QStringLiteral("구입일자"));
        EXPECT_FALSE(d->findChild<QCheckBox *>(QStringLiteral("CheckBox07"))->isChecked());
        EXPECT_TRUE(d->findChild<QRadioButton *>(QStringLiteral("RadioButtonCIDPRT1"))->isChecked());
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox07"))->setChecked(true);
        d->findChild<QCheckBox *>(QStringLiteral("CheckBox04Def"))->setChecked(true); // class left blank
        // This tick is what turns the F8 button from 메모장 into 기타사항.
        d->findChild<QCheckBox *>(QStringLiteral("CheckBoxSubForm"))->setChecked(true);
        d->findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->click();
        return d->result();
    });
    form.findChild<QPushButton *>(QStringLiteral("SpeedButtonSet"))->click();
    EXPECT_EQ(labelText(&form, "Label07"), QStringLiteral("구입일자"));
    EXPECT_EQ(session().customerFieldCaption(QStringLiteral("07")), QStringLiteral("구입일자"));
    EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("SpeedButtonMemo"))->text(), QStringLiteral("기타사항[F8]"));
    EXPECT_EQ(ini().readString(QStringLiteral("SET"), QStringLiteral("CHECK07")), QStringLiteral("Y"));
    // The box was ticked, yet "0" is expected because no class was chosen. This key holds a digit
    // where CHECK07 holds "Y".
    EXPECT_EQ(ini().readString(QStringLiteral("SET"), QStringLiteral("CHECK04DEF")), QStringLiteral("0"));
    EXPECT_EQ(ini().readString(QStringLiteral("SET"), QStringLiteral("CIDPRT")), QStringLiteral("1"));

    // "Y" without a caption key: (2) for field 15.
    ini().writeString(QStringLiteral("SET"), QStringLiteral("CHECK15"), QStringLiteral("Y"));
    // The key must be absent for this case, so it is deleted rather than blanked.
    ini().deleteKey(QStringLiteral("SET"), QStringLiteral("XEDIT15"));
    // The file was edited behind the form's back, so the labels follow only after a reload.
    form.LoadScreenSettings(true);
    EXPECT_EQ(labelText(&form, "Label15"), QStringLiteral("(2)"));

    // The sort order is written back on close.
    form.setSortOrder(0);
    form.close();
    // The form started at 2, so 0 can only come from the change above; the default -1 tells a
    // missing key from a stored 0.
    EXPECT_EQ(ini().readInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), -1), 0);
}

TEST_F(GwMainScreen, OtherNotesAreWrittenLeftTrimmedIntoTheRecord)
{
    // The code is right-aligned to ten characters, and the seek and CustomerCode below repeat the
    // same padding.
    appendRows(OpenCustomerTable, {{{"GWM05", "         7"}, {"GWM01", "갑"}}});
    DataTable t;
    OpenCustomerTable(t);
    // The seek looks up a GWM05 value, so that order has to be chosen first.
    t.cursor().setOrder(QByteArray("GWM05"));
    ASSERT_TRUE(t.cursor().seek("         7"));
    session().setCustomerFieldCaption(QStringLiteral("15"), QStringLiteral("취미"));
    TFormGWMainSubForm form;
    // The form only borrows the table; `t` is declared earlier and so outlives it.
    form.CustomerTable = &t;
    form.CustomerCode = QStringLiteral("         7");
    form.show();
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label15"))->text(), QStringLiteral("취미"));
    auto *notes = form.findChild<TxEdit *>(QStringLiteral("xEdit10"));
    notes->SetText(QStringLiteral("  앞 공백 뒤 공백  "));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_F12);   // saves as the button does
    EXPECT_EQ(form.result(), QDialog::Accepted);
    t.cursor().refresh();
    // The two leading spaces are gone and the two trailing ones remain. The memo holds CP949
    // bytes, hence the decode.
    EXPECT_EQ(cp949::decode(t.cursor().memo("GWM10")), QStringLiteral("앞 공백 뒤 공백  "));
    // Without this the caption 취미 would stay in the session for later tests.
    session().resetCustomerFieldCaptions();
}

TEST_F(GwMainScreen, PictureIsStoredAsJpegUnderItsCheckedKey)
{
    const QString bmp = folders.programFolder() + QStringLiteral("photo.bmp");
    // Unequal sides let the size check below catch a swapped width and height.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(bmp, "BMP"));

    // Closing with OK before a file was opened writes nothing.
    {
        TFormGWImage form;
        form.ImageKey = QStringLiteral("M12");
        // The trailing blanks must not show up in the window title.
        form.ImageTitle = QStringLiteral("홍길동   ");
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("그림정보 - 홍길동 ( M12.JPG )"));
        form.findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("그림 파일이 선택(변경)되지 않았습니다. 확인 요망")});
    }
    {
        TFormGWImage form;
        form.ImageKey = QStringLiteral("M12");
        form.show();
        form.findChild<QCheckBox *>(QStringLiteral("CheckBoxScrMode"))->setChecked(true);
        prompts.answerFile(bmp);
        form.openPicture();
        form.findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
    }
    QImage stored;
    // Naming the format makes the load fail if the BMP had merely been copied under a .JPG name.
    ASSERT_TRUE(stored.load(data + QStringLiteral("IMAGE/M12.JPG"), "JPEG"));
    EXPECT_EQ(stored.size(), QSize(40, 30));
    const IniFile modes(data + QStringLiteral("LOG/GWIMAGE.INI"));
    EXPECT_EQ(modes.readString(QStringLiteral("SCRMODE"), QStringLiteral("M12")), QStringLiteral("T"));
    EXPECT_FALSE(modes.valueExists(QStringLiteral("SCRMODE"), QStringLiteral("M13")));

    // A key that would leave the IMAGE folder never becomes a path; every
    // other code keeps its picture under the name "M" + code.
    for (const char *bad : {"../M1", "M1/../../x", "", "M1\\x", "M\t1", "..", "M1..JPG"})
        EXPECT_FALSE(TFormGWImage::isValidKey(QString::fromUtf8(bad))) << bad;
    // A single dot, inner spaces and Hangul are all accepted, as is a key not starting with "M";
    // "M1..JPG" above fails although it holds no separator.
    for (const char *good : {"MA-001", "M2024.01", "M홍길동", "M A 1", "SYSTEM01"})
        EXPECT_TRUE(TFormGWImage::isValidKey(QString::fromUtf8(good))) << good;
    {
        TFormGWImage form;
        form.ImageKey = QStringLiteral("M가-001");
        form.show();
        prompts.answerFile(bmp);
        form.openPicture();
        form.findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
    }
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("IMAGE/M가-001.JPG")));
    // Drops messages from the earlier dialogs, so the count below covers only the refused key.
    prompts.clear();
    TFormGWImage evil;
    evil.ImageKey = QStringLiteral("../../evil");
    evil.show();
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("evil.JPG")));
}
