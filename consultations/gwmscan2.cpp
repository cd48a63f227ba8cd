/*
 * Looks up a customer for a new consultation and closes with FOUND, NEW or CANCEL in Result.
 * search() turns the typed text into a condition and filters the grid model with it. No match
 * leaves the operator at the text box, one match is shown in two lines for Enter to take, and
 * several open the grid. select() and chooseNew() set Result before they accept. previewKeyPress()
 * routes Enter by the state search() left behind, and done() is the common exit that stores the
 * search kind.
 */
#include "consultations/gwmscan2.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"

#include <QButtonGroup>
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

namespace {

// Name under which the constructor reads the last search kind and done() writes it back.
const QString kOption = QStringLiteral("GWMSCAN2");

QList<CursorGridModel::Column> scanColumns()
{
    QList<CursorGridModel::Column> columns;
    // Fields and captions are paired by position, 16 of each, so a column added or moved here
    // needs the same change in captions. The field name stands in as caption until the loop below
    // replaces it. The two blank captions belong to GWM23 and GWM33, which follow the address
    // columns.
    for (const char *f : {"GWM01", "GWM04", "GWM06", "GWM19", "GWM14", "GWM07", "GWM12", "GWM24", "GWM27",
                          "GWM34", "GWM17", "GWM18", "GWM22", "GWM23", "GWM32", "GWM33"})
        columns << CursorGridModel::Column{QByteArray(f), QString::fromLatin1(f)};
    const char *captions[] = {"성명", "분류", "구분", "회원번호", "차량번호", "분류일자", "휴대폰", "회사상호",
                              "회사전화", "자택전화", "DM우편", "E-Mail", "회사주소", "", "자택주소", ""};
    for (int i = 0; i < columns.size(); ++i)
        columns[i].caption = QString::fromUtf8(captions[i]);
    return columns;
}

} // namespace

gwdb::Condition TFormGWMScan2::searchCondition(int kind, const QString &text)
{
    using gwdb::CompareOp;
    using gwdb::Condition;
    // Typing 5678 leaves four digits and compares them with CID12N, CID27N and so on;
    // 010-1234-5678 becomes 01012345678 and is compared with the plain keys CID12, CID27 and so
    // on. One equal key is enough for a match.
    if (kind == ByPhone) {
        const QByteArray digits = KeepDigits(text).toLatin1();
        const bool tail = digits.size() == 4;
        Condition any;
        for (const char *f : {"CID12", "CID27", "CID27B", "CID28", "CID34", "CID34B", "CID35"})
            any |= Condition::compare(tail ? QByteArray(f) + 'N' : QByteArray(f), CompareOp::Equal, digits);
        return any && Condition::notDeleted();
    }
    // The text is encoded as CP949, the encoding the table's text is decoded from when a result is
    // shown.
    const QByteArray t = cp949::encode(text.trimmed());
    if (kind == ByMember)
        return Condition::compare("GWM19", CompareOp::Equal, t) && Condition::notDeleted();
    // A name must match in full, while a company also matches on a part: "ABC" finds the company
    // "XABCY" but not a person of that name.
    return (Condition::compare("GWM01", CompareOp::Equal, t)
            || (Condition::compare("GWM24", CompareOp::Equal, t) || Condition::contains(t, "GWM24")))
           && Condition::notDeleted();
}

