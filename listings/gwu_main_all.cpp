/*
 * Finds listings by phone, unit and status, shows them in a grid grouped by kind and designation,
 * and changes the status of the ticked ones together. search() builds a new row model from the
 * records found and hands it to the view; the model gets its cell contents later by calling
 * readListing. Rows on screen therefore still depend on an open m_gwu, while status changes go
 * through the second table, m_seek. m_filling and m_searched keep filterChanged quiet while
 * search() exchanges the rows.
 */
#include "listings/gwu_main_all.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/wait_cursor.h"
#include "core/gw_error.h"
#include "listings/gwu_overview_rows.h"
#include "listings/gwu_rules.h"
#include "data/batch_writes.h"
#include "data/tables_service.h"
#include "foundation/customer_services.h"
#include "foundation/grid_look.h"
#include "foundation/grid_view.h"
#include "foundation/listing_service.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace gw {

namespace {

const QString kSection = QStringLiteral("FormGWUMainALL");
// The order is that of the radio buttons in buildLayout: button 0 is "N", 1 is "Y", 2 is "H" and 3
// is "A". Both lists must be changed together.
const QStringList kStatusValues = {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("H"), QStringLiteral("A")};

// The messages of one status change: none when no row is ticked, question before the writing, done
// after the number of changed rows. They are UTF-8 and go through QString::fromUtf8.
struct BulkTexts {
    const char *none;
    const char *question;
    const char *done;
};

// A status other than "N" or "H" gets the texts for "Y".
BulkTexts bulkTexts(const QString &status)
{
    if (status == QLatin1String("N"))
        return {"계약취소로 변경할 자료를 체크해주세요. 확인요망", "계약취소(대기)로 변경하시겠습니까?",
                " 건 계약취소(대기)로 변경되었습니다"};
    if (status == QLatin1String("H"))
        return {"계약보류로 변경할 자료를 체크해주세요. 확인요망", "계약보류로 변경하시겠습니까?",
                " 건 계약보류로 변경되었습니다"};
    return {"계약완료로 변경할 자료를 체크해주세요. 확인요망", "계약완료로 변경하시겠습니까?",
            " 건 계약완료로 변경되었습니다"};
}

} // namespace

TFormGWUMainALL::TFormGWUMainALL(QWidget *parent) : QWidget(parent)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("매물 현황"));
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    enableKeyPreview(this);
    buildLayout();
    RestoreFormPosition(this, kSection, 100, 2, true);
}

TFormGWUMainALL::~TFormGWUMainALL()
{
    closeTables();
}

