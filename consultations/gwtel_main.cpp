/*
 * Builds the consultation desk window and keeps its list, entry panel and tables in step. Showing
 * the form opens the tables and chooses a view; a view is a filter on the list model, and the
 * selected row leads through currentRecNo to displayRecord, which fills the panel. m_gwt serves
 * the list and the shown record, while m_search is a second table on the same data for walks that
 * must not disturb it. applyMode switches between the list and the entry panel, so only one of
 * them is enabled at a time. Closing detaches the models before the tables go.
 */
#include "consultations/gwtel_main.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "engine/engine_error.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/pick_list.h"
#include "foundation/txcalendar.h"
#include "foundation/txedit.h"
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_move.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace gw {

namespace {

// One row describes one entry field. An empty mask means free text, and a max of 0 sets no length.
// A max of 40 or more also makes buildLayout give the field a row of its own.
struct EditDef {
    const char *name;
    const char *label;
    const char *mask;
    int max;
};

// The entry panel in its focus order (two columns of fields, then the
// consultation and processing lines).
const EditDef kEdits[] = {
    {"xEdit07", "*상담일자", "9999.99.99", 0}, {"xEdit50", "시간", "99:99", 0},
    {"xEdit51", "*상 담 자", "", 10},           {"xEdit52", "*처리요청", "9999.99.99", 0},
    {"xEdit53", " *접수구분", "", 10},          {"xEdit04", "*고객분류", "", 10},
    {"xEdit01", " 고객성명", "", 10},           {"xEdit12", " 휴 대 폰", "###-##########", 0},
    {"xEdit34", " 전화번호", "###-##########", 0}, {"xEdit32", " 회사주소", "", 40},
    {"xEdit33", "(상세주소)", "", 40},          {"xEdit10", " 상담내용", "", 100},
    {"xEdit11", "", "", 100},                   {"xEdit60", "*처리일자", "9999.99.99", 0},
    {"xEdit61", "시간", "99:99", 0},            {"xEdit62", "*처리담당", "", 10},
    {"xEdit63", " 처리내용", "", 100},
};

// rememberNames keeps the last consultant and handler under this section.
const QString kSection = QStringLiteral("FormGWTelMain");

QList<CursorGridModel::Column> pastColumns()
{
    auto c = [](const char *field, const char *caption) {
        return CursorGridModel::Column{QByteArray(field), QString::fromUtf8(caption)};
    };
    return {c("GWT07", "상담일자"), c("GWT50", "시간"),     c("GWT51", "상담자"),   c("GWT52", "처리요청"),
            c("GWT53", "접수구분"), c("GWT01", "고객성명"), c("GWT12", "휴대폰"),   c("GWT34", "전화번호"),
            c("GWT41", "처리상태"), c("GWT60", "처리일자"), c("GWT61", "시간"),     c("GWT32", "고객주소")};
}

// Columns of the main list. One without a function shows its field as it is; the others join two
// fields, read a memo or compute a value. The first name is also what paintOrderColumn matches
// against the sort order.
QList<CursorGridModel::Column> listColumns()
{
    using Column = CursorGridModel::Column;
    using Show = std::function<QString(const gwdb::Cursor &)>;
    // The lambdas below capture this helper by value, because the columns are kept by the model
    // after this function has returned.
    auto text = [](const gwdb::Cursor &c, const char *f) { return cp949::decode(c.text(f)); };
    auto c = [](const char *field, const char *caption, Show show = {}) {
        return Column{QByteArray(field), QString::fromUtf8(caption), std::move(show)};
    };
    QList<Column> columns;
    columns << c("GWT07", " 상담일자",
                 [text](const gwdb::Cursor &r) { return text(r, "GWT07") + QLatin1Char(' ') + text(r, "GWT50"); })
            << c("GWT53", "접수구분") << c("GWT52", "처리요청")
            << c("VWEEK", "요",
                 [text](const gwdb::Cursor &r) {
                     // An empty date edit is stored as its mask: blank too.
                     const QString d = text(r, "GWT52");
                     // VWEEK is computed from the date in GWT52, the requested day. The blank
                     // check has to come first, since a mask without digits is no date to convert.
                     return IsBlankDate(d) ? QString()
                                                  : datetext::GetWeekdayName(datetext::DateTextToDate(d).date());
                 })
            << c("GWT01", "고객성명") << c("GWT12", "휴대폰/전화")
            << c("GWT10", "상담내용", [](const gwdb::Cursor &r) { return cp949::decode(r.memo("GWT10")); })
            << c("GWT04", "고객분류") << c("GWT41", "처리상태")
            << c("GWT60", " 처리일자",
                 [text](const gwdb::Cursor &r) { return text(r, "GWT60") + QLatin1Char(' ') + text(r, "GWT61"); })
            << c("GWT32", "고객주소");
    return columns;
}

QTableView *makeGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    // Whole rows and one at a time: the form works with a single current row, which currentRecNo
    // turns into a record number.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace

TFormGWTelMain::TFormGWTelMain(QWidget *parent) : RecordForm(QStringLiteral("FormGWTelMain"), parent)
{
    setObjectName(QStringLiteral("FormGWTelMain"));
    setWindowTitle(QStringLiteral("상담/ＡＳ/주문 관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The widgets must exist before the steps below: setting the mode needs the panel, and the
    // event filter is installed on two of its fields. The tables are not opened here but on the
    // first showing.
    buildLayout();
    restorePosition(100, 0, false);
    setMode(Mode::Browse);
    for (const char *name : {"xEdit12", "xEdit34"})
        edit(name)->installEventFilter(this);
}

bool TFormGWTelMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The labels were created in the order of the View values, so the index of the clicked one
        // converts directly into the view.
        for (int i = 0; i < 4; ++i) {
            if (watched == m_viewLabels[i]) {
                if (isBrowsing())
                    RunAction([this, i] { setView(View(i)); });
                // The click is consumed during entry too, although the view then stays as it is.
                return true;
            }
        }
    }
    // Entering a phone while editing selects what follows the preset part:
    // the mobile's "01", the telephone's area code.
    if (event->type() == QEvent::FocusIn && isEditing()) {
        // The flag is true for the mobile field only, so the telephone field is treated by its
        // area code instead.
        if (auto *e = qobject_cast<TxEdit *>(watched))
            SelectAfterPhoneLead(e, e->objectName() == QLatin1String("xEdit12"));
    }
    return RecordForm::eventFilter(watched, event);
}

TFormGWTelMain::~TFormGWTelMain()
{
    // The models read from the tables, so both are taken down here in a fixed order rather than
    // left to the destruction of members and children.
    closeTables();
}

// Looks up by object name. An unknown name, or one of another kind of control, gives null, and
// callers use the result unchecked, so the names they pass must match kEdits.
TxEdit *TFormGWTelMain::edit(const char *name) const
{
    return qobject_cast<TxEdit *>(m_controls.value(QLatin1String(name)));
}

QPushButton *TFormGWTelMain::button(const char *name) const
{
    return qobject_cast<QPushButton *>(m_controls.value(QLatin1String(name)));
}

void TFormGWTelMain::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(3);

    auto *tools = new QHBoxLayout;
    // Creates a button, registers it for button() and wraps its action in guarded. With browse
    // left at true the button also joins m_browseButtons, which applyMode disables during entry.
    auto makeButton = [&](const char *name, const QString &caption, std::function<void()> f, bool browse = true) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Clicking the button leaves the keyboard focus in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        // Otherwise Enter could press the button, while here Enter belongs to the fields.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, guarded(std::move(f)));
        m_controls.insert(b->objectName(), b);
        if (browse)
            m_browseButtons << b;
        return b;
    };
    tools->addWidget(makeButton("SpeedButtonAdd", QStringLiteral("접수입력[F2]"), [this] { addCommand(); }));
    tools->addWidget(makeButton("SpeedButtonRep", QStringLiteral("수정[F3]"), [this] { editCommand(); }));
    tools->addWidget(makeButton("SpeedButtonDel", QStringLiteral("삭제[F4]"), [this] { deleteCommand(); }));
    tools->addWidget(makeButton("SpeedButtonSeek", QStringLiteral("검색[F5]"), [this] { searchCommand(); }));
    tools->addWidget(makeButton("SpeedButtonSort", QStringLiteral("정렬[F6]"), [this] { sortCommand(); }));
    tools->addWidget(makeButton("SpeedButtonWait", QStringLiteral("대기자료"), [this] { setView(View::Waiting); }));
    tools->addWidget(makeButton("SpeedButtonOrder", QStringLiteral("완료자료"), [this] { setView(View::Done); }));
    tools->addWidget(makeButton("SpeedButtonCancel", QStringLiteral("취소자료"), [this] { setView(View::Cancelled); }));
    auto *all = makeButton("SpeedButtonALL", QStringLiteral("전체자료 "), [this] { setView(View::All); });
    all->setToolTip(QStringLiteral("전체(취소자료 제외)"));
    tools->addWidget(all);
    tools->addWidget(makeButton("SpeedButtonSet", QStringLiteral("환경설정"), [this] { settingsClick(); }));
    tools->addStretch();
    auto *more = new QHBoxLayout;
    more->addWidget(makeButton("SpeedButtonSMS", QStringLiteral("문자전송[F7] "), [this] { smsCommand(); }));
    more->addWidget(makeButton("SpeedButtonMemo", QStringLiteral("메모장[F8]   "), [this] { notesCommand(); }));
    more->addWidget(makeButton("SpeedButtonCheck", QStringLiteral("처리변경[F9]"), [this] { statusCommand(); }));
    more->addWidget(makeButton("SpeedButtonPrt", QStringLiteral("보고서[F10] "), [this] { printCommand(); }));
    more->addWidget(makeButton("SpeedButtonMakeXLS", QStringLiteral("엑셀파일저장"), [this] { xlsCommand(); }));
    more->addWidget(makeButton("SpeedButtonGroupCommit", QStringLiteral(" 일괄자료마감"), [this] { groupCommitCommand(); }));
    more->addWidget(makeButton("SpeedButtonGuest", QStringLiteral("고객자료로이동"), [this] { customerCommand(); }));
    more->addWidget(makeButton("SpeedButtonList", QStringLiteral("마감자료현황"), [this] { closedCommand(); }));
    more->addStretch();
    const std::pair<const char *, const char *> viewLabels[] = {
        {"StaticTextWait", "대기"}, {"StaticTextOrder", "완료"}, {"StaticTextCancel", "취소"}, {"StaticTextALL", "전체"}};
    // The order must stay that of the View values: setView and eventFilter both use the index as
    // the view.
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(viewLabels[i].second), this);
        label->setObjectName(QLatin1String(viewLabels[i].first));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        more->addWidget(label);
        m_viewLabels[i] = label;
    }
    m_viewLabels[3]->setToolTip(QStringLiteral("전체(취소자료 제외)"));
    m_viewLabel = new QLabel(this);
    m_viewLabel->setObjectName(QStringLiteral("StaticTextDataType"));
    tools->addWidget(m_viewLabel);
    m_counter = new QLabel(QStringLiteral("0"), this);
    m_counter->setObjectName(QStringLiteral("StaticTextRec"));
    tools->addWidget(m_counter);
    // Being a browse button, it is disabled during entry, so this button cannot close the form
    // over an unfinished entry.
    tools->addWidget(makeButton("BitBtnExit", QStringLiteral("닫기"), [this] { close(); }));
    root->addLayout(tools);
    root->addLayout(more);

    m_main = new QGroupBox(modeCaption(Mode::Browse), this);
    m_main->setObjectName(QStringLiteral("GroupBoxMain"));
    auto *grid = new QGridLayout(m_main);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    // The group box title shows the mode instead; applyMode keeps it current.
    modeLabel()->hide();
    int row = 0;
    int col = 0;
    // Lays out two fields to a row, and a wide field alone across the row. xEdit34 is left single
    // in row 4, so the wide xEdit32 starts row 5. The order of kEdits therefore decides the places
    // as well as the focus order.
    for (const EditDef &d : kEdits) {
        auto *e = new TxEdit(m_main);
        e->setObjectName(QLatin1String(d.name));
        if (*d.mask)
            e->setTextFormat(QLatin1String(d.mask));
        if (d.max > 0)
            e->setMaxLength(d.max);
        m_controls.insert(e->objectName(), e);
        m_entryControls << e;
        const QString name = e->objectName();
        QWidget *label;
        // The three date fields get a button as their label, which opens the calendar; the others
        // get plain text.
        if (name == QLatin1String("xEdit07") || name == QLatin1String("xEdit52")
            || name == QLatin1String("xEdit60")) {
            auto *b = new QPushButton(QString::fromUtf8(d.label), m_main);
            b->setObjectName(name == QLatin1String("xEdit07")   ? QStringLiteral("ButtonDate07")
                             : name == QLatin1String("xEdit52") ? QStringLiteral("ButtonDate52")
                                                                : QStringLiteral("ButtonDate60"));
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false);
            m_controls.insert(b->objectName(), b);
            m_entryControls << b;
            label = b;
        } else {
            auto *l = new QLabel(QString::fromUtf8(d.label), m_main);
            if (name == QLatin1String("xEdit32")) {
                l->setObjectName(QStringLiteral("JUSO"));
                m_addressLabel = l;
            }
            label = l;
        }
        const bool wide = d.max >= 40;
        // A half-filled row is closed first, because a wide field needs all four grid columns.
        if (wide && col != 0) {
            ++row;
            col = 0;
        }
        grid->addWidget(label, row, col * 2);
        grid->addWidget(e, row, col * 2 + 1, 1, wide ? 3 : 1);
        // For a wide field the test stops at the first part, so col is not counted up and stays 0.
        if (wide || ++col == 2) {
            ++row;
            col = 0;
        }
    }
    // Links a date button to its field and to the field that takes the focus once a date is
    // chosen.
    auto connectDate = [this](const char *buttonName, const char *field, const char *next) {
        connect(button(buttonName), &QPushButton::clicked, this,
                guarded([this, field, next] { pickDateButton(edit(field), edit(next)); }));
    };
    connectDate("ButtonDate07", "xEdit07", "xEdit50");
    connectDate("ButtonDate52", "xEdit52", "xEdit53");
    connectDate("ButtonDate60", "xEdit60", "xEdit61");
    // Needed only if the table ends with a single narrow field. With xEdit63 last, which is wide,
    // col is already 0.
    if (col != 0)
        ++row;
    grid->addWidget(new QLabel(QStringLiteral(" 처리상태"), m_main), row, 0);
    m_state = new QComboBox(m_main);
    m_state->setObjectName(QStringLiteral("ComboBox40"));
    // The position of each text is the number stored in GWT40: 0 waiting, 1 completed, 2
    // cancelled. writeState also stores the text itself, so reordering or rewording these items
    // changes what is written.
    m_state->addItems({QStringLiteral("처리대기"), QStringLiteral("처리완료"), QStringLiteral("접수취소")});
    m_entryControls << m_state;
    grid->addWidget(m_state, row, 1);
    m_notes = new QPlainTextEdit(m_main);
    m_notes->setObjectName(QStringLiteral("Memo88"));
    m_notes->setFixedHeight(40);
    m_entryControls << m_notes;
    grid->addWidget(m_notes, row, 2, 1, 2);
    ++row;
    auto *saveRow = new QHBoxLayout;
    // The save buttons pass false, since they must work during entry; applyMode switches them on
    // their own.
    auto *ok = makeButton("BitBtnSaveOK", QStringLiteral("저장[F12]"), [this] { saveCommand(); }, false);
    auto *next = makeButton("BitBtnContinue", QStringLiteral("계속[F2]"), [this] { saveAndContinueCommand(); }, false);
    next->setToolTip(QStringLiteral("접수를 계속 입력(자동저장)할수 있습니다."));
    auto *cancel = makeButton("BitBtnSaveCancel", QStringLiteral("취소[Esc]"), [this] { cancelCommand(); }, false);
    saveRow->addStretch();
    saveRow->addWidget(ok);
    saveRow->addWidget(next);
    saveRow->addWidget(cancel);
    grid->addLayout(saveRow, row, 0, 1, 4);
    root->addWidget(m_main);

    m_sub = new QGroupBox(QStringLiteral("과거 접수내역(마감자료) - 상담내용은 해당자료에서 마우스 우측버튼 클릭"), this);
    m_sub->setObjectName(QStringLiteral("GroupBoxSub"));
    auto *subLayout = new QVBoxLayout(m_sub);
    subLayout->setContentsMargins(2, 2, 2, 2);
    m_pastGrid = makeGrid(m_sub, "DBGrid1");
    m_pastGrid->setFixedHeight(110);
    m_pastGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pastGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        RunAction([this, at] {
            const QModelIndex current = m_pastGrid->currentIndex();
            // The record is read again by number through the archive's cursor, and the menu is
            // given up when there is no current row or the record cannot be reached.
            if (!m_pastModel || !current.isValid() || !m_gwtlst.cursor().go(m_pastModel->recnoAt(current.row())))
                return;
            auto *menu = new QMenu(this);
            // This menu is made new for each click and deletes itself when closed, unlike m_popup,
            // which is kept and refilled.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            AddClosedRecordItems(*menu, m_gwtlst.cursor(), false);
            menu->popup(m_pastGrid->viewport()->mapToGlobal(at));
        });
    });
    subLayout->addWidget(m_pastGrid);
    m_sub->hide();
    root->addWidget(m_sub);

    m_grid = makeGrid(this, "DBGridGWT");
    m_grid->setToolTip(QStringLiteral("선택된 자료에서 마우스 우측 버튼을 누르면 작업메뉴를 선택하실수 있습니다"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        RunAction([this, at] { showContextMenu(at); });
    });
    root->addWidget(m_grid, 1);
    resize(1000, 640);
}

