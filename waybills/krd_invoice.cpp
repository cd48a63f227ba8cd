/*
 * Shows the waybill print dialog and runs one print from start to end. The choices are loaded from
 * the INI file on first show and saved on closing. Printing copies the selected customers into a
 * temporary batch, hands the table to the printer of the chosen form and deletes the batch
 * afterwards. Events are let through while the batch is copied, so a busy flag and disabled
 * controls keep the user from closing the dialog or starting again. The customer lists reach the
 * dialog through a registered service, which supplies the source table and the question to ask
 * first.
 */
#include "waybills/krd_invoice.h"

#include "waybills/krd_area_codes.h"
#include "waybills/krd_batch.h"
#include "waybills/krd_main_set.h"
#include "waybills/krd_prt.h"
#include "waybills/krd_settings.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/prompts.h"
#include "data/tables_service.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");

// Each button's id is its index from 0, while its object name counts from 1, so RadioGroupFee1 has
// id 0. The ids are stored in the INI file and passed on as choices for the batch, so the order of
// the items must not change without both.
QButtonGroup *radioGroup(QWidget *owner, QVBoxLayout *main, const QString &caption,
                         const QString &name, const QStringList &items, int columns)
{
    auto *box = new QGroupBox(caption, owner);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items[i], box);
        r->setObjectName(name + QString::number(i + 1));
        group->addButton(r, i);
        grid->addWidget(r, i / columns, i % columns);
    }
    main->addWidget(box);
    return group;
}

} // namespace