void TFormGWUMainALL::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    auto *panel = new QGroupBox(QStringLiteral("검색조건"), this);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("전화번호"), panel));
    m_phone = new QLineEdit(panel);
    m_phone->setObjectName(QStringLiteral("cxTextEdit_TEL"));
    m_phone->setToolTip(QStringLiteral("전화번호 전체/마지막4자리"));
    row->addWidget(m_phone);
    row->addWidget(new QLabel(QStringLiteral("동/호수\n면적/평형"), panel));
    m_unit = new QLineEdit(panel);
    m_unit->setObjectName(QStringLiteral("cxTextEdit_GWU12"));
    row->addWidget(m_unit);
    auto *statusBox = new QGroupBox(panel);
    statusBox->setObjectName(QStringLiteral("cxRadioGroup_GWU90"));
    auto *statusRow = new QHBoxLayout(statusBox);
    m_status = new QButtonGroup(this);
    const QStringList words = {QStringLiteral("대기"), QStringLiteral("완료"), QStringLiteral("보류"),
                               QStringLiteral("전체")};
    // The index becomes the button's id, which statusChoice() uses as its position in
    // kStatusValues.
    for (int i = 0; i < words.size(); ++i) {
        auto *r = new QRadioButton(words.at(i), statusBox);
        r->setObjectName(QStringLiteral("cxRadioGroup_GWU90Item%1").arg(i + 1));
        r->setFocusPolicy(Qt::NoFocus);
        m_status->addButton(r, i);
        statusRow->addWidget(r);
    }
    m_status->button(0)->setChecked(true);
    // idClicked answers to a click and not to setChecked, so setStatusChoice can change the choice
    // without moving the focus.
    connect(m_status, &QButtonGroup::idClicked, this, [this] {
        m_phone->selectAll();
        m_phone->setFocus();
    });
    row->addWidget(statusBox);
    main->addWidget(panel);

    auto *bar = new QHBoxLayout;
    // Gives back the button so that a tool tip can be added. Without a focus policy a click leaves
    // the keyboard focus where it was, in a search field or the grid.
    auto button = [&](const char *name, const QString &caption, std::function<void()> f) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, guarded(std::move(f)));
        bar->addWidget(b);
        return b;
    };
    button("SpeedButtonSeek", QStringLiteral("검색[F5]"), [this] { search(); });
    button("SpeedButton_Y", QStringLiteral(" 계약완료"), [this] { changeStatus(QStringLiteral("Y")); });
    button("SpeedButton_N", QStringLiteral(" 계약취소"), [this] { changeStatus(QStringLiteral("N")); });
    button("SpeedButton_H", QStringLiteral(" 계약보류"), [this] { changeStatus(QStringLiteral("H")); });
    button("SpeedButtonGuest", QStringLiteral("매물자료로이동"), [this] { showInListingForm(); })
        ->setToolTip(QStringLiteral("현재 매물자료를 보여줍니다"));
    bar->addStretch(1);
    button("BitBtnExit", QStringLiteral("닫기[Esc]"), [this] { close(); });
    main->addLayout(bar);

    m_grid = new GridControl(this);
    m_grid->setObjectName(QStringLiteral("cxGridGWU"));
    m_view = new GridTableView(GridViewKind::BandedTable);
    m_view->setObjectName(QStringLiteral("cxGridGWUTV"));
    m_grid->addView(m_view);
    // An empty model comes first, so that the view has its columns when the settings below refer
    // to them.
    m_rows = new ListingOverviewRows(this);
    m_view->setDataModel(m_rows);
    SetGridLook(*m_grid, true, false);
    m_view->setColumnKind(ColCheck, ColumnKind::CheckBox);
    m_view->setColumnKind(ColStatus, ColumnKind::ImageCombo);
    m_view->setImageItems(ColStatus, {{QStringLiteral("N"), {QStringLiteral("대기"), QIcon::fromTheme(QStringLiteral("appointment-new"))}},
                                      {QStringLiteral("Y"), {QStringLiteral("완료"), QIcon::fromTheme(QStringLiteral("emblem-default"))}},
                                      {QStringLiteral("H"), {QStringLiteral("보류"), QIcon::fromTheme(QStringLiteral("media-playback-pause"))}}});
    for (int c : {int(ColCheck), int(ColUnit), int(ColMobile), int(ColPhone), int(ColPhone2), int(ColStatus)})
        m_view->setColumnFilterable(c, false);
    // With sorting off in each column, the rows keep the order in which the search delivered them.
    for (int c = 0; c < ColumnCount; ++c)
        m_view->setColumnSortable(c, false);
    // Hidden but still needed: the grid is grouped by kind and designation, and the key identifies
    // the listing in changeStatus and showInListingForm.
    for (int c : {int(ColKey), int(ColDesignation), int(ColKind)})
        m_view->tree()->setColumnHidden(c, true);
    // The last number of a band is how many columns it spans. ColMobile + 1 reaches from ColCheck
    // through ColMobile as long as ColCheck is column 0.
    m_view->setBands({{QString(), ColCheck, ColMobile + 1},
                      {QStringLiteral("전화번호"), ColPhone, 2},
                      {QStringLiteral("거래처계약상태"), ColClient, 2},
                      {QStringLiteral("입주일퇴거일"), ColMoveIn, 2}});
    // Kind of property, then designation; the kinds show their counts, the
    // footer the total.
    m_view->groupBy(QList<int>{ColKind, ColDesignation});
    m_view->setGroupRowSummaries({{ColKind, SummaryKind::Count, {QStringLiteral("#,#0 건"), {}}, {0}}});
    m_view->setSummary(ColDate, SummaryKind::Count);
    m_view->setSummaryFormat(ColDate, GridTableView::SummaryPlace::Footer, {QStringLiteral("#,#0 건"), {}});
    m_view->setFooterVisible(true);
    m_view->tree()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->tree()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view->tree(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        menu.addAction(QStringLiteral("（＋）그룹확장(F7)"), this, [this] { expandGroups(); });
        menu.addAction(QStringLiteral("（－）그룹축소(F8)"), this, [this] { collapseGroups(); });
        menu.exec(m_view->tree()->viewport()->mapToGlobal(at));
    });
    // A change of the column filters can show itself as rows removed, rows inserted, a new layout
    // or a reset, so the four signals lead to the same handler.
    auto changed = [this] { filterChanged(); };
    connect(m_view->filterModel(), &QAbstractItemModel::layoutChanged, this, changed);
    connect(m_view->filterModel(), &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_view->filterModel(), &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_view->filterModel(), &QAbstractItemModel::modelReset, this, changed);
    main->addWidget(m_grid, 1);
}