// Opens the tables and builds both models on them. It returns at once when they are already open,
// and firstShow allows for that.
void TFormGWTelMain::openTables()
{
    if (m_gwt.isOpen())
        return;
    OpenConsultTable(m_gwt);
    // A second table on the same receptions, with its own cursor, filter and order, so exports,
    // reports and searches do not move the record being shown.
    OpenConsultTable(m_search);
    OpenCustomerTable(m_gwm);
    OpenConsultArchiveTable(m_gwtlst);
    // A bulk close or undo killed part-way is settled before the list
    // shows. A source another holder keeps locked past the lock time-out
    // stays for the next opening or close: the desk opens all the same.
    try {
        RepairConsultationMoves(m_gwt, m_gwtlst);
    } catch (const gwdb::EngineError &) {
    }
    m_model = new CursorGridModel(m_gwt.table(), m_gwt.index(), listColumns(), this);
    m_model->setOrder(QByteArrayLiteral("GWT07"));
    m_grid->setModel(m_model);
    // Connected after setModel because Qt gives the view a new selection model there; an earlier
    // connection would belong to the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] {
                // A change of row during entry must not overwrite the fields being typed into.
                if (isBrowsing())
                    displayRecord();
            }));
    paintOrderColumn();
    m_pastModel = new CursorGridModel(m_gwtlst.table(), m_gwtlst.index(), pastColumns(), this);
    m_pastModel->setOrder(0);
    m_pastGrid->setModel(m_pastModel);
    // Applies the filter for the first time, selects a row and fills the panel, so m_view has to
    // be set before this method is called.
    setView(m_view);
}

