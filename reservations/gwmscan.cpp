/*
 * Runs a modal customer lookup: the typed text becomes a filter condition on the grid's model, and
 * the number of rows left decides what happens next. No row sends the operator back to typing, one
 * row is chosen at once, and several unfold the grid for a pick. ChosenRecNo is set before
 * finish() records Result and closes the dialog. Closing passes through done(), which drops the
 * filter again and stores the window position and the search kind for the next opening. The keys
 * lead into the same methods as the buttons, with the commands run on the key's release.
 */
#include "reservations/gwmscan.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

namespace {

// Read in the constructor and written in done(); both must use the same name for the kind to be
// remembered.
const QString kOption = QStringLiteral("GWMSCAN");

QList<CursorGridModel::Column> lookupColumns()
{
    auto c = [](const char *field, const char *caption) {
        return CursorGridModel::Column{QByteArray(field), QString::fromUtf8(caption)};
    };
    return {c("GWM01", "고객성명"), c("GWM04", "고객분류"), c("GWM19", "회원번호"),
            c("GWM14", "차량번호"), c("GWM07", "구분일자"), c("GWM12", "휴대폰"),
            c("GWM24", "직장상호"), c("GWM27", "직장전화"), c("GWM34", "자택전화")};
}

// One equality per field, joined with OR, so a record matches when at least one of the fields
// holds value. count must be the array's length, since the pointer carries none.
Condition anyOf(const char *const *fields, int count, const QByteArray &value)
{
    Condition c;
    for (int i = 0; i < count; ++i)
        c |= Condition::compare(fields[i], CompareOp::Equal, value);
    return c;
}

} // namespace

TFormGWMScan::TFormGWMScan(DataTable &customerTable, QWidget *parent)
    : QDialog(parent), m_table(customerTable)
{
    setObjectName(QStringLiteral("FormGWMScan"));
    setWindowTitle(QStringLiteral("고객검색 - 신규고객 또는 등록고객을 검색한후 입력"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    enableKeyPreview(this);

    auto *kinds = new QGroupBox(QStringLiteral("검색항목[ALT+?]"), this);
    kinds->setObjectName(QStringLiteral("RadioGroupKind"));
    kinds->setToolTip(QStringLiteral("(%) 중간문자 검색 가능"));
    auto *kindRow = new QHBoxLayout(kinds);
    m_kinds = new QButtonGroup(this);
    const char *captions[] = {"1. 고객성명", "2. 차량번호(%)", "3. 휴대폰+전화(%)", "4. 회원번호"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(captions[i]), kinds);
        b->setObjectName(QStringLiteral("RadioKind%1").arg(i + 1));
        // The button id is the kind number that kind(), setKind() and the switch in runSearch()
        // work with, one less than the digit in the caption.
        m_kinds->addButton(b, i);
        kindRow->addWidget(b);
    }
    // idClicked comes from a click only, not from setChecked(), so setKind() changes the kind
    // without starting a new search.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { guarded([this] { newSearch(); })(); });

    m_edit = new TxEdit(this);
    m_edit->setObjectName(QStringLiteral("EditSeek"));
    m_edit->setKeyEnter(false);
    m_edit->setMaxLength(40);
    m_line1 = new QLabel(this);
    m_line1->setObjectName(QStringLiteral("LabelResult1"));
    m_line2 = new QLabel(this);
    m_line2->setObjectName(QStringLiteral("LabelResult2"));

    m_found = new QPushButton(QStringLiteral("선택(Enter)"), this);
    m_found->setObjectName(QStringLiteral("BitBtnFound"));
    m_new = new QPushButton(QStringLiteral("신규고객[F2]"), this);
    m_new->setObjectName(QStringLiteral("BitBtnNew"));
    m_new->setToolTip(QStringLiteral("신규고객으로 입력합니다"));
    m_cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    m_cancel->setToolTip(QStringLiteral("작업을 취소합니다"));
    // In a QDialog push buttons are auto-default and would answer Enter themselves; here Enter
    // belongs to previewKeyRelease().
    for (QPushButton *b : {m_found, m_new, m_cancel})
        b->setAutoDefault(false);
    connect(m_found, &QPushButton::clicked, this, guarded([this] { finish(QStringLiteral("FOUND")); }));
    connect(m_new, &QPushButton::clicked, this, guarded([this] { finish(QStringLiteral("NEW")); }));
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] { finish(QStringLiteral("CANCEL")); }));

    m_model = new CursorGridModel(m_table.table(), m_table.index(), lookupColumns(), this);
    m_model->setOrder(0);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { takeGridRow(); }));

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("찾을 자료[F8]"), this), 0, 0);
    top->addWidget(m_edit, 0, 1);
    top->addWidget(m_line1, 1, 0, 1, 2);
    top->addWidget(m_line2, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_found);
    buttons->addWidget(m_new);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    resize(640, kCompactHeight);
    RestoreFormPosition(this, objectName(), 310, 0, false);
    // Set again after the position is restored, so that the dialog opens compact whatever the
    // restore did to its size.
    resize(640, kCompactHeight);
    m_grid->hide();
    setKind(ReadFoundOption(kOption, false));
    // Nothing is chosen yet; runSearch() enables the button when exactly one customer is found.
    m_found->setEnabled(false);
    m_edit->setFocus();
}