QAbstractItemModel *TFormGWUMainALL::rows() const
{
    return m_rows;
}

// Built on the program's log folder, unlike gwuIniPath() of the listing form, which starts from
// the server folder under the same file name.
QString TFormGWUMainALL::iniPath() const
{
    return EnsureProgramLogFolder() + QStringLiteral("GWUMAIN.INI");
}

void TFormGWUMainALL::openTables()
{
    if (m_gwu.isOpen())
        return;
    OpenListingTable(m_gwu);
    m_gwu.cursor().setOrder(QByteArrayLiteral("GWU01"));
    // A second opening of the same table, so that the lookups and edits of changeStatus do not
    // move the m_gwu cursor.
    OpenListingTable(m_seek);
}

void TFormGWUMainALL::closeTables()
{
    // The reader is a cursor on the table and index of m_gwu and has to go before they are closed.
    // readListing makes a new one when it is next needed.
    m_reader.reset();
    m_gwu.close();
    m_seek.close();
}

QString TFormGWUMainALL::statusChoice() const
{
    // With no button checked the id is -1, which lies outside the list and gives "N".
    return kStatusValues.value(m_status->checkedId(), QStringLiteral("N"));
}

void TFormGWUMainALL::setStatusChoice(const QString &value)
{
    // Text from the INI file may have blanks or small letters: " y " is read as "Y" and checks
    // button 1. An unknown value checks button 0.
    const int i = kStatusValues.indexOf(value.trimmed().toUpper());
    m_status->button(i >= 0 ? i : 0)->setChecked(true);
}

void TFormGWUMainALL::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from minimised is the same window: its choice, rows and
    // search stay as they are.
    if (event->spontaneous())
        return;
    RunAction([this] {
        WaitCursor wait;
        // The stored choice has to be set before search(), which reads it from the buttons. A
        // later show finds m_searched set: it opens the tables again and keeps the rows of the
        // last search.
        setStatusChoice(IniFile(iniPath()).readString(kSection, QStringLiteral("RG_GWU90"), QStringLiteral("N")));
        openTables();
        if (!m_searched)
            search();
    });
}

void TFormGWUMainALL::closeEvent(QCloseEvent *event)
{
    // The rows stay in the model after the tables are closed. Until the next show opens them
    // again, readListing answers false.
    RunAction([this] {
        closeTables();
        SaveFormPosition(this, kSection);
        IniFile(iniPath()).writeString(kSection, QStringLiteral("RG_GWU90"), statusChoice());
    });
    QWidget::closeEvent(event);
}