// The order is fixed: the views let go of the models, the models are deleted, and only then are
// the tables they read closed. The pointers are nulled, so currentRecNo, setView and moveRecord
// find no model, and a second call has none to delete.
void TFormGWTelMain::closeTables()
{
    if (m_grid)
        m_grid->setModel(nullptr);
    if (m_pastGrid)
        m_pastGrid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    delete m_pastModel;
    m_pastModel = nullptr;
    m_gwt.close();
    m_search.close();
    m_gwm.close();
    m_gwtlst.close();
}

void TFormGWTelMain::readSettings()
{
    m_settings = GwTelSettings::read();
    // Type 1 means the company address; any other value labels the field as the home address.
    m_addressLabel->setText(m_settings.effectiveAddressType() == 1 ? QStringLiteral(" 회사주소")
                                                                   : QStringLiteral(" 자택주소"));
}

// One method for both directions, so that the setting names stay the same: true writes the two
// names, false reads them back.
void TFormGWTelMain::rememberNames(bool write)
{
    if (write) {
        WriteStringSetting(kSection, QStringLiteral("GWT51"), m_lastConsultant);
        WriteStringSetting(kSection, QStringLiteral("GWT62"), m_lastHandler);
    } else {
        m_lastConsultant = ReadStringSetting(kSection, QStringLiteral("GWT51"), QString());
        m_lastHandler = ReadStringSetting(kSection, QStringLiteral("GWT62"), QString());
    }
}