TFormGWMScan::~TFormGWMScan() = default;

// checkedId() is -1 while no button is checked; that counts as 0, the search by name.
int TFormGWMScan::kind() const
{
    return qMax(0, m_kinds->checkedId());
}

// A number outside 0..3, as a stored option might hold, selects kind 0: both -1 and 7 end there.
void TFormGWMScan::setKind(int k)
{
    if (QAbstractButton *b = m_kinds->button(k < 0 || k > 3 ? 0 : k))
        b->setChecked(true);
}

void TFormGWMScan::showLines(const QString &first, const QString &second)
{
    m_line1->setText(first);
    m_line2->setText(second);
}

void TFormGWMScan::newSearch()
{
    m_found->setEnabled(false);
    // runSearch() left the field disabled, and a disabled widget takes no focus, so enabling comes
    // first. Selecting the old text lets the next typing replace it.
    m_edit->setEnabled(true);
    m_edit->setFocus();
    m_edit->selectAll();
}

void TFormGWMScan::runSearch()
{
    // The field stays disabled while a result stands, so Enter goes to the result instead of
    // searching again; newSearch() opens it once more.
    m_edit->setEnabled(false);
    const QString text = m_edit->Text().trimmed();
    if (DeleteChar(text, QLatin1Char(' ')).isEmpty()) {
        m_found->setEnabled(false);
        showLines(QStringLiteral("검색조건을 다시 입력하세요"), QStringLiteral("검색항목이 공백입니다."));
        newSearch();
        return;
    }
    // Two sets of the same length, seven fields each, which is the count passed to anyOf() below.
    // A new field needs that count raised as well.
    static const char *const kDigits[] = {"CID12", "CID27", "CID27B", "CID28", "CID34", "CID34B", "CID35"};
    static const char *const kTails[] = {"CID12N", "CID27N", "CID27BN", "CID28N", "CID34N", "CID34BN", "CID35N"};
    // The table's text is CP949, so the typed text is encoded before it is compared.
    const QByteArray value = cp949::encode(text);
    Condition c;
    switch (kind()) {
    case 1:
        c = Condition::contains(value, "GWM14");
        break;
    case 2: {
        const QByteArray digits = KeepDigits(text).toLatin1();
        // Exactly four digits are looked up in the second set of fields, any other length in the
        // first: 5678 is compared with CID12N and its companions, 01012345678 with CID12 and its
        // companions.
        c = digits.size() == 4 ? anyOf(kTails, 7, digits) : anyOf(kDigits, 7, digits);
        break;
    }
    case 3:
        c = Condition::compare("GWM19", CompareOp::Equal, value);
        break;
    default:
        c = Condition::compare("GWM01", CompareOp::Equal, value);
    }
    m_model->setOrder(0);
    // The deletion test is joined here, after the switch, so it holds for all four kinds and a
    // deleted customer is neither counted nor offered.
    m_model->setFilter(c && Condition::notDeleted());
    const int n = m_model->rowCount();
    if (n == 0) {
        m_found->setEnabled(false);
        showLines(QStringLiteral("검색조건을 다시 입력하세요"), QStringLiteral("해당자료가 없습니다."));
        newSearch();
    } else if (n == 1) {
        ChosenRecNo = m_model->recnoAt(0);
        // A cursor made for this read alone fetches the names and numbers shown for confirmation.
        gwdb::Cursor cur(m_table.table(), nullptr);
        cur.go(ChosenRecNo);
        auto t = [&cur](const char *f) { return cp949::decode(cur.text(f)).trimmed(); };
        showLines(t("GWM01") + QStringLiteral(" ( 전화번호: ") + t("GWM27") + QStringLiteral(" )"),
                  t("GWM04") + QStringLiteral(" ( 핸 드 폰: ") + t("GWM12") + QStringLiteral(" )"));
        m_found->setEnabled(true);
        // With the focus on the button, the next Enter takes the customer; the Enter that started
        // the search has already been used up.
        m_found->setFocus();
    } else {
        // Once unfolded, the list stays open for the rest of the dialog, also when a later search
        // finds one customer or none.
        m_grid->show();
        resize(width(), kListHeight);
        showLines(QStringLiteral("화면하단에서 선택후 엔터를 치거나 더블클릭을 하세요"),
                  QStringLiteral("해당자료가 %1개 존재합니다.").arg(n));
        m_grid->setFocus();
        // A current row from the start lets Enter pick the first customer without an arrow key.
        m_grid->setCurrentIndex(m_model->index(0, 0));
    }
}

