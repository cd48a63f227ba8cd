/*
 * Shows and edits one cash book a month at a time, with a grid above and an entry panel below.
 * start() opens the tables and makes the CashBook that does the writing and the balances; it has
 * to succeed before exec(). The current record fills the panel, and writeEntry() gathers the panel
 * again for a save. Panel fields drive one another: price and quantity give the amount, the amount
 * gives the VAT, and both give the total. m_loading keeps the form's own writes from restarting
 * that chain, and m_totalBehind marks a total that must catch up before saving.
 */
#include "ledger/gwlst2_main.h"

#include "ledger/gwl_amounts.h"
#include "ledger/gwl_prints.h"
#include "ledger/gwlst2_calc.h"
#include "ledger/gwlst3_main.h"
#include "foundation/gwscope01.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "engine/engine_error.h"
#include "data/tables_accounts.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QCheckBox>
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

using Column = CursorGridModel::Column;

// The lambda keeps the pointer and not a copy of the name, so field has to be text that outlives
// the model, such as a literal.
std::function<QString(const gwdb::Cursor &)> amountColumn(const char *field, bool zeroEmpty)
{
    return [field, zeroEmpty](const gwdb::Cursor &c) { return GroupedAmount(c.integer(field), zeroEmpty); };
}

// The cash book's grid: waiting entries in red, marked tax-invoiced
// entries in blue.
class CashBookModel : public CursorGridModel {
public:
    CashBookModel(DataTable &t)
        : CursorGridModel(
              t.table(), t.index(),
              {{"GWLST02", QStringLiteral("거래일자")},
               {"GWLST40", QStringLiteral("√")},
               {"GWLST05", QStringLiteral("적요/구분")},
               {"GWLST06", QStringLiteral(" 상세내역"),
                [](const gwdb::Cursor &c) { return cp949::decode(c.memo("GWLST06")); }},
               {"GWLST26", QStringLiteral(" 지출/매입 "), amountColumn("GWLST26", true)},
               {"GWLST27", QStringLiteral(" 수입/매출 "), amountColumn("GWLST27", true)},
               {"GWLST07", QStringLiteral("거래처")},
               {"GWLST20", QStringLiteral("   거래단가"), amountColumn("GWLST20", false)},
               {"GWLST21", QStringLiteral("    수 량 "), amountColumn("GWLST21", false)},
               {"GWLST23", QStringLiteral("    부가세 "), amountColumn("GWLST23", false)},
               {"GWLST22", QStringLiteral("     금  액 "), amountColumn("GWLST22", false)},
               {"GWLST04", QStringLiteral("Tax")},
               {"GWLST30", QStringLiteral(" 현재 잔액 "), amountColumn("GWLST30", false)}})
    {
        setHighlightColumn(kBalanceColumn);
    }
    // These positions follow the column list in the constructor: GWLST40, GWLST04 and GWLST30
    // stand at 1, 11 and 12. Adding or moving a column there means changing them here.
    static constexpr int kCheckColumn = 1;
    static constexpr int kTaxColumn = 11;
    static constexpr int kBalanceColumn = 12;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole && index.isValid()) {
            // Reads through the base class under DisplayRole, so the colour follows the text the
            // row shows and this override does not call itself.
            const auto text = [&](int column) {
                return CursorGridModel::data(this->index(index.row(), column), Qt::DisplayRole).toString().trimmed();
            };
            // Tested before the tax flag, so a waiting entry marked Y shows red and not blue.
            if (text(kCheckColumn).isEmpty())
                return QColor(Qt::red);
            if (text(kTaxColumn) == QLatin1String("Y"))
                return QColor(Qt::blue);
            return {};
        }
        return CursorGridModel::data(index, role);
    }
};

} // namespace

TFormGWLST2Main::TFormGWLST2Main(QWidget *parent)
    : LedgerForm(QStringLiteral("FormGWLST2Main"), QStringLiteral("현금출납 관리(월별 현금 내역)"),
                 QStringLiteral("거래내역"), 100, 1, parent)
{
    buildLayout();
    applyMode(Mode::Browse);
}