void TFormGWTelMain::firstShow()
{
    if (isBrowsing())
        setMode(Mode::Browse);
    readSettings();
    rememberNames(false);
    m_view = View::Waiting;
    // Noted before openTables, which chooses the view itself when it really opens something. Only
    // if the tables were open already is the view set here, so it happens once either way.
    const bool opened = tablesOpen();
    openTables();
    if (opened)
        setView(View::Waiting);
    if (m_settings.showWaiting) {
        // Has to follow openTables, because the reminder walks m_search. An empty text means
        // nothing is due today, and no message appears.
        const QString waiting = reminderText();
        if (!waiting.isEmpty())
            ShowInfoMessage(waiting);
    }
}

void TFormGWTelMain::closeEvent(QCloseEvent *event)
{
    RecordForm::closeEvent(event);
    // The names are written and the tables released at closing; showing the form again goes
    // through firstShow, which reads and opens them anew.
    RunAction([this] {
        savePosition();
        rememberNames(true);
        closeTables();
    });
}

void TFormGWTelMain::changeEvent(QEvent *event)
{
    RecordForm::changeEvent(event);
    // Losing the activation writes the names and gaining it reads them, so names saved elsewhere
    // in the meantime are picked up on return.
    if (event->type() == QEvent::ActivationChange && isVisible())
        RunAction([this] { rememberNames(!isActiveWindow()); });
}

