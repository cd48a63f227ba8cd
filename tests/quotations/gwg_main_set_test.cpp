// The quotation print settings: written back trimmed, the template choice
// deciding the template; the entry form's input-mode boxes kept in GWG.INI.
#include "quotations/gwg_main_form.h"
#include "quotations/gwg_main_set.h"
#include "quotations/gwg_prt1.h"

#include "core/ini_file.h"
#include "core/user_rights.h"
#include "foundation/txedit.h"
#include "tests/quotations/gwg_fixture.h"
#include "tests/support/focused.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

using namespace gw;
using namespace gw::test;

TEST_F(QuoteFixture, SettingsAreSavedTrimmedAndChooseTheDeliveryNoteTemplate)
{
    // The value before any save ends in a space. Nothing is typed into that field below, yet the
    // save trims it too, so the later check expects it without the space.
    EXPECT_EQ(ReadQuotePrintValues().validity, QStringLiteral("작성일로부터 7일 이내 "));
    TFormGWGMainSet set;
    set.show();
    QApplication::setActiveWindow(&set);
    // The keys that follow go to whatever has the focus, so this pins them to the field that is
    // read back as the delivery text.
    EXPECT_EQ(FocusedIn(&set)->objectName(), QStringLiteral("xEditUSERGWG90"));
    QTest::keyClicks(FocusedIn(&set), QStringLiteral("  courier  "));
    set.findChild<QComboBox *>(QStringLiteral("ComboBoxPRTFORM"))->setCurrentIndex(1);
    QTest::keyClick(FocusedIn(&set), Qt::Key_F12);
    EXPECT_EQ(set.result(), QDialog::Accepted);
    const QuotePrintValues v = ReadQuotePrintValues();
    EXPECT_EQ(v.validity, QStringLiteral("작성일로부터 7일 이내"));
    EXPECT_EQ(v.delivery, QStringLiteral("courier"));
    EXPECT_EQ(v.printForm, 1);
    EXPECT_EQ(IniFile(SharedUserIniPath()).readString(QStringLiteral("SET"), QStringLiteral("USERNAME")),
              QStringLiteral("상호를 적으세요."));

    // PRTFORM 1 prints with GWGPRT#2.
    RegisterQuoteTemplates();
    // SetUp ran the initializer before the templates were registered, so it runs again after the
    // registration to take them in.
    DataFolderInitializer::run(data);
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 10)}, 10);
    DataTable quotes, lines;
    OpenQuoteForPrint(quotes, lines, key);
    lines.cursor().first();
    TGWGPrt1 print;
    print.Values = v;
    print.QuoteTable = &quotes;
    print.LineTable = &lines;
    const QString out = data + QStringLiteral("q2.txt");
    // Queued before Execute, because the dialogs are answered while that call is still running.
    answerTextFile(out);
    print.Execute(QStringLiteral("견적서 인쇄"));
    EXPECT_TRUE(cp949::decode(readAll(out)).contains(QStringLiteral("납    품    서")));
}

TEST_F(QuoteFixture, KoreanInputBoxesOnlyHintTheInputMethodAndAreKept)
{
    DataTable quotes;
    OpenQuoteTable(quotes);
    DataTable lines;
    OpenQuoteLineTable(lines);
    {
        // The inner block leaves the form by Escape, without saving a quotation, and destroys it
        // before GWG.INI is read.
        TFormGWGMainForm form;
        form.QuoteTable = &quotes;
        form.LineTable = &lines;
        form.show();
        auto *item = form.findChild<TxEdit *>(QStringLiteral("EditA1"));
        EXPECT_TRUE(item->inputMethodHints() & Qt::ImhPreferLatin);
        form.findChild<QCheckBox *>(QStringLiteral("CheckBoxHAN13"))->setChecked(true);
        EXPECT_FALSE(item->inputMethodHints() & Qt::ImhPreferLatin);
        QTest::keyClick(FocusedIn(&form), Qt::Key_Escape);
    }
    // Each default is the opposite of the expected value, so a missing entry fails the check:
    // HAN13 was ticked and must be stored as true, HAN14 was not touched and must still be written
    // as false.
    EXPECT_TRUE(IniFile(GwgIniPath()).readBool(QStringLiteral("SET"), QStringLiteral("HAN13"), false));
    EXPECT_FALSE(IniFile(GwgIniPath()).readBool(QStringLiteral("SET"), QStringLiteral("HAN14"), true));
}
