/*
 * Keeps the fixed monthly items of one book in a grid with an entry panel below it. BookKey must
 * be set before start(), which opens the table and filters the grid by that key; exec() then shows
 * the window. displayRecord carries the current row into the fields and writeEntry carries them
 * back, both choosing GWLST26 or GWLST27 by the kind, so the panel needs a single amount field.
 * Changing or deleting a stored row goes through a GuardedEdit, while a new row is appended
 * directly.
 */
#include "ledger/gwlst3_main.h"

#include "ledger/gwl_amounts.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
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

// Text goes into the table as CP949 bytes, the counterpart of the cp949::decode that the memo
// columns of the grid use when reading.
void setText(gwdb::Table &t, const char *field, const QString &text)
{
    t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(text));
}

} // namespace

TFormGWLST3Main::TFormGWLST3Main(QWidget *parent)
    : LedgerForm(QStringLiteral("FormGWLST3Main"), QStringLiteral("현금출납 고정항목 관리"),
                 QStringLiteral("고정항목"), 150, 100, parent)
{
    buildLayout();
    applyMode(Mode::Browse);
}

// C++ destroys the member m_table before the QWidget base deletes its children, so the model,
// which was built on that table and its index, has to be dropped here first.
TFormGWLST3Main::~TFormGWLST3Main()
{
    dropGridModel();
}

