/*
 * Shows the shared call log in a grid and keeps the LED number, the text panels and the command
 * buttons in step with the selected row. A real show opens the log and a real hide closes it, so
 * m_model and m_row exist only in between, and a null m_model means there is no log to work on.
 * Row changes, activation and entries posted by the directory cache all lead to displayRow(),
 * which reads the record through readCurrent() and decides which commands are enabled. The
 * function keys click those same buttons. Both editions share this code and differ by m_property.
 */
#include "callerid/cid_window.h"
#include "callerid/cid_window_forms.h"

#include "callerid/cid_settings.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "core/user_rights.h"
#include "data/call_log_archive.h"
#include "data/tables_call_log.h"
#include "engine/engine_error.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"
#include "foundation/users.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace gw {

namespace {

// Matches the fourteen dashes displayRow() shows for a NULL row and the width fitColumns() gives
// the TEL column.
constexpr int kLedDigits = 14;

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

QString normalLines(const QByteArray &cp949Text)
{
    QString t = cp949::decode(cp949Text);
    // The pairs go first. If single CRs were replaced before them, each CR LF would become two
    // line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// The button starts disabled because no row is shown yet; displayRow() enables it. It takes no
// focus, so a click leaves the keyboard where it was, normally in the grid.
QPushButton *button(QWidget *parent, const char *name, const char *caption, const char *hint)
{
    auto *b = new QPushButton(u(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(u(hint));
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    return b;
}

QTextEdit *panelText(QWidget *parent, const char *name)
{
    auto *t = new QTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

} // namespace

TFormGWCIDLOG::TFormGWCIDLOG(QWidget *parent) : TFormGWCIDLOG(false, parent) {}

TFormGWCIDLOG3::TFormGWCIDLOG3(QWidget *parent) : TFormGWCIDLOG(true, parent) {}

// The log is not opened here but by the first show. The layout has to exist before the cache is
// connected, because displayRow() writes to the panels, and the object name has to be set before
// the position is restored under it.
TFormGWCIDLOG::TFormGWCIDLOG(bool property, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_property(property),
      m_cache(new DirectoryCache(this)), m_formsReturn(new FormsReturnKeys(this))
{
    enableKeyPreview(this);
    // Each window keeps its place under its own name.
    setObjectName(property ? QStringLiteral("FormGWCIDLOG3") : QStringLiteral("FormGWCIDLOG"));
    setWindowTitle(property ? u("발신자번호(Caller ID) 현황 - 인터넷 １１４ 전화번호부")
                            : u("발신자번호(Caller ID) 현황 - 인터넷 １１４ 전화번호부 제공"));
    buildLayout();
    // The lookup works on m_cache, which is a child of the window. Members are destroyed before
    // the children, so the lookup is gone before its cache.
    m_lookup = std::make_unique<DirectoryLookup>(m_cache, LoadDirectorySettings());
    connect(m_cache, &DirectoryCache::posted, this, [this] { displayRow(); });
    RestoreFormPosition(this, objectName(), 100, 145, false);
}

// The model reads from m_log's table but is a child of the window, so left alone it would be
// deleted only after m_log. Closing here removes it first.
TFormGWCIDLOG::~TFormGWCIDLOG() { closeLog(); }

// Only the lookup is replaced. The cache stays, and with it the connection that redraws the row
// and the entries already found.
void TFormGWCIDLOG::setDirectorySettings(const DirectorySettings &settings)
{
    m_lookup = std::make_unique<DirectoryLookup>(m_cache, settings);
}

// Builds the widgets of both editions. m_pages and m_listing are created in the property edition
// only and stay null otherwise, so code that uses them must test the pointer or m_property.
void TFormGWCIDLOG::buildLayout()
{
    auto *root = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_led = new QLCDNumber(kLedDigits, this);
    m_led->setObjectName(QStringLiteral("ledNumber"));
    m_led->setSegmentStyle(QLCDNumber::Flat);
    m_led->setStyleSheet(QStringLiteral("QLCDNumber { background: navy; color: white; }"));
    m_led->setMinimumHeight(48);
    top->addWidget(m_led, 1);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(m_close);
    root->addLayout(top);

    auto *middle = new QHBoxLayout;
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setToolTip(u("Ctrl+PageDown키 - 마지막 자료로 이동"));
    m_grid->verticalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    middle->addWidget(m_grid, 3);

    auto *side = new QVBoxLayout;
    m_caller = panelText(this, "callerPanel");
    m_notes = panelText(this, "notesPanel");
    // The property edition puts caller and notes on two tabs to make room for the listing; the
    // other editions show both at once in boxes.
    if (m_property) {
        m_pages = new QTabWidget(this);
        m_pages->setObjectName(QStringLiteral("callerPages"));
        m_pages->addTab(m_caller, u("현재번호 고객정보 "));
        m_pages->addTab(m_notes, u("고객참고사항 "));
        side->addWidget(m_pages, 2);
        auto *box = new QGroupBox(u(" 현재번호 매물정보 "), this);
        auto *l = new QVBoxLayout(box);
        m_listing = panelText(box, "listingPanel");
        l->addWidget(m_listing);
        side->addWidget(box, 1);
    } else {
        auto *callerBox = new QGroupBox(u(" 현재번호 고객정보 "), this);
        (new QVBoxLayout(callerBox))->addWidget(m_caller);
        auto *notesBox = new QGroupBox(u(" 고객 참고사항 "), this);
        (new QVBoxLayout(notesBox))->addWidget(m_notes);
        side->addWidget(callerBox, 2);
        side->addWidget(notesBox, 1);
    }
    middle->addLayout(side, 2);
    root->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    if (m_property) {
        m_new = button(this, "btnNew", "거래처/고객 입력[F2]", "거래처/고객으로 신규 등록합니다");
        m_add = button(this, "btnAddNumber", "거래처/고객검색 번호추가[F3]",
                       "거래처/고객을 검색하여 발신번호를  추가합니다");
    } else {
        m_new = button(this, "btnNew", "신규고객 자료입력[F2]", "신규고객으로 등록합니다");
        m_add = button(this, "btnAddNumber", "고객검색 번호추가[F3]",
                       "고객을 검색하여 발신번호를  추가합니다");
    }
    m_map = button(this, "btnMap", "현재번호 지도위치[F4]", "인터넷 전화번호부 지도를 보여줍니다.");
    m_sms = button(this, "btnSms", "문자전송[F5]", "현재  핸드폰번호로 문자메세지를 전송합니다");
    m_history = button(this, "btnHistory", "수신내역[F6]", "발신고객 정보를 조회합니다");
    // F8 and F9 use the same two members in both editions. Only the captions differ here;
    // displayRow() applies the different rules for enabling them.
    if (m_property) {
        m_consult = button(this, "btnConsult", "매물자료 입력[F8]", "매물자료 내역을 입력합니다");
        m_reserve = button(this, "btnReserve", "매물자료 수정[F9]", "최근 매물자료를 수정합니다");
        m_map->hide();
    } else {
        m_consult = button(this, "btnConsult", "전화상담/주문입력[F8]", "전화상담 내역을 입력합니다");
        m_reserve = button(this, "btnReserve", "고객예약 접수입력[F9]", "고객예약 접수를 입력합니다");
    }
    m_customer = button(this, "btnCustomer", "고객정보[F12]", "발신고객 정보를 조회합니다");
    for (QPushButton *b : {m_new, m_add, m_map, m_sms, m_history, m_consult, m_reserve, m_customer})
        buttons->addWidget(b);
    connect(m_customer, &QPushButton::clicked, this, &TFormGWCIDLOG::openCustomer);
    connect(m_new, &QPushButton::clicked, this, &TFormGWCIDLOG::newCustomer);
    connect(m_add, &QPushButton::clicked, this, &TFormGWCIDLOG::addNumberToCustomer);
    connect(m_sms, &QPushButton::clicked, this, &TFormGWCIDLOG::sendSms);
    connect(m_history, &QPushButton::clicked, this, &TFormGWCIDLOG::openHistory);
    connect(m_consult, &QPushButton::clicked, this, &TFormGWCIDLOG::consultOrNewListing);
    connect(m_reserve, &QPushButton::clicked, this, &TFormGWCIDLOG::reserveOrEditListing);
    root->addLayout(buttons);

    auto *opRow = new QHBoxLayout;
    opRow->addWidget(new QLabel(u("접수담당"), this));
    m_operator = new TxEdit(this);
    m_operator->setObjectName(QStringLiteral("edtOperator"));
    m_operator->setMaxLength(10);
    opRow->addWidget(m_operator);
    auto *change = new QPushButton(u("변경"), this);
    change->setObjectName(QStringLiteral("btnOperator"));
    connect(change, &QPushButton::clicked, this, &TFormGWCIDLOG::PersistOperatorName);
    opRow->addWidget(change);
    opRow->addStretch(1);
    root->addLayout(opRow);

    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("rowMenu"));
    // These three entries must stay first in the menu: prepareRowMenu() finds them by positions 0
    // to 2 and fills in their texts each time the menu is about to open.
    for (int i = 0; i < 3; ++i)
        m_rowMenu->addAction(QString())->setObjectName(QStringLiteral("rowInfo%1").arg(i + 1));
    m_rowMenu->addSeparator();
    QAction *archive = m_rowMenu->addAction(u("발신번호 전체삭제(보관)"));
    archive->setObjectName(QStringLiteral("actArchive"));
    connect(archive, &QAction::triggered, this, &TFormGWCIDLOG::archiveOldCalls);
    connect(m_rowMenu, &QMenu::aboutToShow, this, &TFormGWCIDLOG::prepareRowMenu);
    // A scroll area reports this point in viewport coordinates, so the viewport does the mapping;
    // mapping from the grid itself would shift the menu by the header's height.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_rowMenu->popup(m_grid->viewport()->mapToGlobal(p)); });

    m_operator->installEventFilter(this);
    resize(900, 520);
}

// --- the log cursor ---------------------------------------------------------

void TFormGWCIDLOG::openLog()
{
    // A call while the log is open changes nothing. When opening fails, m_model and m_row stay
    // null, and the rest of the window treats that as having no log.
    if (m_log.isOpen())
        return;
    try {
        OpenCallLogTable(m_log);
    } catch (const gwdb::EngineError &) {
        ShowCurrentException();   // a wait the user gave up says nothing more
        return;
    }
    m_log.cursor().setOrder(0);
    // readCurrent() reads the selected record through this cursor and not through m_log.cursor().
    m_row = std::make_unique<gwdb::Cursor>(m_log.table(), nullptr);
    m_model = new CursorGridModel(m_log.table(), nullptr,
                                  {{"DATE", u("년월일")},
                                   {"TIME", u("발신시간")},
                                   {"COM", u("채널")},
                                   {"TEL", u("발신번호")},
                                   {"STAT", u("처리상태")},
                                   {"OPNAME", u("처리담당")}},
                                  this);
    m_grid->setModel(m_model);
    fitColumns();
    // setModel() gives the grid a new selection model, so this connection must come after it and
    // be made again at each opening.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { displayRow(); });
}

void TFormGWCIDLOG::fitColumns()
{
    // Each column as wide as its field's bytes or its heading, whichever is
    // wider, so that the last one ("처리담당") is not cut off.
    static const int bytes[] = {10, 8, 5, 14, 8, 10};
    QHeaderView *header = m_grid->horizontalHeader();
    const QFontMetrics cells(m_grid->font());
    const QFontMetrics heads(header->font());
    const int digit = cells.horizontalAdvance(QLatin1Char('0'));
    // Stops at the shorter of the model and the width table. Example: with digits 7 pixels wide
    // and a heading of 45, the ten-byte DATE column gets max(70, 45) + 16 = 86 pixels.
    for (int c = 0; c < m_model->columnCount() && c < int(std::size(bytes)); ++c) {
        const QString caption = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        header->resizeSection(c, qMax(bytes[c] * digit, heads.horizontalAdvance(caption)) + 16);
    }
    header->setStretchLastSection(true);
}

// Takes things down from user to used: the grid lets go of the model, then the model, the row
// cursor and at last the table go. The model pointer must be set to null, as rowCount(),
// readCurrent() and moveToLast() test it.
void TFormGWCIDLOG::closeLog()
{
    if (m_model) {
        m_grid->setModel(nullptr);
        delete m_model;
        m_model = nullptr;
    }
    m_row.reset();
    m_log.close();
}

// Returns -1 both without a selection model and when no row is current.
int TFormGWCIDLOG::currentRow() const
{
    return m_grid->selectionModel() ? m_grid->currentIndex().row() : -1;
}

int TFormGWCIDLOG::rowCount() const { return m_model ? m_model->rowCount() : 0; }

// On success row points to the cursor owned by m_row. It must not be kept: the next call moves it
// and closeLog() destroys it. On failure row is null.
bool TFormGWCIDLOG::readCurrent(gwdb::Cursor *&row)
{
    row = nullptr;
    const int r = currentRow();
    if (!m_model || r < 0)
        return false;
    const quint32 recno = m_model->recnoAt(r);
    // The grid can be older than the shared table, so the record is read afresh, and one deleted
    // since the last reload counts as no row.
    if (recno == 0 || !m_row->go(recno) || m_row->isDeleted())
        return false;
    row = m_row.get();
    return true;
}

// --- showing and activation -------------------------------------------------

void TFormGWCIDLOG::showEvent(QShowEvent *event)
{
    // Minimising and restoring leave the log open and the operator's name
    // as typed; only a real show opens them.
    if (event->spontaneous()) {
        QWidget::showEvent(event);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read again at each real show, so a name typed but not stored with the button is replaced by
    // the stored one.
    m_operator->setText(IniFile(CidSettingsIniPath())
                            .readString(QStringLiteral("SET"), QStringLiteral("OPNAME"), u("접수자")));
    openLog();
    QApplication::restoreOverrideCursor();
    QWidget::showEvent(event);
}

// Counterpart of showEvent(): minimising leaves the log open, while a real hide releases the table
// and stores the position under the name the constructor restores it from.
void TFormGWCIDLOG::hideEvent(QHideEvent *event)
{
    if (event->spontaneous()) {
        QWidget::hideEvent(event);
        return;
    }
    closeLog();
    SaveFormPosition(this, objectName());
    QWidget::hideEvent(event);
}

// Each time the window becomes active the grid is reloaded and jumps to the newest call, so a row
// selected earlier is not kept. An override of 0 switches this off.
void TFormGWCIDLOG::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activeOverride != 0)
        activate();
    QWidget::changeEvent(event);
}

// An override of 1 or 0 is the answer itself; -1 asks the window system.
bool TFormGWCIDLOG::deskActive() const
{
    return m_activeOverride < 0 ? isActiveWindow() : m_activeOverride == 1;
}

// Reloads to pick up new calls and selects the last row, for example index 11 of 12. Painting is
// held back so that the steps in between do not show. The closing displayRow() is needed because
// selecting a row that is already current, or finding none, sends no row change.
void TFormGWCIDLOG::moveToLast()
{
    if (!m_model)
        return;
    m_grid->setUpdatesEnabled(false);
    m_model->reload();
    const int last = m_model->rowCount() - 1;
    if (last >= 0) {
        m_grid->setCurrentIndex(m_model->index(last, 0));
        m_grid->scrollTo(m_model->index(last, 0));
    }
    m_grid->setUpdatesEnabled(true);
    displayRow();
}

void TFormGWCIDLOG::activate()
{
    moveToLast();
    m_grid->setFocus();
}

// A hidden window must be shown before moving, since its show event opens the log; without a model
// moveToLast() does nothing. Unlike activate(), this does not set the focus to the grid.
void TFormGWCIDLOG::showLatestCall()
{
    if (!isVisible())
        show();
    raise();
    activateWindow();
    moveToLast();
}

void TFormGWCIDLOG::ShowOrRefresh()
{
    if (isVisible() && deskActive()) {
        activate();
        return;
    }
    // Shown first, because the show event opens the log that activate() then reloads.
    show();
    raise();
    activateWindow();
    activate();
}

// --- the row display ---------------------------------------------------------

void TFormGWCIDLOG::displayRow()
{
    // Notes and listing are emptied before anything else, so text of the previous caller cannot
    // remain when one of the returns below is taken.
    m_notes->clear();
    if (m_listing)
        m_listing->clear();
    if (m_pages)
        m_pages->setCurrentIndex(0);
    // While the window is inactive, the caller text, the LED and the buttons stay as they are.
    // Activation comes back here through activate() and fills them.
    if (!deskActive())
        return;
    gwdb::Cursor *row = nullptr;
    const QList<QPushButton *> rowButtons = {m_new,     m_add,     m_map,     m_sms,
                                             m_history, m_consult, m_reserve, m_customer};
    if (!readCurrent(row)) {
        for (QPushButton *b : rowButtons)
            b->setEnabled(false);
        m_caller->clear();
        m_led->display(QString());
        // An empty log: new customer, consultation and reservation (new
        // listing) still start their entry, without a number.
        if (m_model && m_model->rowCount() == 0) {
            m_new->setEnabled(true);
            m_consult->setEnabled(true);
            // In the property edition F9 edits an existing listing, and an empty log has none.
            m_reserve->setEnabled(!m_property);
        }
        return;
    }
    // A row flagged NULL offers no commands: dashes stand in for the number and every button is
    // off.
    if (row->logical("NULL")) {
        m_caller->clear();
        for (QPushButton *b : rowButtons)
            b->setEnabled(false);
        m_led->display(QStringLiteral("--------------"));
        return;
    }
    const QByteArray tel = row->paddedText("TEL");
    // Compares the first two bytes: "010..." gives "01" and counts as mobile, "02..." and "031..."
    // do not. An empty number also passes, which keeps it out of the directory lookup below.
    const bool mobile = tel.left(2) <= QByteArray("01");
    m_sms->setEnabled(mobile);
    const bool hasListing = !row->text("CODE2").isEmpty();
    // In the property edition exactly one of the two is enabled: new listing while CODE2 is empty,
    // edit listing once it is filled. The other editions offer both commands for any number.
    if (m_property) {
        m_consult->setEnabled(!hasListing);
        m_reserve->setEnabled(hasListing);
        if (hasListing)
            m_listing->setPlainText(normalLines(row->memo("MEMO2")));
    } else {
        m_consult->setEnabled(true);
        m_reserve->setEnabled(true);
    }
    m_caller->setPlainText(normalLines(row->memo("MEMO")));
    const bool known = !row->text("CODE").trimmed().isEmpty();
    if (known) {
        // A table without the MEMO88 field gets a request to run the system check in place of the
        // notes.
        if (row->fieldIndex("MEMO88") < 0)
            m_notes->setPlainText(u("{환경정보-시스템 점검-정밀검사} 먼저 실행해주십시오."));
        else
            m_notes->setPlainText(normalLines(row->memo("MEMO88")));
    } else if (!mobile && tel.left(2) < QByteArray("07")) {
        // Reached for unknown numbers whose first two digits lie above "01" and below "07":
        // "02..." and "031..." are looked up, "070..." and "1588..." are not.
        const QString number = cp949::decode(tel);
        QString name, address, category;
        if (FindDirectoryCache(*m_cache, number, false, name, address, category)) {
            // The text is encoded only because normalLines() takes CP949 bytes; it turns the CRs
            // into line breaks.
            m_caller->setPlainText(
                normalLines(cp949::encode(u("\r인터넷 114 전화번호 정보\r\r상    호: %1\r\r"
                                            "주    소: %2\r\r업    종: %3")
                                              .arg(name, address, category))));
        } else if (m_lookup) {
            // Not cached yet, so a lookup is started. When the cache posts an entry, displayRow()
            // runs again and can find it in the branch above.
            m_lookup->lookup(number);
        }
    }
    // The customer commands split by CODE: an unknown caller can be registered or added to a
    // customer, a known one can be opened or have the history shown.
    m_new->setEnabled(!known);
    m_add->setEnabled(!known);
    m_customer->setEnabled(known);
    m_history->setEnabled(known);
    m_map->setEnabled(false);   // the map command is not offered
    m_led->display(FormatPhoneNumber(cp949::decode(tel)));
}

// --- keys --------------------------------------------------------------------

bool TFormGWCIDLOG::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, so that the selection is made after the line edit has finished with the event that
    // gave it the focus and is not undone by it.
    if (event->type() == QEvent::FocusIn && watched == m_operator)
        QMetaObject::invokeMethod(m_operator, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Keys act through the buttons, so a command that displayRow() has disabled is disabled for its
// key too. The key counts as handled even when its button is off.
bool TFormGWCIDLOG::previewKeyRelease(QKeyEvent *event)
{
    auto click = [](QPushButton *b) {
        if (b->isEnabled())
            b->click();
    };
    switch (event->key()) {
    case Qt::Key_F2: click(m_new); return true;
    case Qt::Key_F3: click(m_add); return true;
    case Qt::Key_F5: click(m_sms); return true;
    case Qt::Key_F6: click(m_history); return true;
    case Qt::Key_F8: click(m_consult); return true;
    case Qt::Key_F9: click(m_reserve); return true;
    case Qt::Key_F12: click(m_customer); return true;
    case Qt::Key_Delete: deleteCurrentRow(); return true;
    case Qt::Key_Right: return true;
    case Qt::Key_Escape: close(); return true;
    // The map button is hidden in the property edition, so there F4 is treated like a key without
    // a command.
    case Qt::Key_F4:
        if (!m_property) {
            click(m_map);
            return true;
        }
        break;
    default: break;
    }
    // For keys without a command the first row becomes current when the grid has rows but none is
    // selected, which gives the grid a row to move from.
    if (m_model && m_model->rowCount() > 0 && currentRow() < 0) {
        m_grid->setCurrentIndex(m_model->index(0, 0));
    }
    return false;
}

// --- window commands -----------------------------------------------------------

bool TFormGWCIDLOG::deleteCurrentRow()
{
    gwdb::Cursor *row = nullptr;
    // A row without a date is not treated as a call and cannot be deleted.
    if (!readCurrent(row) || row->text("DATE").trimmed().isEmpty())
        return false;
    // Deleting a call removes it from every workstation's shared log.
    if (!CheckUserRight(QStringLiteral("DEL"), true))
        return false;
    // A time such as "14:05:09" is shown in the locale's long form; text that does not parse is
    // shown as stored.
    const QTime time = QTime::fromString(cp949::decode(row->text("TIME")), QStringLiteral("HH:mm:ss"));
    const QString timeText = time.isValid() ? QLocale().toString(time, QLocale::LongFormat)
                                            : cp949::decode(row->text("TIME"));
    const QString question =
        u("발신일자 : ") + cp949::decode(row->text("DATE")) + u("\r") + u("발신시간 : ") + timeText +
        u("\r") + u("발신번호 : ") + FormatPhoneNumber(cp949::decode(row->text("TEL"))).trimmed() +
        u("\r") + u("처리상태 : ") + cp949::decode(row->text("STAT")) + u("\r") +
        u("처리담당 : ") + cp949::decode(row->text("OPNAME")) + u("\r\r") +
        u("현재 발신자 번호를 삭제하시겠습니까?");
    if (!AskYesNo(question))
        return false;
    // The position is taken before the reload. Deleting index 1 of five rows selects the call that
    // moved up to 1; deleting the last, index 4, leaves four rows and selects min(4, 3) = 3.
    const int at = currentRow();
    try {
        gwdb::Table &t = m_log.table();
        t.editRecord(row->recno(), [&t] { t.markDeleted(); });
    } catch (const gwdb::EngineError &) {
        ShowCurrentException();   // a wait the user gave up says nothing more
        return false;
    }
    m_model->reload();
    const int rows = m_model->rowCount();
    if (rows > 0)
        m_grid->setCurrentIndex(m_model->index(qMin(at, rows - 1), 0));
    displayRow();
    return true;
}

bool TFormGWCIDLOG::archiveOldCalls()
{
    if (!m_log.isOpen())
        return false;
    // Runs whenever the log holds rows; the archive keeps today's calls.
    const QString today = currentDateTime().date().toString(QStringLiteral("yyyy.MM.dd"));
    // Our own cursor holds the table open; the pack needs it closed.
    closeLog();
    const bool done = ArchiveCallLog(QStringLiteral("CIDLOG"), QStringLiteral("DATE"), today, true);
    // Reopened whatever the outcome, so the window keeps its log after a failed archive. The new
    // model has no current row, hence the move to the last one.
    openLog();
    if (done || m_model)
        moveToLast();
    return done;
}

// Stores the trimmed name under the key that showEvent() reads. The folder is created first
// because the INI file lies in it.
void TFormGWCIDLOG::PersistOperatorName()
{
    const QString name = m_operator->text().trimmed();
    m_operator->setText(name);
    EnsureProgramLogFolder();
    IniFile(CidSettingsIniPath()).writeString(QStringLiteral("SET"), QStringLiteral("OPNAME"), name);
}

// Runs just before the menu opens, so the three information lines describe the row selected at
// that moment. Without a readable row they are blanked, or they would still describe the previous
// call.
void TFormGWCIDLOG::prepareRowMenu()
{
    const QList<QAction *> actions = m_rowMenu->actions();
    gwdb::Cursor *row = nullptr;
    if (!readCurrent(row)) {
        for (int i = 0; i < 3; ++i)
            actions.at(i)->setText(QString());
        return;
    }
    actions.at(0)->setText(u("발신일시 : ") + cp949::decode(row->text("DATE")) + u(" ") +
                           cp949::decode(row->text("TIME")));
    actions.at(1)->setText(
        u("발신번호 : ") +
        ToFullWidth(FormatPhoneNumber(cp949::decode(row->text("TEL")).trimmed()).trimmed()));
    actions.at(2)->setText(u("기기번호 : ") + cp949::decode(row->text("EXT")));
}

} // namespace gw