// Switches captions, label colours, filter and selection together. Calling it with the current
// view is the way to refresh the list after a change.
void TFormGWTelMain::setView(View view)
{
    static const char *const words[] = {"대기자료", "완료자료", "취소자료", "전체자료"};
    m_view = view;
    const QString word = QString::fromUtf8(words[int(view)]);
    setWindowTitle(QStringLiteral("상담/주문 접수 관리 - ") + word);
    m_viewLabel->setText(word);
    for (int i = 0; i < 4; ++i) {
        QPalette colours = m_viewLabels[i]->palette();
        colours.setColor(QPalette::WindowText, i == int(view) ? QColor(Qt::red) : QColor(Qt::black));
        m_viewLabels[i]->setPalette(colours);
    }
    // Without a model only the captions change; openTables calls again once there is one.
    if (!m_model)
        return;
    m_model->setFilter(viewCondition(view));
    m_grid->selectRow(m_model->rowCount() - 1);
    // Called directly because an empty view may bring no change of row; the fields and the counter
    // must be reset then too.
    displayRecord();
}

void TFormGWTelMain::paintOrderColumn()
{
    // The two phone orders are named differently from their columns: an order of CID12 highlights
    // the column GWT12.
    QByteArray field = m_model->orderName();
    if (field == "CID12")
        field = "GWT12";
    else if (field == "CID34")
        field = "GWT34";
    // Stays -1 when the list has no column for the order, and then no column is highlighted.
    int column = -1;
    for (int i = 0; i < m_model->columns().size(); ++i)
        if (m_model->columns().at(i).field == field)
            column = i;
    m_model->setHighlightColumn(column);
}