TFormGWMScan2::TFormGWMScan2(DataTable &customers, QWidget *parent)
    : QDialog(parent), m_customers(customers)
{
    setObjectName(QStringLiteral("FormGWMScan2"));
    setWindowTitle(QStringLiteral("고객검색 - 신규고객 또는 등록고객을 검색한후 입력"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *group = new QGroupBox(QStringLiteral("검색항목[ALT+?]"), this);
    group->setObjectName(QStringLiteral("RadioGroupScope"));
    group->setToolTip(QStringLiteral("(%) 중간문자 검색 가능"));
    auto *kinds = new QHBoxLayout(group);
    const char *items[] = {"1. 성명+상호(%)", "2. 휴대폰+전화(F/4)", "3. 회원번호"};
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(QString::fromUtf8(items[i]), group);
        m_kinds[i]->setObjectName(QStringLiteral("RadioButtonScope%1").arg(i));
        m_kinds[i]->setFocusPolicy(Qt::NoFocus);
        kinds->addWidget(m_kinds[i]);
    }
    root->addWidget(group);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("검색항목[F8]"), this));
    m_search = new TxEdit(this);
    m_search->setObjectName(QStringLiteral("xEditSeek"));
    m_search->setMaxLength(30);
    m_search->setToolTip(QStringLiteral("검색할 고객정보를 입력하세요."));
    row->addWidget(m_search, 1);
    root->addLayout(row);

    auto *result = new QGroupBox(QStringLiteral("검색결과"), this);
    auto *lines = new QVBoxLayout(result);
    m_line1 = new QLabel(result);
    m_line1->setObjectName(QStringLiteral("LabelResult1"));
    m_line2 = new QLabel(result);
    m_line2->setObjectName(QStringLiteral("LabelResult2"));
    lines->addWidget(m_line1);
    lines->addWidget(m_line2);
    root->addWidget(result);

    auto *buttons = new QHBoxLayout;
    auto makeButton = [&](const char *name, const QString &caption, void (TFormGWMScan2::*f)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        // Without this a button could take Enter as the dialog's default; Enter is shared out in
        // previewKeyPress() instead.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, guarded([this, f] { (this->*f)(); }));
        buttons->addWidget(b);
        return b;
    };
    makeButton("BitBtnCancel", QStringLiteral("취소[Esc]"), &QDialog::reject);
    m_select = makeButton("BitBtnOK", QStringLiteral("선택[Enter]"), &TFormGWMScan2::select);
    makeButton("BitBtnNew", QStringLiteral("신규고객[F2]"), &TFormGWMScan2::chooseNew)
        ->setToolTip(QStringLiteral("신규고객으로 입력합니다"));
    root->addLayout(buttons);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_model = new CursorGridModel(customers.table(), customers.index(), scanColumns(), this);
    m_model->setOrder(0);
    // A starting filter, in place before the grid is attached to the model; search() replaces it.
    m_model->setFilter(gwdb::Condition::compare("GWM05", gwdb::CompareOp::Equal, QByteArray("\x01")));
    m_grid->setModel(m_model);
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { select(); }));
    root->addWidget(m_grid, 1);
    // The grid appears when a search has several matches; search() then also raises the height
    // from 193 to 390.
    m_grid->hide();

    // The stored number indexes m_kinds in setKind(), so it is held within 0 to 2: a stored 7
    // becomes 2 and -1 becomes 0.
    setKind(qBound(0, ReadFoundOption(kOption, false), 2));
    m_select->setEnabled(false);
    resize(760, 193);
    enableKeyPreview(this);
    m_search->setFocus();
}

TFormGWMScan2::~TFormGWMScan2() = default;

void TFormGWMScan2::setKind(int kind)
{
    SearchKind = kind;
    m_kinds[kind]->setChecked(true);
}

void TFormGWMScan2::showResult(const QString &line1, const QString &line2)
{
    m_line1->setText(line1);
    m_line2->setText(line2);
}

