/*
 * Asks for the print options of one document. The caller fills the public fields first, firstShow
 * copies them into the widgets, and accept copies the widgets back before the dialog closes. The
 * OK button and F12 both end in accept, while cancelling leaves the fields as they were.
 */
#include "documents/gwscope02.h"

#include "documents/doc_lines.h"
#include "core/action.h"
#include "foundation/char_case.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace gw {

TFormGWScope02::TFormGWScope02(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("FormGWScope02"));
    setWindowTitle(QStringLiteral("범위설정"));
    enableKeyPreview(this);
    auto *grid = new QGridLayout(this);
    m_number = new TxEdit;
    m_number->setObjectName(QStringLiteral("xEditNo"));
    m_number->setMaxLength(10);
    m_number->setKeyEnter(true);
    SetCharCase(m_number, CharCase::Upper);
    // Leaving the edit replaces the typed number with its padded form, so the user sees the key
    // before confirming.
    connect(m_number, &QLineEdit::editingFinished, this,
            [this] { m_number->SetText(PadDocumentKey(m_number->Text())); });
    m_date = new TxEdit;
    m_date->setObjectName(QStringLiteral("xEditDate"));
    m_date->setTextFormat(QStringLiteral("9999.99.99"));
    m_date->setKeyEnter(true);
    m_receipt = new QComboBox;
    m_receipt->setObjectName(QStringLiteral("ComboReceipt"));
    m_receipt->addItems({QStringLiteral("영수"), QStringLiteral("청구")});
    m_reissue = new QComboBox;
    m_reissue->setObjectName(QStringLiteral("ComboReissue"));
    // The empty first entry is the default and means no mark.
    m_reissue->addItems({QString(), QStringLiteral("[재발행]")});
    m_summary = new QCheckBox(QStringLiteral("...외 몇건으로 인쇄"));
    m_summary->setObjectName(QStringLiteral("CheckSummary"));
    auto *summaryLabel = new QLabel(QStringLiteral("인쇄구분"));
    // firstShow looks the label up by this name, so the two have to change together.
    summaryLabel->setObjectName(QStringLiteral("LabelSummary"));
    grid->addWidget(new QLabel(QStringLiteral("문서번호")), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("작성일자")), 1, 0);
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("영수구분")), 2, 0);
    grid->addWidget(m_receipt, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("발행표시")), 3, 0);
    grid->addWidget(m_reissue, 3, 1);
    grid->addWidget(summaryLabel, 4, 0);
    grid->addWidget(m_summary, 4, 1);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("확인[F12]"));
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취소"));
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(ok, &QPushButton::clicked, this, guarded([this] { accept(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    m_number->setFocus();
}

void TFormGWScope02::firstShow()
{
    m_number->SetText(DocumentNo);
    m_date->SetText(WrittenDate);
    m_summary->setEnabled(SummaryAllowed);
    findChild<QLabel *>(QStringLiteral("LabelSummary"))->setEnabled(SummaryAllowed);
    // A tick left in the disabled box would look like a choice, although accept ignores it.
    if (!SummaryAllowed)
        m_summary->setChecked(false);
    m_number->setFocus();
    m_number->selectAll();
}

bool TFormGWScope02::previewKeyPress(QKeyEvent *event)
{
    // Shift+F12 counts as F12 here; with Alt or Ctrl held the key is not taken.
    if (event->key() == Qt::Key_F12 && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        RunAction([this] { accept(); });
        return true;
    }
    return false;
}

void TFormGWScope02::accept()
{
    // The number as leaving its edit makes it, also when F12 is pressed in it.
    DocumentNo = PadDocumentKey(m_number->Text());
    m_number->SetText(DocumentNo);
    WrittenDate = m_date->Text();
    SummaryLine = SummaryAllowed && m_summary->isChecked();
    // The combo texts themselves are the results, so changing a caption changes what is handed on.
    ReceiptKind = m_receipt->currentText();
    ReissueMark = m_reissue->currentText().trimmed();
    // Comes last, because it ends the dialog and the caller may then read the fields.
    QDialog::accept();
}

} // namespace gw
