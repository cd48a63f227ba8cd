/*
 * Shows and edits the receipts and receivables of one ledger, chosen by LedgerKey, which must be
 * set before start(). The form handles the grid, the panel and the questions to the user;
 * ReceivableLedger stores the entries and keeps the running balances. Saving and deleting both run
 * inside underCustomer, which moves the key, the ledger and the grid filter along when the
 * customer's code has changed. After either one, afterRecalc takes over the new balance figures
 * and reloads the grid.
 */
#include "ledger/gwlst_main.h"

#include "ledger/gwl_amounts.h"
#include "ledger/gwl_prints.h"
#include "foundation/gwscope01.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/prompts.h"
#include "engine/engine_error.h"
#include "data/tables_accounts.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace gw {

namespace {

// The amount fields hold more digits than the table does, so that a
// product wider than the field reaches the save and is refused there by
// name instead of being cut in the field.
const QString kWideAmount = QStringLiteral("9,999,999,999,999");

// The reader stores only the pointer, so field must be a string literal or otherwise outlive the
// grid model.
std::function<QString(const gwdb::Cursor &)> amountColumn(const char *field)
{
    return [field](const gwdb::Cursor &c) { return GroupedAmount(c.integer(field)); };
}

} // namespace

TFormGWLSTMain::TFormGWLSTMain(QWidget *parent)
    : LedgerForm(QStringLiteral("FormGWLSTMain"), QStringLiteral("입금/미수 관리"), QStringLiteral("거래내역"),
                 120, 200, parent)
{
    // The fields must exist first: applyMode in Browse mode already reaches for xEdit02.
    buildLayout();
    applyMode(Mode::Browse);
}

// The model has to go while m_table still exists, and by the time the base class cleans up its
// children the members are gone.
TFormGWLSTMain::~TFormGWLSTMain()
{
    dropGridModel();
}