TFormKRDInvoice::TFormKRDInvoice(QWidget *parent) : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormKRDInvoice"));
    setWindowTitle(QStringLiteral("택배운송장 인쇄"));
    setWindowFlag(Qt::Tool);
    // Taken once, when the dialog is built. It fills the date field at the start and is also
    // handed to the printer, which therefore gets this date even after the user has edited the
    // field.
    m_printDate = currentDateTime().toString(QStringLiteral("yyyy.MM.dd"));
    auto *main = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *settings = new QPushButton(QStringLiteral("환경설정"), this);
    settings->setObjectName(QStringLiteral("BitBtnSet"));
    settings->setToolTip(QStringLiteral("사용자 환경을 설정합니다"));
    top->addStretch();
    top->addWidget(settings);
    main->addLayout(top);

    m_fee = radioGroup(this, main, QStringLiteral("배송비 선택"), QStringLiteral("RadioGroupFee"),
                       {QStringLiteral("선불(판매자부담)"), QStringLiteral("착불(구매자부담)"),
                        QStringLiteral("신용(외상)")}, 3);
    m_address = radioGroup(this, main, QStringLiteral("인쇄주소 (고객성명이 빈칸이면 회사상호 적용)"),
                           QStringLiteral("RadioGroupAddress"),
                           {QStringLiteral("자택주소(전화번호)로"), QStringLiteral("회사주소(전화번호)로"),
                            QStringLiteral("DM선택주소(미선택이면 자택주소/전화번호 적용)"),
                            QStringLiteral("DM선택주소(미선택이면 회사주소/전화번호 적용)")}, 1);

    auto *dateRow = new QHBoxLayout;
    m_dateBox = new QCheckBox(QStringLiteral("운송장에 인쇄 일자"), this);
    m_dateBox->setObjectName(QStringLiteral("CheckBoxDate"));
    m_date = new TxEdit(this);
    m_date->setObjectName(QStringLiteral("xEditDate"));
    m_date->setTextFormat(QStringLiteral("9999.99.99"));
    m_date->SetText(m_printDate);
    dateRow->addWidget(m_dateBox);
    dateRow->addWidget(m_date);
    dateRow->addWidget(new QLabel(QStringLiteral("를 인쇄합니다."), this));
    dateRow->addStretch();
    main->addLayout(dateRow);

    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("특이사항"), this));
    m_note = new TxEdit(this);
    m_note->setObjectName(QStringLiteral("xEditNote"));
    m_note->setMaxLength(70);
    noteRow->addWidget(m_note, 1);
    main->addLayout(noteRow);

    m_company = new QCheckBox(QStringLiteral("성명에 상호를 추가로 인쇄합니다."), this);
    m_company->setObjectName(QStringLiteral("CheckBoxCompany"));
    main->addWidget(m_company);
    main->addWidget(new QLabel(QStringLiteral("참고 : 성명이 빈칸이면 자동으로 상호를 인쇄합니다."), this));

    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("선택자료송장인쇄"), this);
    print->setObjectName(QStringLiteral("BitBtnPrint"));
    auto *close = new QPushButton(QStringLiteral("닫기[Esc]"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    main->addLayout(buttons);

    connect(settings, &QPushButton::clicked, this, guarded([this] { settingsCommand(); }));
    connect(print, &QPushButton::clicked, this, guarded([this] { printCommand(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TFormKRDInvoice::~TFormKRDInvoice() = default;

void TFormKRDInvoice::firstShow()
{
    // Tells done() that there are choices to save. A dialog that was never shown leaves the stored
    // ones as they are.
    m_opened = true;
    RunAction([this] {
        const IniFile ini(KrMainIniPath());
        auto check = [](QButtonGroup *g, int id) {
            // A stored number without a button, such as 7, gives null here and falls back to the
            // first button, so each group has one checked.
            if (auto *b = g->button(id))
                b->setChecked(true);
            else
                g->button(0)->setChecked(true);
        };
        check(m_address, ini.readInteger(kSet, QStringLiteral("USERSETA"), 0));
        check(m_fee, ini.readInteger(kSet, QStringLiteral("USERSETB"), 0));
        m_dateBox->setChecked(ini.readBool(kSet, QStringLiteral("USERSET1"), false));
        m_note->SetText(ini.readString(kSet, QStringLiteral("USERSET2")));
        m_company->setChecked(ini.readBool(kSet, QStringLiteral("USERSET3"), false));
        OpenWaybillTable(m_waybills);
    });
    findChild<QPushButton *>(QStringLiteral("BitBtnPrint"))->setFocus();
}

void TFormKRDInvoice::done(int result)
{
    // Pending events run between the batches, so a close request can arrive in the middle of a
    // copy. It is ignored until the printing is over, because the running code still uses this
    // dialog and its table.
    if (m_busy)
        return;
    if (m_opened) {
        // The five choices are written in a single update of the file rather than in five separate
        // ones.
        IniFile(KrMainIniPath()).update([this](IniDocument &doc) {
            doc.setValue(kSet, QStringLiteral("USERSETA"), QString::number(m_address->checkedId()));
            doc.setValue(kSet, QStringLiteral("USERSETB"), QString::number(m_fee->checkedId()));
            doc.setValue(kSet, QStringLiteral("USERSET1"), m_dateBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            doc.setValue(kSet, QStringLiteral("USERSET2"), m_note->Text().trimmed());
            doc.setValue(kSet, QStringLiteral("USERSET3"), m_company->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            return true;
        });
        m_waybills.close();
        // A further call then neither saves again nor closes the table twice.
        m_opened = false;
    }
    QDialog::done(result);
}

bool TFormKRDInvoice::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // reject() ends in done(), so Escape saves the choices and respects the busy flag just
        // like the close button.
        reject();
        return true;
    }
    return false;
}

void TFormKRDInvoice::settingsCommand()
{
    TFormKRMainSet set(this);
    set.FromWaybill = true;
    set.TransferSettings(true);
    // Nothing is taken over from this dialog directly. printBatch() reads the settings afresh, so
    // changes made here apply to the next print.
    prompts().execDialog(&set);
}

void TFormKRDInvoice::setControlsEnabled(bool on)
{
    // Covers the dialog's own children and the radio buttons in the group boxes. Widgets deeper
    // inside, such as parts of an edit field, follow their parent and are left alone.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->parentWidget() == this || qobject_cast<QGroupBox *>(w->parentWidget()))
            w->setEnabled(on);
}

void TFormKRDInvoice::printCommand()
{
    // Closes the dialog on every way out: after printing, after a refused question and when an
    // exception passes through. It runs after printBatch() has returned and lowered the busy flag;
    // while that was still set, done() would ignore the call.
    struct Closer {
        TFormKRDInvoice *form;
        ~Closer() { form->accept(); }
    } closer{this};
    // Without a ConfirmSelection callback no question is asked and printing goes ahead.
    if (!SourceTable || (ConfirmSelection && !ConfirmSelection()))
        return;
    printBatch();
}

void TFormKRDInvoice::printBatch()
{
    const WaybillSettings settings = ReadWaybillSettings();
    WaybillChoices choices;
    choices.address = m_address->checkedId();
    choices.fee = m_fee->checkedId();
    // An unticked box leaves the date empty, and the batch then leaves KRD10 unwritten.
    if (m_dateBox->isChecked())
        choices.date = m_date->Text();
    choices.note = m_note->Text().trimmed();
    choices.nameWithCompany = m_company->isChecked();
    choices.feeApplied = settings.feeApplied();
    choices.feeAmount = settings.fee;

    QString key;
    setControlsEnabled(false);
    m_busy = true;
    // Restores the dialog and deletes the batch however the function is left, since the rows are
    // needed only while printing. It holds the key by reference because the key is still empty at
    // this point; an empty key deletes nothing.
    struct Finish {
        TFormKRDInvoice *form;
        QString &key;
        ~Finish()
        {
            form->m_busy = false;
            form->setControlsEnabled(true);
            if (!key.isEmpty())
                DeleteWaybillBatch(key);
        }
    } finish{this, key};
    // Pending events are handled after each batch of rows, which keeps the window painted during a
    // long copy.
    key = CopyWaybillBatch(m_waybills, SourceTable->cursor(), choices,
                           [] { QApplication::processEvents(); });
    // False means that the copy produced no row, as when the source cursor was already at its end.
    if (!LimitToWaybillBatch(m_waybills, key)) {
        ShowInfoMessage(QStringLiteral("선택된 자료가 없습니다. 확인요망"));
        return;
    }
    std::unique_ptr<TKRPrtBase> printer = MakeWaybillPrinter(settings);
    if (!printer)
        return;
    AreaCodeTable areaCodes;
    // Only form 0 gets area codes. If the file cannot be read, the printer simply has no table and
    // printing continues without codes.
    if (settings.labelSel == 0 && LoadAreaCodes(AreaCodeFilePath(), areaCodes))
        printer->AreaCodes = &areaCodes;
    printer->Table = &m_waybills;
    printer->PrintDate = m_printDate;
    printer->Execute();
}

// --- the customer lists' entry -------------------------------------------------

namespace {

// Connects the customer lists with this dialog. The request supplies the table and the question,
// and each call builds a new form, so nothing but the INI file carries over from one opening to
// the next.
class WaybillOpener : public CustomerWaybillService {
public:
    void openWaybills(WaybillRequest &request) override
    {
        TFormKRDInvoice form;
        form.SourceTable = request.source;
        form.ConfirmSelection = request.confirmSelection;
        prompts().execDialog(&form);
    }
};

} // namespace

void RegisterWaybillForm()
{
    // Registered by address, so the object is static and lives as long as the program does; a
    // local one would be gone when this function returns.
    static WaybillOpener opener;
    RegisterCustomerWaybillService(&opener);
}

} // namespace gw
