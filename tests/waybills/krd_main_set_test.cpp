// The waybill settings dialog over KRMAIN.INI and the area-code download
// against a stand-in web server on 127.0.0.1.
#include "waybills/krd_area_codes.h"
#include "waybills/krd_main_set.h"

#include "tests/waybills/krd_fixture.h"
#include "tests/waybills/krd_stand_in_http.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTcpServer>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class WaybillSettingsDialog : public WaybillFixture {
protected:
    QString value(const char *key)
    {
        return IniFile(KrMainIniPath()).readString(QStringLiteral("SET"), QLatin1String(key), QStringLiteral("<none>"));
    }
};

} // namespace

TEST_F(WaybillSettingsDialog, DefaultsRoundTripAndTheEmsBoxesCleared)
{
    TFormKRMainSet form;
    form.FromWaybill = true;
    form.TransferSettings(true);
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(ScreenFitProblems(&form).isEmpty());
    auto *fee = form.findChild<TxEdit *>(QStringLiteral("xEditKRD35"));
    EXPECT_EQ(form.findChild<TxEdit *>(QStringLiteral("xEditCTRY"))->Text(), QStringLiteral("SOUTH KOREA"));
    EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("ComboBoxLABELSEL"))->currentIndex(), 0);
    EXPECT_FALSE(form.findChild<QCheckBox *>(QStringLiteral("CheckBoxPRTSEND"))->isChecked());
    EXPECT_EQ(StrToIntSafe(fee->Text()), 0);
    EXPECT_FALSE(form.findChild<QCheckBox *>(QStringLiteral("CheckBoxKRD26CHK"))->isEnabled());

    // CTRYCHK and EXITEMCHK are ticked here and still expected back as N from a form opened with
    // FromWaybill. PRTSEND, ticked the same way, must come back as Y, which shows that saving
    // clears those two and not simply every box.
    form.findChild<QCheckBox *>(QStringLiteral("CheckBoxCTRYCHK"))->setChecked(true);
    form.findChild<QCheckBox *>(QStringLiteral("CheckBoxEXITEMCHK"))->setChecked(true);
    form.findChild<QCheckBox *>(QStringLiteral("CheckBoxPRTSEND"))->setChecked(true);
    fee->setFocus();
    // The typed digits replace the selected text; without the selection they would be added to
    // what the field already shows.
    fee->selectAll();
    QTest::keyClicks(FocusedIn(&form), QStringLiteral("3000"));
    auto *name = form.findChild<TxEdit *>(QStringLiteral("xEditPRTNAME"));
    name->setFocus();
    QTest::keyClicks(FocusedIn(&form), QStringLiteral(" shop "));
    QTest::keyClick(FocusedIn(&form), Qt::Key_F12);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(value("KRD35"), QStringLiteral("3000"));
    EXPECT_EQ(value("CTRYCHK"), QStringLiteral("N"));
    EXPECT_EQ(value("EXITEMCHK"), QStringLiteral("N"));
    EXPECT_EQ(value("PRTSEND"), QStringLiteral("Y"));
    EXPECT_EQ(value("PRTNAME"), QStringLiteral("shop"));
    EXPECT_EQ(value("PRTJUSO2"), QString());

    TFormKRMainSet again;
    again.TransferSettings(true);
    EXPECT_EQ(StrToIntSafe(again.findChild<TxEdit *>(QStringLiteral("xEditKRD35"))->Text()), 3000);
    // The same box was disabled at the start, when the fee was 0. The stored fee of 3000 is what
    // makes it available on loading.
    EXPECT_TRUE(again.findChild<QCheckBox *>(QStringLiteral("CheckBoxKRD26CHK"))->isEnabled());
    const WaybillSettings s = ReadWaybillSettings();
    EXPECT_EQ(s.senderName, QStringLiteral("shop"));
    EXPECT_EQ(s.fee, 3000);
    // An amount alone does not put the fee into effect: fee is 3000 while feeApplied() stays
    // false.
    EXPECT_FALSE(s.feeApplied());
}

TEST_F(WaybillSettingsDialog, DownloadReplacesTheFileOnlyWithAGoodOne)
{
    // Differs from the good body, so every failed attempt below can be checked by comparing the
    // file's bytes with these.
    const QByteArray old = "PART\tCOMMON\r\nold\tOLD\r\n";
    const QByteArray good = cp949::encode(QStringLiteral("STEP\tPART\tCOMMON\tCLOTH\r\n1\t강남구\tA01\tC1\r\n"));
    const QString file = AreaCodeFilePath();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();

    // Not set up: nothing sent.
    StandInHttp server;
    // The server is already listening, but its address is not in the INI file yet, so the empty
    // target list shows that no request was sent.
    EXPECT_FALSE(DownloadAreaCodes().replaced);
    EXPECT_TRUE(server.targets.isEmpty());

    IniFile(KrMainIniPath()).writeString(QStringLiteral("DOWNLOAD"), QStringLiteral("HOST"),
                                         server.base());
    const QString failed = QStringLiteral("업데이트 가능한 자료가 없거나 서버 점검중입니다. 잠시후 처리요망");
    // Three cases send a good body with a failing status, so the status alone must refuse them.
    // The last two have status 200: one is a web page without the column names, the other has a
    // proper first line of 13 bytes followed by 5,242,880 bytes of filler, so its length must be
    // refused.
    const struct {
        int status;
        QByteArray body;
    } bad[] = {
        {404, good}, {500, good}, {401, good},
        {200, "<html><body>OK</body></html>"},
        {200, QByteArray("PART\tCOMMON\r\n") + QByteArray(5 * 1024 * 1024, 'a')},
    };
    for (const auto &b : bad) {
        server.status = b.status;
        server.body = b.body;
        const AreaCodeDownload d = DownloadAreaCodes();
        EXPECT_FALSE(d.replaced) << b.status;
        EXPECT_EQ(d.message, failed);
        EXPECT_EQ(readAll(file), old);
    }
    EXPECT_EQ(server.targets.value(0), QByteArray("/wboard/data/KRFORMAT90.DAT"));

    // Held past the time-out, and refused.
    server.hold = true;
    EXPECT_FALSE(DownloadAreaCodes(300).replaced);
    // Listening on port 0 gets a free port from the system. Closing it again leaves a port number
    // with nobody behind it, so the connection is refused rather than left waiting.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    IniFile(KrMainIniPath()).writeString(QStringLiteral("DOWNLOAD"), QStringLiteral("HOST"),
                                         QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_FALSE(DownloadAreaCodes().replaced);
    EXPECT_EQ(readAll(file), old);

    // Through the dialog: asked first, then replaced byte for byte.
    IniFile(KrMainIniPath()).writeString(QStringLiteral("DOWNLOAD"), QStringLiteral("HOST"),
                                         server.base());
    server.hold = false;
    server.status = 200;
    server.body = good;
    TFormKRMainSet form;
    // The answer is set before the click because the question is asked while click() is still
    // running.
    prompts.answerYes();
    form.findChild<QPushButton *>(QStringLiteral("BitBtnDownload"))->click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("택배사 지역코드 형식 인터넷 업데이트 완료")});
    EXPECT_EQ(readAll(file), good);
}