gwdb::Condition TFormGWTelMain::viewCondition(View view)
{
    using gwdb::CompareOp;
    using gwdb::Condition;
    // The single views compare GWT40 with their own number, so View::Done finds state 1. The All
    // view takes states up to 1, waiting and completed, and leaves out the cancelled ones with 2.
    const Condition state = view == View::All ? Condition::compare("GWT40", CompareOp::LessEqual, 1)
                                              : Condition::compare("GWT40", CompareOp::Equal, int(view));
    return state && Condition::notDeleted();
}

// Answers 0 when there is no model or no current row. DBF records are numbered from 1, so callers
// can test the result as a yes or no.
quint32 TFormGWTelMain::currentRecNo() const
{
    if (!m_model || !m_grid->currentIndex().isValid())
        return 0;
    return m_model->recnoAt(m_grid->currentIndex().row());
}

// Reads the selected record again and fills the panel from it. If there is none, or it cannot be
// read, c stays null and the fields are emptied, which needRecord then notices by the blank date.
void TFormGWTelMain::displayRecord()
{
    const quint32 recno = currentRecNo();
    gwdb::Cursor *c = nullptr;
    // Going to a record can succeed although it was deleted since the list was read, so the flag
    // is checked separately.
    if (recno && m_gwt.isOpen() && m_gwt.cursor().go(recno) && !m_gwt.cursor().isDeleted())
        c = &m_gwt.cursor();
    auto text = [c](const char *field) { return c ? cp949::decode(c->text(field)) : QString(); };
    auto memo = [c](const char *field) { return c ? cp949::decode(c->memo(field)) : QString(); };
    // Each suffix names both sides: "07" fills xEdit07 from GWT07. The three memo fields below
    // need their own loop because they are read differently.
    for (const char *f : {"07", "50", "51", "52", "53", "04", "32", "33", "01", "12", "34", "60", "61", "62"})
        edit(("xEdit" + QByteArray(f)).constData())->SetText(text(("GWT" + QByteArray(f)).constData()));
    for (const char *f : {"10", "11", "63"})
        edit(("xEdit" + QByteArray(f)).constData())->SetText(memo(("GWT" + QByteArray(f)).constData()));
    // A stored number outside the box is brought to the nearest end: 5 shows the item 2, and -1
    // shows 0.
    m_state->setCurrentIndex(c ? int(qBound(qint64(0), c->integer("GWT40"), qint64(2))) : 0);
    const QString notes = memo("GWT88");
    m_notes->setPlainText(notes.trimmed().isEmpty() ? QStringLiteral("참고사항란") : notes);
    // Kept for customerCommand, and empty when no record is shown.
    m_currentCode = text("GWT05");
    // The number of records in the current view.
    m_counter->setText(QString::number(m_model ? m_model->rowCount() : 0));
}