void TFormGWLST3Main::buildLayout()
{
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("고정항목은 익월 현금출납장에 자동 생성됩니다"), this));
    head->addStretch();
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("StaticTextRec"));
    head->addWidget(m_position);
    QTableView *view = makeGrid();

    QGridLayout *left = nullptr;
    QGridLayout *right = nullptr;
    QVBoxLayout *panelLayout = nullptr;
    QWidget *panel = makePanel(left, right, panelLayout);
    addField(left, 0, "xEdit02", QStringLiteral(" 거래일자"), {}, 2);
    addField(left, 1, "xEdit03", QStringLiteral(" 거래구분"), {}, 1);
    left->addWidget(new QLabel(QStringLiteral("(1:지출/매입, 2:수입/매출)"), this), 1, 2);
    addField(left, 2, "xEdit05", QStringLiteral("*적    요"), {}, 30);
    QPushButton *pick = addButton("SpeedButtonPick", QStringLiteral("선택"), {}, [this] { pickTradeText(field("xEdit05"), field("xEdit06")); });
    left->addWidget(pick, 2, 2);
    m_editControls << pick;
    addField(left, 3, "xEdit06", QStringLiteral(" 상세내역"), {}, 30);
    addField(right, 0, "xEdit26", QStringLiteral(" 금    액"), QStringLiteral("9,999,999,999"), 0);
    addField(right, 1, "xEdit07", QStringLiteral(" 거 래 처"), {}, 30);
    addField(right, 2, "xEdit88", QStringLiteral(" 비고사항"), {}, 0);
    onFieldLeft(field("xEdit02"), [this](bool) { dayLeft(); });
    onFieldLeft(field("xEdit03"), [this](bool) { kindLeft(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(view, 1);
    layout->addWidget(panel);
    layout->addLayout(commandRow({}, false));
    resize(820, 480);
}

// RunAction encloses the whole setup, and the result also demands an open table, so the caller
// gets true only when there is something to show.
bool TFormGWLST3Main::start()
{
    return RunAction([this] {
        OpenFixedItemTable(m_table);
        // The returned reader keeps just the pointer f. That holds because the field names passed
        // in are string literals, which live as long as the program.
        auto amount = [](const char *f) {
            return [f](const gwdb::Cursor &c) { return GroupedAmount(c.integer(f), true); };
        };
        auto memo = [](const char *f) {
            return [f](const gwdb::Cursor &c) { return cp949::decode(c.memo(f)); };
        };
        m_model = new CursorGridModel(m_table.table(), m_table.index(),
                                      {{"GWLST02", QStringLiteral("거래일자")},
                                       {"GWLST05", QStringLiteral("적요/구분")},
                                       {"GWLST06", QStringLiteral("상세내역"), memo("GWLST06")},
                                       {"GWLST88", QStringLiteral("비고"), memo("GWLST88")},
                                       {"GWLST26", QStringLiteral(" 지출/매입 "), amount("GWLST26")},
                                       {"GWLST27", QStringLiteral(" 수입/매출 "), amount("GWLST27")},
                                       {"GWLST07", QStringLiteral("거래처")}});
        // Order and filter are set before the grid receives the model, so the first rows it shows
        // already belong to this book.
        m_model->setOrder(QByteArrayLiteral("GWLST01"));
        m_model->setFilter(gwdb::Condition::compare("GWLST01", gwdb::CompareOp::Equal, cp949::encode(BookKey)));
        setGridModel(m_model);
        setMode(Mode::Browse);
        goRecord(0);
        // Called outright so that the counter and the fields are also set when the book has no
        // item yet.
        displayRecord();
    }) && m_table.isOpen();
}

int TFormGWLST3Main::exec(QWidget *over)
{
    return execModal(false, false, over);
}

// Leaves the cursor on the current record when it returns true. A row with a blank kind does not
// count as an entry; rows saved here pass, because writeEntry stores "1" or "2".
bool TFormGWLST3Main::hasCurrentEntry()
{
    const quint32 recno = currentRecNo();
    gwdb::Cursor &c = m_table.cursor();
    return recno != 0 && c.go(recno) && !c.text("GWLST03").trimmed().isEmpty();
}

// A valid day stays as typed: "5" remains "5" and is padded only by the save. No month is
// involved, so 31 is accepted.
void TFormGWLST3Main::dayLeft()
{
    const int day = StrToIntSafe(field("xEdit02")->Text());
    if (day < 1 || day > 31)
        field("xEdit02")->SetText(QStringLiteral("01"));
}

// The comparison ignores blanks around the kind but does not remove them from the field, which is
// why writeEntry trims the kind again.
void TFormGWLST3Main::kindLeft()
{
    const QString kind = field("xEdit03")->Text().trimmed();
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        field("xEdit03")->SetText(QStringLiteral("1"));
}

void TFormGWLST3Main::prepareNewEntry()
{
    field("xEdit02")->SetText(QString::asprintf("%.2d", currentDateTime().date().day()));
    field("xEdit03")->SetText(QStringLiteral("1"));
    // An untouched field holds one blank; writeEntry trims it, so it is stored as empty text.
    for (const char *name : {"xEdit05", "xEdit06", "xEdit07", "xEdit88"})
        field(name)->SetText(QStringLiteral(" "));
    field("xEdit26")->SetText(QStringLiteral("0"));
    field("xEdit02")->setFocus();
    field("xEdit02")->selectAll();
}

void TFormGWLST3Main::beginEdit()
{
    field("xEdit03")->setFocus();
    field("xEdit03")->selectAll();
}

void TFormGWLST3Main::displayRecord()
{
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() + 1 : 0;
    m_position->setText(QStringLiteral("%1 / %2").arg(row).arg(m_table.isOpen() ? m_table.table().recordCount() : 0));
    const quint32 recno = currentRecNo();
    gwdb::Cursor &c = m_table.cursor();
    // The open test stands before c.go, so a closed table is not positioned. Without a record
    // every edit is emptied, otherwise the panel would go on showing the entry displayed before.
    // All reads below rely on the position c.go sets.
    if (recno == 0 || !m_table.isOpen() || !c.go(recno)) {
        for (TxEdit *e : findChildren<TxEdit *>())
            e->SetText(QString());
        return;
    }
    // The save stores a one-digit day with a blank in front, so " 5" has to be trimmed on the left
    // too and shows as "5".
    field("xEdit02")->SetText(trimRight(c.text("GWLST02")).trimmed());
    const QString kind = trimRight(c.text("GWLST03"));
    field("xEdit03")->SetText(kind);
    field("xEdit05")->SetText(trimRight(c.text("GWLST05")));
    field("xEdit06")->SetText(trimRight(c.memo("GWLST06")));
    field("xEdit07")->SetText(trimRight(c.text("GWLST07")));
    field("xEdit88")->SetText(trimRight(c.memo("GWLST88")));
    // A row of kind "2" with 50000 in GWLST27 shows 50000; kind "1" shows GWLST26. With another
    // kind the amount stays blank.
    QString total;
    if (kind == QLatin1String("2"))
        total = QString::number(c.integer("GWLST27"));
    else if (kind == QLatin1String("1"))
        total = QString::number(c.integer("GWLST26"));
    field("xEdit26")->SetText(total);
}

bool TFormGWLST3Main::writeEntry(bool)
{
    // The save cannot count on the user having left either field, so both rules run again. From
    // here on the day is 1 to 31 and the kind is "1" or "2".
    dayLeft();
    kindLeft();
    gwdb::Table &t = m_table.table();
    const bool income = field("xEdit03")->Text().trimmed() == QLatin1String("2");
    const qint64 total = ReadAmount(field("xEdit26")->Text());
    // Tested before anything is written, and against the field the kind selects, since that is
    // where the amount will go.
    CheckFitsField(t, income ? "GWLST27" : "GWLST26", total, QStringLiteral("금액"));
    // Shared by append and edit. One of the two amounts is always zeroed: changing an item of
    // 30000 from kind "1" to "2" gives GWLST26 = 0 and GWLST27 = 30000. GWLST01 and GWLST40 are
    // set only on append, so an edit keeps them.
    auto fill = [&] {
        // Pads with a blank to two characters, 5 becoming " 5". A blank sorts before the digits,
        // so text order agrees with day order.
        setText(t, "GWLST02", QString::asprintf("%2d", StrToIntSafe(field("xEdit02")->Text())));
        setText(t, "GWLST03", field("xEdit03")->Text().trimmed());
        setText(t, "GWLST04", QStringLiteral("N"));
        setText(t, "GWLST05", field("xEdit05")->Text().trimmed());
        t.setMemo(t.fieldIndexOrThrow(QStringLiteral("GWLST06")), cp949::encode(field("xEdit06")->Text().trimmed()));
        setText(t, "GWLST07", field("xEdit07")->Text().trimmed());
        t.setInteger(t.fieldIndexOrThrow(QStringLiteral("GWLST26")), income ? 0 : total);
        t.setInteger(t.fieldIndexOrThrow(QStringLiteral("GWLST27")), income ? total : 0);
        t.setMemo(t.fieldIndexOrThrow(QStringLiteral("GWLST88")), cp949::encode(field("xEdit88")->Text().trimmed()));
    };
    quint32 recno = currentRecNo();
    if (isAdding()) {
        recno = t.appendRecord([&] {
            setText(t, "GWLST01", BookKey);
            setText(t, "GWLST40", QStringLiteral("√"));
            fill();
        });
    } else if (!runGuarded([&] {
                   GuardedEdit::Options options;
                   options.mergeFirst = true;
                   RaiseUnwritten(editGuard().write(t, fill, options));
               })) {
        // The mode is not changed on this path, so the user's typing is not replaced by a reload.
        return false;
    }
    setMode(Mode::Browse);
    // The model is reloaded before goRecord, because an appended record is not among its rows
    // until then.
    m_model->reload();
    goRecord(recno);
    QApplication::beep();
    return true;
}

bool TFormGWLST3Main::deleteRecord()
{
    if (!hasCurrentEntry())
        return false;
    const quint32 recno = currentRecNo();
    gwdb::Cursor &c = m_table.cursor();
    c.go(recno);
    // The entry is noted before the question is asked, and the delete is written through that same
    // note. It is thus measured against what the user was shown, not against what the record
    // became while the question stood open.
    GuardedEdit asked;
    if (!runGuarded([&] { asked = noteEntry(recno); }))
        return false;
    // One of the two amounts is zero in a saved item, so their sum is the amount whatever the
    // kind: 0 + 50000 shows 50000.
    const QString question = QStringLiteral("거래일자 : ") + trimRight(c.text("GWLST02")) + QStringLiteral(" 일")
                             + QStringLiteral("\r거래내역 : ") + trimRight(c.text("GWLST05"))
                             + QStringLiteral("\r상세내역 : ") + trimRight(c.memo("GWLST06"))
                             + QStringLiteral("\r금        액 : ")
                             + GroupedAmount(c.integer("GWLST26") + c.integer("GWLST27"))
                             + QStringLiteral("\r\r현재 자료를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return false;
    gwdb::Table &t = m_table.table();
    // The marker, the zeroed figures and the delete mark in one write.
    GuardedEdit::Options options;
    options.policy = GuardPolicy::Refuse;
    options.remove = true;
    const bool deleted = runGuarded([&] {
        RaiseUnwritten(asked.write(t, [&] {
            setText(t, "GWLST02", deletedMarker());
            for (const char *f : {"GWLST26", "GWLST27", "GWLST30"})
                t.setInteger(t.fieldIndexOrThrow(QString::fromLatin1(f)), 0);
        }, options));
    });
    if (!deleted)
        return false;
    // The deleted record can no longer serve as the place to return to, so the grid is restored by
    // row number.
    const int row = grid()->currentIndex().row();
    reloadKeepingRow(row);
    return true;
}

// The pick on an empty text gets the key first; the general key handling sees it only when the
// pick did not take it.
bool TFormGWLST3Main::previewKeyPress(QKeyEvent *event)
{
    return pickOnEmptyEnter(event, field("xEdit05"), field("xEdit06")) || LedgerForm::previewKeyPress(event);
}

// The model reads through the table, so it goes before the table is closed.
void TFormGWLST3Main::leaving()
{
    dropGridModel();
    m_table.close();
}

} // namespace gw