void TFormGWMScan::takeGridRow()
{
    const QModelIndex current = m_grid->currentIndex();
    // Without a current row there is no record to take, and the dialog stays open.
    if (!current.isValid())
        return;
    ChosenRecNo = m_model->recnoAt(current.row());
    finish(QStringLiteral("FOUND"));
}

void TFormGWMScan::finish(const QString &result)
{
    // Set before the dialog closes, as the caller reads it afterwards. FOUND and NEW both end in
    // accept(), so Result alone tells them apart; SearchText and SearchKind are filled for NEW
    // only.
    Result = result;
    if (result == QLatin1String("NEW")) {
        SearchText = m_edit->Text().trimmed();
        SearchKind = kind();
    }
    if (result == QLatin1String("CANCEL"))
        reject();
    else
        accept();
}

bool TFormGWMScan::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if ((event->modifiers() & Qt::AltModifier) && key >= Qt::Key_1 && key <= Qt::Key_4) {
        // The digit keys have consecutive codes: Alt+3 gives 2, the phone search. The typed text
        // and the focus stay as they are.
        setKind(key - Qt::Key_1);
        return true;
    }
    // Every command acts on the release; the press must not reach the
    // dialog's own Esc / Enter handling.
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool TFormGWMScan::previewKeyRelease(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    std::function<void()> command;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes the next step from wherever the search stands: the current row of the list,
        // then the single customer found, then a search with the typed text.
        command = [this] {
            if (m_grid->hasFocus())
                takeGridRow();
            else if (m_found->isEnabled())
                m_found->click();
            else if (m_edit->hasFocus())
                runSearch();
        };
        break;
    case Qt::Key_Escape:
        command = [this] { m_cancel->click(); };
        break;
    case Qt::Key_F2:
        command = [this] { m_new->click(); };
        break;
    case Qt::Key_F8:
        command = [this] { newSearch(); };
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A focused grid moves its own row, and a hidden one has nothing to move. What remains is
        // a visible list with the focus elsewhere, for instance after F8.
        if (m_grid->hasFocus() || !m_grid->isVisible())
            return false;
        command = [this, up = event->key() == Qt::Key_Up] {
            // Bounded to the list: Up on row 0 gives -1 and stays at 0.
            const int row = qBound(0, m_grid->currentIndex().row() + (up ? -1 : 1), m_model->rowCount() - 1);
            m_grid->setCurrentIndex(m_model->index(row, 0));
            m_grid->setFocus();
        };
        break;
    default:
        return false;
    }
    RunAction(command);
    return true;
}

// accept(), reject() and the title-bar button all arrive here, so the clean-up stands once and the
// kind is remembered after a cancel too. The position is read before QDialog::done() hides the
// window.
void TFormGWMScan::done(int result)
{
    m_model->clearFilter();
    SaveFormPosition(this, objectName(), y(), x());
    WriteFoundOption(kOption, kind(), false);
    QDialog::done(result);
}

} // namespace gw