void TFormGWTelMain::moveRecord(int delta)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    // Held within the list: in ten rows, row 8 moved by 5 stops at 9. Without a current row Qt
    // reports -1, so a step of 1 lands on row 0.
    const int row = qBound(0, m_grid->currentIndex().row() + delta, m_model->rowCount() - 1);
    m_grid->selectRow(row);
    displayRecord();
}

// Enables either the entry panel or the list and moves the focus there. The enabling comes first,
// since a disabled widget does not take the focus.
void TFormGWTelMain::applyMode(Mode mode)
{
    const bool entry = mode != Mode::Browse;
    m_main->setTitle(modeCaption(mode));
    m_main->setEnabled(entry);
    m_grid->setEnabled(!entry);
    // Browsing shows the record in the window's own text colour on blue, as
    // the customer form does, not in the grey of the disabled panel.
    const QString colour = entry ? QStringLiteral("background: white")
                                 : QStringLiteral("background: #DFEAFA; color: %1")
                                       .arg(palette().color(QPalette::Active, QPalette::WindowText).name());
    // The list also holds the date buttons and the state box, which keep their own look.
    for (QWidget *w : m_entryControls)
        if (qobject_cast<TxEdit *>(w) || w == m_notes)
            w->setStyleSheet(colour);
    for (QWidget *b : m_browseButtons)
        b->setEnabled(!entry);
    button("BitBtnSaveOK")->setEnabled(entry);
    button("BitBtnSaveCancel")->setEnabled(entry);
    // Continuing with a further reception makes sense only while adding, not while changing an
    // existing one.
    button("BitBtnContinue")->setEnabled(mode == Mode::Add);
    if (entry) {
        edit("xEdit32")->setFocus();
        edit("xEdit32")->selectAll();
    } else {
        hidePastRecords();
        m_grid->setFocus();
    }
}

