/*
 * Edits the supplier texts, terms and template choice that a quotation print uses. The constructor
 * fills one editor per kKeys entry from ReadQuotePrintValues(), and okClick() walks the same table
 * to write them back to the shared INI file. The two sides meet only through the editors' object
 * names, which are built from the INI key. The OK button and F12 both end in okClick(); cancelling
 * writes nothing.
 */
#include "quotations/gwg_main_set.h"

#include "quotations/gwg_prt1.h"
#include "core/action.h"
#include "core/ini_file.h"
#include "core/user_rights.h"
#include "foundation/txedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

// Ties an INI entry to its caption and to the QuotePrintValues member that supplies the text
// shown. The member is used for loading only, so it must be the one ReadQuotePrintValues() fills
// from the same section and key.
struct Key {
    const char *section;
    const char *key;
    const char *caption;
    QString QuotePrintValues::*value;
};

// The table order is the order of the rows on the form. Each key must be unique, as it also names
// the editor.
const Key kKeys[] = {
    {"GWG", "USERGWG90", "제품배송", &QuotePrintValues::delivery},
    {"GWG", "USERGWG91", "결재조건", &QuotePrintValues::payTerms},
    {"GWG", "USERGWG92", "유효기간", &QuotePrintValues::validity},
    {"SET", "USERNAME", "회 사 명", &QuotePrintValues::supplierName},
    {"SET", "USERADDR1", "주 소(1)", &QuotePrintValues::supplierAddress1},
    {"SET", "USERADDR2", "주 소(2)", &QuotePrintValues::supplierAddress2},
    {"SET", "USERTELE", "전화번호", &QuotePrintValues::supplierTel},
    {"SET", "USERFAX", "팩스번호", &QuotePrintValues::supplierFax},
    {"SET", "USERFNAME", "견적담당", &QuotePrintValues::supplierContact},
    {"GWG", "USERGWGVAT", "부 가 세", &QuotePrintValues::vat},
};

} // namespace

TFormGWGMainSet::TFormGWGMainSet(QWidget *parent) : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormGWGMainSet"));
    setWindowTitle(QStringLiteral("환경 설정"));
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    auto *main = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // An entry absent from the file shows its default text here, and confirming the dialog then
    // stores that default.
    const QuotePrintValues values = ReadQuotePrintValues();
    for (const Key &k : kKeys) {
        auto *e = new TxEdit(this);
        e->setObjectName(QStringLiteral("xEdit") + QLatin1String(k.key));
        e->setMaxLength(60);
        e->SetText(values.*k.value);
        auto *label = new QLabel(QString::fromUtf8(k.caption), this);
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row, 1);
        // The VAT editor is hidden rather than left out, because okClick() looks up an editor for
        // each entry and uses it without a null check.
        if (qstrcmp(k.key, "USERGWGVAT") == 0) {
            label->hide();
            e->hide();
        }
        ++row;
    }
    auto *form = new QComboBox(this);
    form->setObjectName(QStringLiteral("ComboBoxPRTFORM"));
    form->addItems({QStringLiteral("1. 견적서 양식(GWGPRT#1) 기본값"), QStringLiteral("2. 납품서 양식(GWGPRT#2)")});
    // A stored value other than 1 selects the first template, so a 5 in the file is shown as index
    // 0 and saved as 0.
    form->setCurrentIndex(values.printForm == 1 ? 1 : 0);
    grid->addWidget(new QLabel(QStringLiteral("양식지정"), this), row, 0);
    grid->addWidget(form, row, 1);
    main->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("확인[F12]"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto *cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, guarded([this] { okClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGWGMainSet::firstShow()
{
    auto *first = findChild<TxEdit *>(QStringLiteral("xEditUSERGWG90"));
    first->setFocus();
    first->selectAll();
}

void TFormGWGMainSet::okClick()
{
    // All entries change within one update. If it throws, accept() is not reached and the dialog
    // stays open with the typed texts.
    IniFile(SharedUserIniPath()).update([this](IniDocument &doc) {
        for (const Key &k : kKeys)
            doc.setValue(QLatin1String(k.section), QLatin1String(k.key),
                         findChild<TxEdit *>(QStringLiteral("xEdit") + QLatin1String(k.key))->Text().trimmed());
        // The combo index is stored as it is, so the order of the items is part of the file
        // format: TGWGPrt1::Execute() takes 1 as the second template.
        doc.setValue(QStringLiteral("GWG"), QStringLiteral("PRTFORM"),
                     QString::number(findChild<QComboBox *>(QStringLiteral("ComboBoxPRTFORM"))->currentIndex()));
        return true;
    });
    accept();
}

bool TFormGWGMainSet::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        // The key press does not pass through the button's guarded handler, so it needs its own
        // RunAction.
        RunAction([this] { okClick(); });
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace gw