void TFormGWUMainALL::search()
{
    RunAction([this] {
        if (!m_gwu.isOpen())
            throw UserError(QStringLiteral("매물 자료(GWU.DBF)가 열려 있지 않습니다. 확인 요망"));
        WaitCursor wait;
        QString status = statusChoice();
        const gwdb::Condition condition = ListingOverviewCondition(m_phone->text(), status, m_unit->text());
        // The buttons are set from status as ListingOverviewCondition left it, so they show the
        // choice the search was really made with.
        setStatusChoice(status);
        // The rows in the grid's order; the grid groups them by kind and
        // designation and asks for the cells of the rows it shows.
        auto *model = new ListingOverviewRows(
            CollectListingOverview(m_gwu, condition), m_gwu.table().fields(),
            [this](quint32 recno, const QByteArray &key, ListingOverviewRecord &out) {
                return readListing(recno, key, out);
            },
            this);
        const int found = model->rowCount();
        // Handed to the view in one step: the grid groups and counts once,
        // and lays out the rows of open groups only.
        m_filling = true;
        m_view->filterModel()->clearFilters();
        // Up to 15 rows the groups are shown open, from 16 on closed. The limit here must agree
        // with the one that chooses between expandGroups and collapseGroups below.
        m_view->setDataModel(model, found < 16);
        // The old model is deleted after the view has taken the new one, so the view never points
        // to a deleted model. The exchange sets m_rows before the old model goes.
        delete std::exchange(m_rows, model);
        m_filling = false;
        m_searched = true;
        if (found < 16)
            expandGroups();
        else
            collapseGroups();
        m_view->tree()->setFocus();
    });
}

// False says that the table is closed and nothing could be read. True with out left unfilled
// stands for a listing that is gone.
bool TFormGWUMainALL::readListing(quint32 recno, const QByteArray &key, ListingOverviewRecord &out)
{
    if (!m_gwu.isOpen())
        return false;
    // A cursor of its own, so that filling cells does not move the m_gwu cursor. It is made at the
    // first read and then kept.
    if (!m_reader)
        m_reader = std::make_unique<gwdb::Cursor>(m_gwu.table(), m_gwu.index());
    // The record as it is now; found again by its key when it moved (a
    // pack since the search). A listing gone since gives no image.
    gwdb::Cursor &c = *m_reader;
    // The number alone is not enough. If a pack drops record 50, number 120 then holds the former
    // 121; the keys differ, and the lookup by key finds the wanted listing at 119. The key is
    // compared with its padding, so paddedText is used and not text.
    const auto same = [&] { return !c.isDeleted() && c.paddedText("GWU01") == key; };
    if (!(c.go(recno) && same())) {
        const quint32 now = FindListing(m_gwu, cp949::decode(key));
        if (!(now && c.go(now) && same()))
            return true;
    }
    // On both ways to this point c stands on the matching record, so image and memos belong to the
    // same listing.
    out.image = c.record();
    out.unit = c.memo("GWU12");
    out.price = c.memo("GWU13");
    return true;
}

void TFormGWUMainALL::expandGroups()
{
    m_view->expandAll();
    m_expanded = true;
}

void TFormGWUMainALL::collapseGroups()
{
    m_view->collapseAll();
    m_expanded = false;
}

void TFormGWUMainALL::filterChanged()
{
    if (m_filling || !m_searched)
        return;
    // The signals come while the filter model is still changing. The zero timer puts the work off
    // until that is finished, so the count is final and the groups are opened on settled rows. A
    // result of 15 rows or fewer opens them; a larger one leaves them as they are.
    QTimer::singleShot(0, this, [this] {
        if (m_view->filteredRowCount() <= 15)
            expandGroups();
        m_view->tree()->setFocus();
    });
}