TFormGWLST2Main::~TFormGWLST2Main()
{
    // The model reads through m_table, so it is dropped before the members go. This also serves a
    // form whose start() failed and which never reached exec().
    dropGridModel();
}

void TFormGWLST2Main::buildLayout()
{
    // Head line: month, totals, position and the month buttons.
    auto *head = new QHBoxLayout;
    m_yearMonth = new QLabel(this);
    m_yearMonth->setObjectName(QStringLiteral("LabelYearMonth"));
    m_expense = new QLabel(this);
    m_expense->setObjectName(QStringLiteral("LabelSum26"));
    m_income = new QLabel(this);
    m_income->setObjectName(QStringLiteral("LabelSum27"));
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("StaticTextRec"));
    head->addWidget(m_yearMonth);
    head->addWidget(new QLabel(QStringLiteral("지출총액:"), this));
    head->addWidget(m_expense);
    head->addWidget(new QLabel(QStringLiteral("수입총액:"), this));
    head->addWidget(m_income);
    head->addWidget(m_position);
    head->addStretch();
    auto monthButton = [&](const char *name, const QString &caption, std::function<void()> f,
                           const QString &hint = {}) { addBrowseButton(head, name, caption, hint, f); };
    monthButton("SpeedButtonPrevMonth", QStringLiteral("이전달"), [this] { stepMonth(-1); });
    monthButton("SpeedButtonNextMonth", QStringLiteral("다음달"), [this] { stepMonth(1); });
    monthButton("SpeedButtonThisMonth", QStringLiteral("금월"), [this] { thisMonth(); });
    monthButton("SpeedButtonFixed", QStringLiteral("고정항목"), [this] { fixedItems(); },
                QStringLiteral("매월 고정항목을 관리합니다"));

    QTableView *view = makeGrid();
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *recalc = new QAction(QStringLiteral("당월 잔액 재계산"), view);
    recalc->setObjectName(QStringLiteral("MenuRecalc"));
    connect(recalc, &QAction::triggered, this, [this] { RunAction([this] { recalcShownMonth(); }); });
    view->addAction(recalc);

    // Entry panel.
    QGridLayout *left = nullptr;
    QGridLayout *right = nullptr;
    QVBoxLayout *panelLayout = nullptr;
    QWidget *panel = makePanel(left, right, panelLayout);
    addField(left, 0, "xEdit02", QStringLiteral(" 처리일자"), {}, 2);
    addField(left, 1, "xEdit03", QStringLiteral(" 거래구분"), {}, 1);
    left->addWidget(new QLabel(QStringLiteral("(1:지출/매입, 2:수입/매출)"), this), 1, 2);
    addField(left, 2, "xEdit04", QStringLiteral(" 계산서여부"), {}, 1);
    left->addWidget(new QLabel(QStringLiteral("(No/Yes)"), this), 2, 2);
    addField(left, 3, "xEdit05", QStringLiteral("*적    요"), {}, 30);
    QPushButton *pick = addButton("SpeedButtonPick", QStringLiteral("선택"), {}, [this] { pickTradeText(field("xEdit05"), field("xEdit06")); });
    left->addWidget(pick, 3, 2);
    m_editControls << pick;
    addField(left, 4, "xEdit06", QStringLiteral(" 상세내역"), {}, 30);
    addField(left, 5, "xEdit07", QStringLiteral(" 거 래 처"), {}, 30);
    addField(right, 0, "xEdit20", QStringLiteral(" 거래단가"), QStringLiteral("999,999,999"), 0);
    addField(right, 1, "xEdit21", QStringLiteral(" 수    량"), QStringLiteral("999,999,999"), 0);
    addField(right, 2, "xEdit22", QStringLiteral(" 금    액"), QStringLiteral("9,999,999,999"), 0);
    addField(right, 3, "xEdit23", QStringLiteral(" 부 가 세"), QStringLiteral("999,999,999"), 0);
    addField(right, 4, "xEdit26", QStringLiteral(" 합계금액"), QStringLiteral("9,999,999,999"), 0);
    addField(right, 5, "xEdit88", QStringLiteral(" 비고사항"), {}, 0);
    auto *hint = new QLabel(
        QStringLiteral("계산서여부가'Y'이면 합계금액만 기입시 금액/부가세가 자동계산 입력됩니다."), this);
    panelLayout->addWidget(hint);
    m_defaultKind = new QCheckBox(QStringLiteral("거래구분 기본값 (2)로 설정"), this);
    m_defaultKind->setObjectName(QStringLiteral("CheckBoxKind"));
    // Without focus of its own the box can be clicked while a field is being edited, and that
    // click does not take the focus from the field.
    m_defaultKind->setFocusPolicy(Qt::NoFocus);
    m_editControls << m_defaultKind;
    // Ticking the box leaves the kind already in the panel as it is: prepareNewEntry() reads the
    // box for the next new entry, and leaving() stores it.
    connect(m_defaultKind, &QCheckBox::toggled, this, [this] {
        if (isEditing()) {
            field("xEdit03")->setFocus();
            field("xEdit03")->selectAll();
        }
    });
    panelLayout->addWidget(m_defaultKind);

    onFieldLeft(field("xEdit03"), [this](bool) { kindLeft(); });
    onFieldLeft(field("xEdit04"), [this](bool) { flagLeft(); });
    for (const char *name : {"xEdit20", "xEdit21"}) {
        // textChanged also fires for text set by code, which is why the handlers test m_loading
        // before they calculate.
        connect(field(name), &QLineEdit::textChanged, this,
                [this] { RunAction([this] { priceOrQuantityChanged(); }); });
    }
    connect(field("xEdit22"), &QLineEdit::textChanged, this, [this] { RunAction([this] { amountChanged(); }); });
    // A VAT typed by hand leaves the total behind; a total typed by hand
    // stands.
    connect(field("xEdit23"), &QLineEdit::textEdited, this, [this] { m_totalBehind = isEditing(); });
    // textEdited answers to typing only, so the totals this form writes itself do not come through
    // here; those places clear the mark on their own.
    connect(field("xEdit26"), &QLineEdit::textEdited, this, [this] { m_totalBehind = false; });
    for (const char *name : {"xEdit22", "xEdit23"}) {
        onFieldLeft(field(name), [this](bool) { amountOrVatLeft(); });
    }
    onFieldLeft(field("xEdit26"), [this](bool) { totalLeft(); });

    QHBoxLayout *buttons = commandRow([this](QHBoxLayout *row) {
        addBrowseButton(row, "SpeedButtonCheck", QStringLiteral("대기완료체크[F8]"),
                        QStringLiteral("현재자료를 대기/완료로 표시합니다"), [this] { memoCommand(); });
        addBrowseButton(row, "SpeedButtonCalc", QStringLiteral("적요별금액내역"),
                        QStringLiteral("적요별 금액 내역을 조회합니다"), [this] { monthSummary(); });
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(view, 1);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    resize(1000, 600);
}

bool TFormGWLST2Main::start()
{
    const QDate today = currentDateTime().date();
    return start(today.year(), today.month());
}

// Returns true only if the whole sequence ran and the table is open. Callers run exec() on that
// result alone.
bool TFormGWLST2Main::start(int year, int month)
{
    return RunAction([&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the pointer on the way out of the lambda, also when one of the steps throws.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        if (BookKey.isEmpty())
            BookKey = kGeneralBookKey;
        OpenCashBookTable(m_table);
        // A second handle on the same table serves the prints and the month summary, so their
        // scopes and movements leave the grid's cursor alone.
        OpenCashBookTable(m_second);
        m_book = std::make_unique<CashBook>(m_table, BookKey);
        m_book->setMonth(year, month);
        // The general book belongs to no customer, so an empty code is passed for it.
        m_customer.open(BookKey == kGeneralBookKey ? QString() : BookKey);
        // Balances a save killed part-way left old are made right before
        // they show or print. A book another holder keeps locked is
        // mended by that holder's save.
        try {
            m_book->repairBalances();
        } catch (const gwdb::EngineError &) {
        } catch (const UserError &) {
            // Balances too wide for their field stay as stored: the save
            // that would store them says so.
        }
        m_model = new CashBookModel(m_table);
        m_model->setOrder(QByteArrayLiteral("GWLST01"));
        setGridModel(m_model);
        m_defaultKind->setChecked(ReadFoundOption(QStringLiteral("GWLST2CHK03"), true) == 2);
        setMode(Mode::Browse);
        // Comes last, because it needs the book with its month set and the model already attached
        // to the grid.
        showMonth();
    }) && m_table.isOpen();
}

int TFormGWLST2Main::exec()
{
    return execModal(true, true);
}

// The common end of start(), stepMonth() and thisMonth(), which have set the month on m_book
// beforehand. Fixed items are copied before the grid is filtered and loaded, so they appear at
// once.
void TFormGWLST2Main::showMonth()
{
    m_yearMonth->setText(QStringLiteral("%1년 %2월").arg(m_book->year()).arg(m_book->month()));
    // A month shown empty takes the book's fixed items first.
    if (m_book->entryCount() == 0)
        m_book->copyFixedItems();
    setGridFilter();
    refreshGrid(0);
    showMonthTotals();
    grid()->setFocus();
}

void TFormGWLST2Main::setGridFilter()
{
    // GWLST02 holds a whole date, so Equal against the shorter month text matches on the leading
    // part and takes in every day of that month.
    m_model->setFilter(gwdb::Condition::compare("GWLST01", gwdb::CompareOp::Equal, cp949::encode(BookKey))
                       && gwdb::Condition::compare("GWLST02", gwdb::CompareOp::Equal,
                                                   cp949::encode(m_book->monthText())));
}

// Runs a write through m_customer, which can report a new code for the customer. The form's key,
// the book's key and the grid's filter then change together; with one left behind, the form would
// show one book and write to another. An unchanged code touches nothing.
void TFormGWLST2Main::underCustomer(const std::function<void()> &write)
{
    m_customer.writeFollowing([this](const QString &code) {
        if (code == BookKey)
            return;
        BookKey = code;
        m_book->setBookKey(code);
        setGridFilter();
    }, write);
}

// The year moves by one at most, so delta has to be -1 or 1. From January 2024, -1 gives month 0,
// which becomes December 2023.
void TFormGWLST2Main::stepMonth(int delta)
{
    int year = m_book->year();
    int month = m_book->month() + delta;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    m_book->setMonth(year, month);
    showMonth();
}

void TFormGWLST2Main::thisMonth()
{
    const QDate today = currentDateTime().date();
    m_book->setMonth(today.year(), today.month());
    showMonth();
}

// The model is reloaded before the record is looked up, because its row may have moved. The panel
// is filled last, from whichever row is current then.
void TFormGWLST2Main::refreshGrid(quint32 recno)
{
    m_model->reload();
    goRecord(recno);
    displayRecord();
}

void TFormGWLST2Main::reloadEntries(quint32 recno)
{
    LedgerForm::reloadEntries(recno);
    showMonthTotals();
}

void TFormGWLST2Main::showMonthTotals()
{
    const CashBook::Totals totals = m_book->monthTotals();
    m_expense->setText(GroupedAmount(totals.expense));
    m_income->setText(GroupedAmount(totals.income));
    showPosition();
}

void TFormGWLST2Main::showPosition()
{
    // Rows count from 1 for the user, and 0 stands for no current row, so an empty month reads 0 /
    // 0. m_model is tested because it exists only after start() has made it.
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() + 1 : 0;
    m_position->setText(QStringLiteral("%1 / %2").arg(row).arg(m_model ? m_model->rowCount() : 0));
}

void TFormGWLST2Main::recalcShownMonth()
{
    m_book->recalcMonth();
    refreshGrid(m_book->lastEntry());
    showMonthTotals();
}

// Leaves m_table's cursor on the current record when it succeeds. A record with a blank kind does
// not count as an entry, so deleting and check marking pass it by.
bool TFormGWLST2Main::hasCurrentEntry()
{
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return false;
    gwdb::Cursor &c = m_table.cursor();
    return c.go(recno) && !c.text("GWLST03").trimmed().isEmpty();
}

void TFormGWLST2Main::applyMode(Mode mode)
{
    LedgerForm::applyMode(mode);
    // Follows the base class call, so that amount and VAT end up disabled in browse mode whatever
    // that call enabled. The constructor gets here too, before m_book exists.
    if (mode == Mode::Browse && m_book) {
        field("xEdit22")->setEnabled(false);
        field("xEdit23")->setEnabled(false);
    }
}

void TFormGWLST2Main::prepareNewEntry()
{
    // Held while the defaults go in; otherwise setting price, quantity and amount would start the
    // calculation and mark the total as behind.
    m_loading = true;
    // Only the day is filled in, as two digits: on the 5th it is 05. It is today's day even when
    // another month is shown.
    field("xEdit02")->SetText(QString::asprintf("%.2d", currentDateTime().date().day()));
    field("xEdit03")->SetText(m_defaultKind->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
    field("xEdit04")->SetText(QStringLiteral("N"));
    for (const char *name : {"xEdit05", "xEdit06", "xEdit07", "xEdit88", "xEdit22", "xEdit23"})
        field(name)->SetText(QStringLiteral(" "));
    for (const char *name : {"xEdit20", "xEdit21", "xEdit26"})
        field(name)->SetText(QStringLiteral("0"));
    m_loading = false;
    m_totalBehind = false;
    // The flag has just been set to N, and amount and VAT are open only under Y. flagLeft()
    // enables them once the flag changes.
    field("xEdit22")->setEnabled(false);
    field("xEdit23")->setEnabled(false);
    field("xEdit02")->setFocus();
    field("xEdit02")->selectAll();
}

void TFormGWLST2Main::beginEdit()
{
    // A stored record's total counts as settled until a field is touched. flagLeft() then opens
    // amount and VAT if the record carries Y.
    m_totalBehind = false;
    flagLeft();
    field("xEdit03")->setFocus();
    field("xEdit03")->selectAll();
}

void TFormGWLST2Main::displayRecord()
{
    showPosition();
    if (!m_book)
        return;
    m_loading = true;
    // Clears m_loading on both ways out, the early return for no record included; left set, it
    // would keep the calculations switched off.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_loading};
    const quint32 recno = currentRecNo();
    gwdb::Cursor &c = m_table.cursor();
    if (recno == 0 || !c.go(recno)) {
        for (TxEdit *e : findChildren<TxEdit *>())
            e->SetText(QString());
        return;
    }
    const QString date = trimRight(c.text("GWLST02"));
    // The panel edits the day alone: from a date such as 2024-05-17, the two characters at
    // position 8 are 17.
    field("xEdit02")->SetText(date.mid(8, 2));
    const QString kind = trimRight(c.text("GWLST03"));
    field("xEdit03")->SetText(kind);
    field("xEdit04")->SetText(trimRight(c.text("GWLST04")));
    field("xEdit05")->SetText(trimRight(c.text("GWLST05")));
    field("xEdit06")->SetText(trimRight(c.memo("GWLST06")));
    field("xEdit07")->SetText(trimRight(c.text("GWLST07")));
    field("xEdit88")->SetText(trimRight(c.memo("GWLST88")));
    field("xEdit20")->SetText(QString::number(c.integer("GWLST20")));
    field("xEdit21")->SetText(QString::number(c.integer("GWLST21")));
    field("xEdit22")->SetText(QString::number(c.integer("GWLST22")));
    field("xEdit23")->SetText(QString::number(c.integer("GWLST23")));
    // Stays empty outside editing when the kind is neither 1 nor 2.
    QString total;
    if (isEditing())
        // A merged entry shown during a save: this side's total, which
        // stands in one of the two fields whatever kind the merge gave.
        total = QString::number(c.integer("GWLST26") + c.integer("GWLST27"));
    else if (kind == QLatin1String("2"))
        total = QString::number(c.integer("GWLST27"));
    else if (kind == QLatin1String("1"))
        total = QString::number(c.integer("GWLST26"));
    field("xEdit26")->SetText(total);
}

bool TFormGWLST2Main::writeEntry(bool)
{
    // A save can be asked for while the focus is still in a field, so the work of the leave
    // handlers is made up for here. settleTotal() may throw a UserError, which ends the save
    // before anything is written.
    kindLeft();
    settleTotal();
    const QString flag = field("xEdit04")->Text().trimmed().toUpper();
    CashEntry e;
    e.day = field("xEdit02")->Text();
    e.kind = field("xEdit03")->Text().trimmed();
    // Anything but Y counts as N, so a blank or mistyped flag is stored as N, and a small y has
    // already been raised to Y.
    e.flag = flag == QLatin1String("Y") ? flag : QStringLiteral("N");
    e.summary = field("xEdit05")->Text();
    e.details = field("xEdit06")->Text();
    e.party = field("xEdit07")->Text();
    e.remark = field("xEdit88")->Text();
    e.price = ReadAmount(field("xEdit20")->Text());
    e.quantity = ReadAmount(field("xEdit21")->Text());
    e.amount = ReadAmount(field("xEdit22")->Text());
    e.vat = ReadAmount(field("xEdit23")->Text());
    e.total = ReadAmount(field("xEdit26")->Text());
    // 0 tells save() that this is a new entry; otherwise the record under edit is named.
    const quint32 editing = isAdding() ? 0 : currentRecNo();
    quint32 recno = 0;
    if (!runGuarded([&] { underCustomer([&] { recno = m_book->save(e, editing, editGuard()); }); }))
        return false;
    // Browse mode is set before the refresh, because displayRecord() chooses the total by mode. A
    // failed save has returned above without reaching this change of mode.
    setMode(Mode::Browse);
    refreshGrid(editing ? m_book->lastEntry() : recno);
    showMonthTotals();
    QApplication::beep();
    return true;
}

bool TFormGWLST2Main::deleteRecord()
{
    if (!hasCurrentEntry())
        return false;
    const quint32 recno = currentRecNo();
    gwdb::Cursor &c = m_table.cursor();
    c.go(recno);
    GuardedEdit asked;
    // The entry's state is noted before the question is put, and remove() receives that note, so
    // the user's answer is tied to the entry as it was when asked about.
    if (!runGuarded([&] { asked = noteEntry(recno); }))
        return false;
    const QString question =
        QStringLiteral("거래일자 : ") + trimRight(c.text("GWLST02")) + QStringLiteral("\r거래내역 : ")
        + trimRight(c.text("GWLST05")) + QStringLiteral("\r거 래 처  : ") + trimRight(c.text("GWLST07"))
        + QStringLiteral("\r단      가 : ") + GroupedAmount(c.integer("GWLST20"))
        + QStringLiteral("\r수      량 : ") + GroupedAmount(c.integer("GWLST21"))
        + QStringLiteral("\r합계금액 : ") + GroupedAmount(c.integer("GWLST26") + c.integer("GWLST27"))
        + QStringLiteral("\r\r현재 자료를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return false;
    // Taken before the removal, while the row still exists; reloadKeepingRow() uses it to stay
    // near the same place in the list.
    const int row = grid()->currentIndex().row();
    if (!runGuarded([&] { underCustomer([&] { m_book->remove(recno, asked); }); }))
        return false;
    reloadKeepingRow(row);
    showMonthTotals();
    return true;
}

void TFormGWLST2Main::editMemo()
{
    if (!hasCurrentEntry())
        return;
    // In this form the memo command turns the check mark on or off. toggleCheck() returns the
    // record to show next, so the grid goes there and not back to the number passed in.
    const quint32 next = m_book->toggleCheck(currentRecNo());
    m_model->reload();
    goRecord(next);
    displayRecord();
}

void TFormGWLST2Main::printCommand()
{
    if (!checkRight(QStringLiteral("PRT")))
        return;
    TFormGWLRep5 period(this);
    // Prints from m_second, so the grid's cursor keeps its place while the chosen period is read.
    if (prompts().execDialog(&period) == QDialog::Accepted)
        PrintCashBookPeriod(m_second, BookKey, period);
}

void TFormGWLST2Main::fixedItems()
{
    TFormGWLST3Main items;
    items.BookKey = BookKey;
    if (items.start())
        items.exec(this);
    grid()->setFocus();
}

void TFormGWLST2Main::monthSummary()
{
    m_yearMonth->setText(QStringLiteral("%1년 %2월").arg(m_book->year()).arg(m_book->month()));
    gwdb::Cursor &month = m_second.cursor();
    // The scope stays on m_second's cursor while the dialog is open. The inner block destroys the
    // dialog before the scope is cleared, and later prints then start from an unscoped cursor.
    m_book->scopeMonth(month);
    {
        TFormGWLST2Calc calc(month, this);
        calc.setWindowTitle(calc.windowTitle()
                            + QString::asprintf(" - %d년 %.2d월", m_book->year(), m_book->month()));
        prompts().execDialog(&calc);
    }
    month.clearScope();
}

bool TFormGWLST2Main::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (pickOnEmptyEnter(event, field("xEdit05"), field("xEdit06")))
        return true;
    if (isEditing() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // With the flag at N the user enters the total directly, so Enter in xEdit07 jumps past
        // price, quantity, amount and VAT. Under Y the key goes on to the base class.
        if (keyTarget() == field("xEdit07") && field("xEdit04")->Text().trimmed() == QLatin1String("N")) {
            field("xEdit26")->setFocus();
            field("xEdit26")->selectAll();
            return true;
        }
    }
    return LedgerForm::previewKeyPress(event);
}

void TFormGWLST2Main::priceOrQuantityChanged()
{
    if (m_loading || !isEditing())
        return;
    // With nine digits at most in both fields, as their masks have it, the product stays below
    // 10^18 and fits a qint64.
    const qint64 product = ReadAmount(field("xEdit20")->Text()) * ReadAmount(field("xEdit21")->Text());
    qint64 amount = product;
    if (product > 9000000000LL) {
        ShowInfoMessage(QStringLiteral("계산불가, 단가/수량 변경 요망"));
        amount = 0;
    }
    // Keeps the amount's own textChanged from calling amountChanged(), which is then called once
    // below. A price of 3,000 and a quantity of 4 set the amount to 12,000, and that call sets the
    // VAT to 1,200.
    m_loading = true;
    field("xEdit22")->SetText(QString::number(amount));
    m_loading = false;
    amountChanged();
}

void TFormGWLST2Main::amountChanged()
{
    if (m_loading || !isEditing())
        return;
    const qint64 amount = ReadAmount(field("xEdit22")->Text());
    m_totalBehind = true;
    // The tenth is cut to whole won: 12,345 gives 1,234. An amount of 0 or less leaves the VAT as
    // it stands, and the total waits until a field is left or the entry is saved.
    if (amount > 0) {
        m_loading = true;
        field("xEdit23")->SetText(QString::number(amount / 10));
        m_loading = false;
    }
}

// Brings the total up to amount plus VAT, as in 12,000 + 1,200 = 13,200, and clears the mark.
// settleTotal() uses the same step before a save.
void TFormGWLST2Main::amountOrVatLeft()
{
    if (m_loading || !isEditing())
        return;
    m_loading = true;
    field("xEdit26")->SetText(
        QString::number(ReadAmount(field("xEdit22")->Text()) + ReadAmount(field("xEdit23")->Text())));
    m_loading = false;
    m_totalBehind = false;
}

void TFormGWLST2Main::settleTotal()
{
    if (!m_totalBehind)
        return;
    // The amount a too large price x quantity left at 0 is no figure to
    // add up.
    const qint64 product = ReadAmount(field("xEdit20")->Text()) * ReadAmount(field("xEdit21")->Text());
    // 100,000 x 100,000 passes the limit, so the amount was set to 0 and the save stops here. An
    // amount typed by hand afterwards is not 0 and goes through.
    if (product > 9000000000LL && ReadAmount(field("xEdit22")->Text()) == 0)
        throw UserError(QStringLiteral("거래단가 × 수량이 너무 커서 합계금액을 계산할 수 없습니다. 단가/수량 변경 요망"));
    amountOrVatLeft();
}

void TFormGWLST2Main::totalLeft()
{
    if (m_loading || !isEditing())
        return;
    if (field("xEdit04")->Text().trimmed() != QLatin1String("Y"))
        return;
    // Splits the total only while amount and VAT add up to 0, so figures already entered are not
    // overwritten.
    if (ReadAmount(field("xEdit22")->Text()) + ReadAmount(field("xEdit23")->Text()) != 0)
        return;
    const qint64 total = ReadAmount(field("xEdit26")->Text());
    // total / 11 rounded to the nearest won, in whole numbers.
    const qint64 vat = (total >= 0 ? total * 10 + 55 : total * 10 - 55) / 110;
    m_loading = true;
    field("xEdit23")->SetText(QString::number(vat));
    // The amount is what the VAT leaves, so the two add up to the total exactly. A total of 10,005
    // gives 100,105 / 110 = 910 for the VAT and 9,095 for the amount.
    field("xEdit22")->SetText(QString::number(total - vat));
    m_loading = false;
    m_totalBehind = false;
}

void TFormGWLST2Main::kindLeft()
{
    const QString kind = field("xEdit03")->Text().trimmed();
    // A blank or any other text falls back to 1. writeEntry() calls this as well, so an entry is
    // saved with kind 1 or 2.
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        field("xEdit03")->SetText(QStringLiteral("1"));
}

void TFormGWLST2Main::flagLeft()
{
    TxEdit *flag = field("xEdit04");
    QString text = flag->Text().trimmed().toUpper();
    if (text != QLatin1String("Y"))
        text = QStringLiteral("N");
    flag->SetText(text);
    const bool taxed = text == QLatin1String("Y");
    for (const char *name : {"xEdit22", "xEdit23"}) {
        TxEdit *e = field(name);
        // Both conditions are needed, since beginEdit() and leaving the field run this while the
        // record may carry either flag.
        e->setEnabled(taxed && isEditing());
        if (taxed && e->Text().trimmed().isEmpty()) {
            // A new entry holds a blank in these fields. Filling in the 0 is no change by the
            // user, so it must not mark the total as behind.
            m_loading = true;
            e->SetText(QStringLiteral("0"));
            m_loading = false;
        }
    }
}

void TFormGWLST2Main::leaving()
{
    // If the table never opened, start() did not get as far as reading the option, and the box
    // must not overwrite the stored choice. 2 stands for ticked, as start() reads it.
    if (m_table.isOpen())
        WriteFoundOption(QStringLiteral("GWLST2CHK03"), m_defaultKind->isChecked() ? 2 : 1, true);
    // The model goes before the table it reads from is closed.
    dropGridModel();
    m_table.close();
    m_second.close();
    m_customer.close();
}

} // namespace gw