void TFormGWTelMain::beginEdit()
{
    // needRecord has already told the user, so all that is left is to return to browsing.
    if (!needRecord()) {
        setMode(Mode::Browse);
        return;
    }
    noteEditStart();
    edit("xEdit32")->setFocus();
}

// Requires both a selected row and a shown date. The second catches a record that was deleted
// since the list was read, for which displayRecord emptied the panel. It gives the message itself,
// so callers just return.
bool TFormGWTelMain::needRecord()
{
    if (currentRecNo() && !edit("xEdit07")->Text().trimmed().isEmpty())
        return true;
    ShowInfoMessage(QStringLiteral("처리할 접수자료가 없습니다. 확인요망"));
    return false;
}

void TFormGWTelMain::pickInto(const QString &key, TxEdit *target)
{
    TxTable table;
    // A cancelled pick leaves the field as it was.
    if (table.Execute(key))
        target->SetText(table.Value1);
}

void TFormGWTelMain::pickDateButton(TxEdit *target, TxEdit *next)
{
    TxCalendar calendar;
    // Cancelling the calendar changes neither the field nor the focus.
    if (!calendar.Execute())
        return;
    target->SetText(calendar.sDate());
    next->setFocus();
}

// Opens the aid that suits the field: a pick list for the four names in the table, the calendar
// for the rest. It must therefore be called only for those four and for date fields, as
// previewKeyPress does.
void TFormGWTelMain::fieldEnter(TxEdit *field)
{
    static const QHash<QString, QString> pickKeys = {{QStringLiteral("xEdit51"), QStringLiteral("VRK19")},
                                                     {QStringLiteral("xEdit53"), QStringLiteral("VRK08")},
                                                     {QStringLiteral("xEdit62"), QStringLiteral("VRK32")},
                                                     {QStringLiteral("xEdit04"), QStringLiteral("QNM04")}};
    const QString name = field->objectName();
    if (pickKeys.contains(name))
        pickInto(pickKeys.value(name), field);
    else
        PickDateForEdit(field);
}

bool TFormGWTelMain::previewKeyPress(QKeyEvent *event)
{
    if (isEditing() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto *field = qobject_cast<TxEdit *>(keyTarget());
        static const QStringList aided = {"xEdit51", "xEdit53", "xEdit62", "xEdit04",
                                          "xEdit07", "xEdit52", "xEdit60"};
        // Enter opens the aid only while the field is empty. The dots are removed first, because
        // an untouched date still shows its mask: "    .  .  " counts as empty. A filled field
        // goes on to RecordForm.
        if (field && aided.contains(field->objectName()) && field->Text().remove(QLatin1Char('.')).trimmed().isEmpty()) {
            RunAction([this, field] { fieldEnter(field); });
            return true;
        }
    }
    return RecordForm::previewKeyPress(event);
}

void TFormGWTelMain::settingsClick()
{
    if (!isBrowsing())
        return;
    TFormGWTelSet dialog(this);
    // Read again at once, so that the address label follows the new setting without reopening the
    // form.
    if (prompts().execDialog(&dialog) == QDialog::Accepted)
        readSettings();
}

TFormGWTelMain *FormGWTelMain()
{
    // QPointer turns null when the form is destroyed, so the next call builds a new one instead of
    // returning a dangling pointer.
    static QPointer<TFormGWTelMain> form;
    if (!form)
        form = new TFormGWTelMain;
    return form;
}

void RegisterConsultationDesk()
{
    // The form is created right here, though without opening its tables. As it is a widget, the
    // QApplication must already exist.
    RegisterConsultationEntryService(FormGWTelMain());
}

} // namespace gw