void TFormGWUMainALL::changeStatus(const QString &status)
{
    RunAction([this, status] {
        const BulkTexts texts = bulkTexts(status);
        // Counted before the question, so that the user confirms a known number and is not asked
        // about nothing.
        const int ticked = CountCheckedRows(*m_view, ColCheck);
        if (ticked == 0) {
            ShowInfoMessage(QString::fromUtf8(texts.none));
            return;
        }
        if (!AskYesNo(QStringLiteral("체크건수 : ") + QString::number(ticked) + QStringLiteral(" 건")
                      + QStringLiteral("\r\n\r\n") + QString::fromUtf8(texts.question)))
            return;
        if (!m_seek.isOpen())
            throw UserError(QStringLiteral("매물 자료(GWU.DBF)가 열려 있지 않습니다. 확인 요망"));
        gwdb::Table &t = m_seek.table();
        int r = 0;
        // The grid takes the changed rows in one step, also those written
        // before a failure.
        std::vector<int> changed;
        int gone = 0;
        // Runs when the writing below throws, so rows already saved do not go on showing their old
        // status.
        auto shown = qScopeGuard([&] { m_rows->setStatus(changed, status); });
        // Moves r to the next ticked row and stops there, so asking twice gives the same row. With
        // rows 1 and 3 of five ticked, it stops at 1, then at 3, and then runs to 5 and answers
        // false.
        auto nextTicked = [&] {
            while (r < m_rows->rowCount() && !GridValueIsTrue(m_rows->index(r, ColCheck).data(Qt::EditRole)))
                ++r;
            return r < m_rows->rowCount();
        };
        // The ticked listings in bounded batches, each under one table lock.
        WriteInBatches(t, nextTicked, [&] {
            // r moves on before the lookup. A listing that is gone is thereby passed as well, and
            // nextTicked does not come back to it.
            const int row = r++;
            // Looked up by key, since the record number from the search may be out of date after a
            // pack.
            const quint32 recno = FindListing(m_seek, m_rows->index(row, ColKey).data().toString());
            if (!recno) {
                ++gone;   // deleted meanwhile: left as it is, and said so
                return;
            }
            t.editRecord(recno, [&] { t.setText(t.fieldIndexOrThrow(u"GWU90"), cp949::encode(status)); });
            // Noted after the write has succeeded, so a row whose write failed keeps its old
            // status on screen.
            changed.push_back(row);
        });
        // On success the guard is called off and the rows are updated by an ordinary call. An
        // error there can then reach RunAction, whereas one thrown from the guard's destructor
        // would end the program.
        shown.dismiss();
        m_rows->setStatus(changed, status);
        // The number is that of the rows written, not of those ticked: with 5 ticked and 1 gone,
        // the message says 4 and adds a line about the 1.
        QString done = QString::number(changed.size()) + QString::fromUtf8(texts.done);
        if (gone > 0)
            done += QStringLiteral("\r\r체크한 자료 중 %1 건은 다른 작업자가 삭제한 매물자료이므로 변경하지 않았습니다.")
                        .arg(gone);
        ShowInfoMessage(done);
    });
}

void TFormGWUMainALL::showInListingForm()
{
    RunAction([this] {
        const QModelIndex current = m_view->tree()->currentIndex();
        // A group heading, or no current row at all, has no filter row, and the command then does
        // nothing.
        const int f = m_view->rowsModel()->filterRow(current);
        if (f < 0)
            return;
        // The row shown is not the row in m_rows: grouping and column filters lie between them, so
        // the index is mapped back before the key is read.
        const int row = m_view->filterModel()->mapToSource(m_view->filterModel()->index(f, 0)).row();
        if (!ShowListing(m_rows->index(row, ColKey).data().toString()))
            ShowInfoMessage(FunctionNotAvailableMessage());
    });
}

bool TFormGWUMainALL::previewKeyPress(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter starts the search from the two text fields; elsewhere the key is passed on, so the
    // grid keeps its own use of it.
    if (enter && (keyTarget() == m_phone || keyTarget() == m_unit)) {
        search();
        return true;
    }
    return false;
}

// Combinations with Alt or Ctrl are left alone. Shift is not tested, so Shift+F5 searches like F5.
bool TFormGWUMainALL::previewKeyRelease(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_F5:
        search();
        return true;
    case Qt::Key_F7:
        expandGroups();
        return true;
    case Qt::Key_F8:
        collapseGroups();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

TFormGWUMainALL *FormGWUMainALL()
{
    // One window serves the whole process. If it is destroyed, the QPointer becomes null and the
    // next call creates another.
    static QPointer<TFormGWUMainALL> form;
    if (!form)
        form = new TFormGWUMainALL;
    return form;
}

} // namespace gw