void TFormGWMScan2::search()
{
    // A click on a radio button does not change SearchKind by itself, so the buttons are read at
    // the start of the search.
    for (int i = 0; i < 3; ++i)
        if (m_kinds[i]->isChecked())
            SearchKind = i;
    // The former result goes first, because the early returns below would otherwise leave an old
    // record number with a new search text.
    m_select->setEnabled(false);
    ResultRecNo = 0;
    const QString text = m_search->Text();
    if (QString(text).remove(QLatin1Char(' ')).isEmpty()) {
        showResult(QStringLiteral("검색조건을 다시 입력하세요"), QStringLiteral("검색항목이 공백입니다."));
        m_search->setFocus();
        return;
    }
    m_model->setFilter(searchCondition(SearchKind, text));
    const int count = m_model->rowCount();
    if (count == 0) {
        showResult(QStringLiteral("검색조건을 다시 입력하세요"), QStringLiteral("해당자료가 없습니다."));
        m_search->setEnabled(true);
        m_search->setFocus();
        return;
    }
    // With a match the text box is locked and focus moves to the button or the grid, so the next
    // Enter chooses instead of searching. searchAgain() unlocks it.
    m_search->setEnabled(false);
    if (count == 1) {
        // The record number comes from the filtered model's first row; the cursor is then placed
        // on that record to read the fields for the two result lines.
        ResultRecNo = m_model->recnoAt(0);
        gwdb::Cursor &c = m_customers.cursor();
        c.go(ResultRecNo);
        auto t = [&c](const char *f) { return cp949::decode(c.text(f)); };
        showResult(t("GWM01") + QStringLiteral(" 회사상호: ") + t("GWM24"),
                   t("GWM04") + QStringLiteral(" 전화번호: ") + t("GWM27").trimmed() + QStringLiteral("   핸 드 폰: ")
                       + t("GWM12").trimmed());
        m_select->setEnabled(true);
        m_select->setFocus();
        return;
    }
    resize(width(), 390);
    m_grid->show();
    showResult(QStringLiteral("화면하단에서 선택후 엔터를 치거나 더블클릭을 하세요"),
               QStringLiteral("해당자료가 %1개 존재합니다.").arg(count));
    m_grid->selectRow(0);
    m_grid->setFocus();
}

// A current row in the visible grid takes precedence over the record number search() stored. With
// neither, the number is 0 and the dialog stays open.
void TFormGWMScan2::select()
{
    if (m_grid->isVisible() && m_grid->currentIndex().isValid())
        ResultRecNo = m_model->recnoAt(m_grid->currentIndex().row());
    if (!ResultRecNo)
        return;
    Result = QStringLiteral("FOUND");
    accept();
}

// ResultRecNo is left as it is and may still hold a single match found before, so the caller has
// to go by Result.
void TFormGWMScan2::chooseNew()
{
    Result = QStringLiteral("NEW");
    SearchText = m_search->Text().trimmed();
    accept();
}

void TFormGWMScan2::searchAgain()
{
    m_select->setEnabled(false);
    m_search->setEnabled(true);
    m_search->selectAll();
    m_search->setFocus();
}

bool TFormGWMScan2::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    // The digit keys are consecutive, so Alt+2 gives 1, which is ByPhone.
    if (event->modifiers() == Qt::AltModifier && key >= Qt::Key_1 && key <= Qt::Key_3) {
        setKind(key - Qt::Key_1);
        return true;
    }
    // Other Alt and Ctrl combinations pass through untouched, so that Ctrl+Up, for one, does not
    // move the grid row.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The order of the three Enter tests matters: a grid row is chosen first, then a single match
    // whose button is enabled, and a search starts only when neither applies and the text box has
    // the key.
    if (enter && keyTarget() == m_grid) {
        RunAction([this] { select(); });
        return true;
    }
    if (enter && m_select->isEnabled()) {
        RunAction([this] { select(); });
        return true;
    }
    if (enter && keyTarget() == m_search) {
        RunAction([this] { search(); });
        return true;
    }
    switch (key) {
    case Qt::Key_F2:
        RunAction([this] { chooseNew(); });
        return true;
    case Qt::Key_F8:
        searchAgain();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrows pressed outside the visible grid move its row and bring focus there. The row is
        // clamped: among 5 rows, Down on row 4 stays at 4, and with no current row (-1) Down gives
        // 0.
        if (keyTarget() != m_grid && m_grid->isVisible()) {
            const int row = m_grid->currentIndex().row() + (key == Qt::Key_Up ? -1 : 1);
            m_grid->selectRow(qBound(0, row, m_model->rowCount() - 1));
            m_grid->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Both accept() and reject() end here. Any result but Accepted overwrites Result with CANCEL, and
// the search kind is remembered even after a cancel.
void TFormGWMScan2::done(int result)
{
    if (result != QDialog::Accepted)
        Result = QStringLiteral("CANCEL");
    WriteFoundOption(kOption, SearchKind, false);
    QDialog::done(result);
}

} // namespace gw