void TFormGWLSTMain::buildLayout()
{
    auto *head = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("StaticTextRec"));
    head->addWidget(m_count);
    head->addStretch();
    QTableView *view = makeGrid();

    QGridLayout *left = nullptr;
    QGridLayout *right = nullptr;
    QVBoxLayout *panelLayout = nullptr;
    QWidget *panel = makePanel(left, right, panelLayout);
    addField(left, 0, "xEdit02", QStringLiteral(" 처리일자"), QStringLiteral("9999.99.99"), 0);
    addField(left, 1, "xEdit03", QStringLiteral("*거래내용"), {}, 30);
    // This panel has no second text field for the pick to fill, hence the null.
    QPushButton *pick = addButton("SpeedButtonPick", QStringLiteral("선택"), {}, [this] { pickTradeText(field("xEdit03"), nullptr); });
    left->addWidget(pick, 1, 2);
    m_editControls << pick;
    addField(left, 2, "xEdit09", QStringLiteral(" 거래단가"), QStringLiteral("99,999,999"), 0);
    addField(left, 3, "xEdit10", QStringLiteral(" 수  량"), QStringLiteral("99,999"), 0);
    // The largest product the two masks above allow is 99,999,999 x 99,999 = 9,999,899,900,001. It
    // has 13 digits, as many as this mask holds, so the product is not cut.
    addField(right, 0, "xEdit05", QStringLiteral(" 금  액"), kWideAmount, 0);
    addField(right, 1, "xEdit06", QStringLiteral(" 입  금"), kWideAmount, 0);
    addField(right, 2, "xEdit07", QStringLiteral(" 외  상"), kWideAmount, 0);
    addField(right, 3, "xEdit88", QStringLiteral(" 비고사항"), {}, 50);
    // The three rules build on each other in entry order: the quantity gives the amount, the
    // amount proposes the payment, and the payment settles the credit.
    onFieldLeft(field("xEdit10"), [this](bool) { quantityLeft(); });
    onFieldLeft(field("xEdit05"), [this](bool) { amountLeft(); });
    onFieldLeft(field("xEdit06"), [this](bool) { paidLeft(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(view, 1);
    layout->addWidget(panel);
    layout->addLayout(commandRow());
    resize(860, 560);
}

bool TFormGWLSTMain::start()
{
    return RunAction([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor on every way out of the action, an exception included.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        OpenReceivableTable(m_table);
        m_ledger = std::make_unique<ReceivableLedger>(m_table, LedgerKey);
        // A key such as "12M" gives the customer code "12"; a key without the final M passes no
        // code. underCustomer puts the M back when it builds a key.
        m_customer.open(LedgerKey.endsWith(u'M') ? LedgerKey.chopped(1) : QString());
        // Balances a save killed part-way left old are made right before
        // they show. A ledger another holder keeps locked is mended by
        // that holder's save.
        try {
            m_ledger->repairBalances();
        } catch (const gwdb::EngineError &) {
        } catch (const UserError &) {
            // Balances too wide for their field stay as stored: the save
            // that would store them says so.
        }
        // Read after the repair, so that both figures take in what it changed.
        BalanceChanged = m_ledger->balanceChanged();
        ClosingBalance = m_ledger->closingBalance();
        m_model = new CursorGridModel(
            m_table.table(), m_table.index(),
            {{"GWLST02", QStringLiteral("처리일자")},
             {"GWLST03", QStringLiteral("거래내용"),
              [](const gwdb::Cursor &c) { return cp949::decode(c.memo("GWLST03")); }},
             {"GWLST09", QStringLiteral("단가"), amountColumn("GWLST09")},
             {"GWLST10", QStringLiteral("수량"), amountColumn("GWLST10")},
             {"GWLST05", QStringLiteral("금액"), amountColumn("GWLST05")},
             {"GWLST06", QStringLiteral("판매(입금)"), amountColumn("GWLST06")},
             {"GWLST07", QStringLiteral("외상(미수)"), amountColumn("GWLST07")},
             {"GWLST08", QStringLiteral("미수잔액"), amountColumn("GWLST08")}});
        m_model->setOrder(QByteArrayLiteral("GWLST01"));
        setGridFilter();
        setGridModel(m_model);
        setMode(Mode::Browse);
        goRecord(0);
        displayRecord();
    }) && m_table.isOpen();
}

// Kept apart from start() because the filter holds an encoded copy of the key and must be built
// anew whenever LedgerKey changes.
void TFormGWLSTMain::setGridFilter()
{
    m_model->setFilter(gwdb::Condition::compare("GWLST01", gwdb::CompareOp::Equal, cp949::encode(LedgerKey)));
}

// With LedgerKey "12M" and a customer who now holds "15", the key becomes "15M" and the ledger and
// filter follow; an unchanged code leaves everything as it is. The grid is not reloaded here:
// afterRecalc does that once the write has succeeded.
void TFormGWLSTMain::underCustomer(const std::function<void()> &write)
{
    m_customer.writeFollowing([this](const QString &code) {
        const QString key = code + QStringLiteral("M");
        if (key == LedgerKey)
            return;
        LedgerKey = key;
        m_ledger->setBookKey(key);
        setGridFilter();
    }, write);
}

int TFormGWLSTMain::exec()
{
    return execModal(true, false);
}

void TFormGWLSTMain::applyMode(Mode mode)
{
    // The base class goes first so that the line below has the last word on the date field.
    // Returning to Browse lifts the lock beginEdit put on it, and the next new entry can be given
    // a date.
    LedgerForm::applyMode(mode);
    if (mode == Mode::Browse)
        field("xEdit02")->setReadOnly(false);
}

void TFormGWLSTMain::prepareNewEntry()
{
    field("xEdit02")->SetText(datetext::DateToText(currentDateTime().date()));
    field("xEdit03")->SetText(QStringLiteral(" "));
    field("xEdit88")->SetText(QStringLiteral(" "));
    // The zeros matter to amountLeft, which proposes a payment only while payment and credit add
    // up to zero.
    for (const char *name : {"xEdit09", "xEdit10", "xEdit05", "xEdit06", "xEdit07"})
        field(name)->SetText(QStringLiteral("0"));
    field("xEdit02")->setFocus();
    field("xEdit02")->selectAll();
}

void TFormGWLSTMain::beginEdit()
{
    // An entry keeps its date.
    field("xEdit02")->setReadOnly(true);
    field("xEdit02")->setStyleSheet(QStringLiteral("background-color: rgb(223, 234, 250);"));
    field("xEdit03")->setFocus();
    field("xEdit03")->selectAll();
}

void TFormGWLSTMain::displayRecord()
{
    // The model does not exist until start() has created it, so the count falls back to 0.
    m_count->setText(QString::number(m_model ? m_model->rowCount() : 0));
    const quint32 recno = currentRecNo();
    gwdb::Cursor &c = m_table.cursor();
    if (recno == 0 || !m_table.isOpen() || !c.go(recno)) {
        for (TxEdit *e : findChildren<TxEdit *>())
            e->SetText(QString());
        return;
    }
    field("xEdit02")->SetText(trimRight(c.text("GWLST02")));
    field("xEdit03")->SetText(trimRight(c.memo("GWLST03")));
    field("xEdit88")->SetText(trimRight(c.memo("GWLST88")));
    // The last two digits tie field and edit together: "GWLST09" gives "09" and so "xEdit09". A
    // new amount needs the same number on both sides. GWLST08, the running balance, is left out
    // because the panel has no edit for it.
    for (const char *name : {"GWLST09", "GWLST10", "GWLST05", "GWLST06", "GWLST07"}) {
        const QByteArray edit = QByteArray("xEdit") + QByteArray(name).right(2);
        field(edit.constData())->SetText(QString::number(c.integer(name)));
    }
}

// Outside editing the panel shows a stored record, and passing through the field must not alter
// it. While editing, a price of 1,500 and a quantity of 4 put 6000 into the amount, replacing what
// stood there.
void TFormGWLSTMain::quantityLeft()
{
    if (!isEditing())
        return;
    field("xEdit05")->SetText(
        QString::number(ReadAmount(field("xEdit09")->Text()) * ReadAmount(field("xEdit10")->Text())));
}

// Takes a new entry as paid in full: amount 6000 with payment 0 and credit 0 makes the payment
// 6000. A split already entered, say 2000 and 4000, is left alone.
void TFormGWLSTMain::amountLeft()
{
    if (!isEditing())
        return;
    if (ReadAmount(field("xEdit06")->Text()) + ReadAmount(field("xEdit07")->Text()) == 0)
        field("xEdit06")->SetText(field("xEdit05")->Text());
}

void TFormGWLSTMain::paidLeft()
{
    if (!isEditing())
        return;
    // What follows of the amount and the payment, as the save stores it.
    const qint64 typed = ReadAmount(field("xEdit07")->Text());
    const qint64 credit =
        ReceivableCredit(ReadAmount(field("xEdit05")->Text()), ReadAmount(field("xEdit06")->Text()), typed);
    // Written only when the value differs, so a credit that already agrees keeps the text as
    // typed.
    if (credit != typed)
        field("xEdit07")->SetText(QString::number(credit));
}

// Passes the figures on as typed; the ledger's save applies the credit rule and the width limits,
// so the leaving handlers are a convenience and not a precondition.
bool TFormGWLSTMain::writeEntry(bool)
{
    ReceiptEntry e;
    e.date = field("xEdit02")->Text();
    e.content = field("xEdit03")->Text();
    e.remark = field("xEdit88")->Text();
    e.price = ReadAmount(field("xEdit09")->Text());
    e.quantity = ReadAmount(field("xEdit10")->Text());
    e.amount = ReadAmount(field("xEdit05")->Text());
    e.paid = ReadAmount(field("xEdit06")->Text());
    e.credit = ReadAmount(field("xEdit07")->Text());
    quint32 recno = 0;
    // Zero tells the ledger to add a record. The number is taken before underCustomer runs, since
    // that may change the grid's filter.
    const quint32 editing = isAdding() ? 0 : currentRecNo();
    // The customer's lock is taken inside runGuarded, so a failure to get it is handled like a
    // failed save. On false the window stays in its mode with the typed values.
    if (!runGuarded([&] { underCustomer([&] { recno = m_ledger->save(e, editing, editGuard()); }); }))
        return false;
    setMode(Mode::Browse);
    afterRecalc(recno);
    QApplication::beep();
    return true;
}

// One write can change the running balance of other rows, so the whole model is reloaded and not
// just the row written. The reload also brings in a filter changed by underCustomer, and it must
// precede goRecord for a new record to be found.
void TFormGWLSTMain::afterRecalc(quint32 recno)
{
    BalanceChanged = m_ledger->balanceChanged();
    ClosingBalance = m_ledger->closingBalance();
    m_model->reload();
    goRecord(recno);
    displayRecord();
}

bool TFormGWLSTMain::deleteRecord()
{
    const quint32 recno = currentRecNo();
    gwdb::Cursor &c = m_table.cursor();
    if (recno == 0 || !c.go(recno))
        return false;
    // Noted before the question, so that remove can compare the record with what the user agreed
    // to delete.
    GuardedEdit asked;
    if (!runGuarded([&] { asked = noteEntry(recno); }))
        return false;
    const QString question =
        QStringLiteral("처리일자 : ") + trimRight(c.text("GWLST02")) + QStringLiteral("\r거래내용 : ")
        + trimRight(c.memo("GWLST03")) + QStringLiteral("\r금      액 : ") + GroupedAmount(c.integer("GWLST05"))
        + QStringLiteral("\r입      금 : ") + GroupedAmount(c.integer("GWLST06"))
        + QStringLiteral("\r외      상 : ") + GroupedAmount(c.integer("GWLST07"))
        + QStringLiteral("\r\r현재 자료를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return false;
    // Taken before the removal, while the row still exists.
    const int row = grid()->currentIndex().row();
    if (!runGuarded([&] { underCustomer([&] { m_ledger->remove(recno, asked); }); }))
        return false;
    reloadKeepingRow(row);
    // currentRecNo() is read after the row was restored, so it names the entry now standing there
    // and not the deleted one.
    afterRecalc(currentRecNo());
    return true;
}

void TFormGWLSTMain::printCommand()
{
    if (!checkRight(QStringLiteral("PRT")))
        return;
    TFormGWScope01 period(this);
    if (prompts().execDialog(&period) != QDialog::Accepted)
        return;
    // A cursor of its own walks the period; the grid stays where it is.
    DataTable entries;
    OpenReceivableTable(entries);
    m_ledger->scopePeriod(entries.cursor(), TFormGWScope01::boundBytes(period.DateFrom),
                          TFormGWScope01::boundBytes(period.DateTo));
    TGWLPrt1 print;
    // The print only borrows the cursor. entries is declared before print and therefore outlives
    // it.
    print.Table = &entries.cursor();
    print.Print(QStringLiteral("거래 내역 현황 ( ") + period.ScopeCaption + QStringLiteral(" )"));
}

bool TFormGWLSTMain::previewKeyPress(QKeyEvent *event)
{
    return pickOnEmptyEnter(event, field("xEdit03"), nullptr) || LedgerForm::previewKeyPress(event);
}

// The grid model goes first because it reads from m_table.
void TFormGWLSTMain::leaving()
{
    dropGridModel();
    m_table.close();
    m_customer.close();
}

} // namespace gw
