/*
 * Runs the window that lists trading parties, edits them in an entry panel and shows the document
 * lines of the current one. The m_gwd cursor is the shared state: selecting a grid row moves it,
 * and displayRecord fills the panel and filters the line grid from the record it stands on. Tables
 * and models live from firstShow to closeTables, with m_opened marking that span for methods that
 * can run outside it. The mode decides whether the grids or the panel accept input, and writeEntry
 * stores the panel by appending or changing a record. Lines are edited in a separate window that
 * borrows m_gwd, after which both grids are reloaded.
 */
#include "documents/gwd_main.h"

#include "documents/doc_lines.h"
#include "documents/doc_window.h"
#include "documents/gwd_list.h"
#include "documents/gwd_main_seek.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/number_routines.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/tables_accounts.h"
#include "foundation/char_case.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kSortSection = QStringLiteral("FormDocMain");

// Ties a stored field to its edit, so building the panel, showing, clearing and saving a party all
// loop over one table. A field added to it takes part in all four.
struct PartyField {
    const char *field;
    const char *edit;
    const char *caption;
    int width;
    int row;
    int column;
};

// The entry panel, in the order the fields are written.
const PartyField kPartyFields[] = {
    {"GWD01", "xEdit01", "관리번호", 10, 0, 0},       {"GWD12", "xEdit12", "등록번호", 12, 0, 2},
    {"GWD04", "xEdit04", "대표자", 16, 0, 4},          {"GWD03", "xEdit03", "상호", 24, 1, 0},
    {"GWD05", "xEdit05", "사업장주소(1)", 32, 1, 2},   {"GWD06", "xEdit06", "사업장주소(2)", 32, 1, 4},
    {"GWD07", "xEdit07", "업태(1)", 12, 2, 0},         {"GWD08", "xEdit08", "업태(2)", 12, 2, 2},
    {"GWD09", "xEdit09", "종목(1)", 16, 3, 0},         {"GWD10", "xEdit10", "종목(2)", 16, 3, 2},
};

// Works on the padded text, so trailing blanks can remain. Callers that show the value trim it,
// while currentKey hands it on untrimmed.
QString fieldText(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.paddedText(field));
}



} // namespace

// The window starts in Browse mode with no table open, so applyMode may touch the controls but not
// the models, which openTables creates later.
TFormDocMain::TFormDocMain(QWidget *parent) : RecordForm(QStringLiteral("FormDocMain"), parent)
{
    setObjectName(QStringLiteral("FormDocMain"));
    setWindowTitle(QStringLiteral("세금계산서 / 거래명세표"));
    buildLayout();
    resize(1000, 640);
    restorePosition(100, 0, false);
    setMode(Mode::Browse);
}

TFormDocMain::~TFormDocMain()
{
    // Closing the window moves the focus out of an edit: its leave handler
    // must not run on a half-destroyed form.
    for (TxEdit *e : std::as_const(m_edits))
        e->disconnect(this);
    // Returns at once when closeEvent has already closed the tables.
    closeTables();
}

// Gives null for a name outside kPartyFields, and callers use the result unchecked.
TxEdit *TFormDocMain::edit(const char *name) const
{
    return m_edits.value(QLatin1String(name));
}

void TFormDocMain::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    auto *sortBox = new QGroupBox(QStringLiteral("정렬순서"));
    sortBox->setObjectName(QStringLiteral("RadioGroupSort"));
    auto *sortLayout = new QHBoxLayout(sortBox);
    m_sort = new QButtonGroup(this);
    const char *sortNames[] = {"관리번호순", "상호(일자)순"};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(sortNames[i]));
        radio->setObjectName(QStringLiteral("RadioSort%1").arg(i));
        // The button id is the sort item itself: setSortOrder takes it, and closeEvent stores it
        // as the SortOrder setting.
        m_sort->addButton(radio, i);
        sortLayout->addWidget(radio);
    }
    top->addWidget(sortBox);
    top->addWidget(modeLabel());
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("LabelCount"));
    top->addWidget(m_counter);
    top->addStretch();
    root->addLayout(top);

    // Only a placeholder that holds the position in the layout. openTables puts the real grid in
    // its place, as it does for m_lineGrid.
    m_partyGrid = new QTableView(this);
    root->addWidget(m_partyGrid, 3);

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("PanelEntry"));
    auto *grid = new QGridLayout(m_panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const PartyField &f : kPartyFields) {
        TxEdit *e = AddLabelledEdit(grid, f.row, f.column, QString::fromUtf8(f.caption), f.edit, f.width);
        e->setKeyEnter(true);
        m_edits.insert(QLatin1String(f.edit), e);
    }
    SetCharCase(edit("xEdit01"), CharCase::Upper);
    edit("xEdit01")->setInputMethodHints(Qt::ImhLatinOnly);
    // Queued: a jump to the party with the typed number switches the mode,
    // which moves the focus, so it waits until the focus has settled.
    onFieldLeft(edit("xEdit01"), [this](bool forSave) { keyEditLeft(forSave); }, true);
    grid->addWidget(new QLabel(QStringLiteral("참고사항(인쇄설정가능)")), 2, 4);
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("Memo88"));
    m_memo->setTabChangesFocus(true);
    grid->addWidget(m_memo, 3, 4, 1, 2);
    root->addWidget(m_panel);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const char *caption, const char *hint, std::function<void()> f) {
        QPushButton *b = MakeCommandButton(this, name, caption, hint, std::move(f));
        buttons->addWidget(b);
        // applyMode finds the save and cancel buttons by these names, so renaming one here means
        // renaming it there too.
        m_buttons.insert(QLatin1String(name), b);
    };
    button("SpeedButtonAdd", "입력[F2]", "업체자료를 입력합니다", [this] { addCommand(); });
    button("SpeedButtonRep", "수정[F3]", nullptr, [this] { editCommand(); });
    button("SpeedButtonDel", "삭제[F4]", nullptr, [this] { deleteCommand(); });
    button("SpeedButtonSeek", "검색[F5]", nullptr, [this] { searchCommand(); });
    button("SpeedButtonDoc", "세금계산서/거래명세표", nullptr, [this] { openLinesWindow(); });
    button("SpeedButtonHistory", "기간/업체별 발행내역", nullptr, [this] { printIssueHistory(); });
    button("SpeedButtonExport", "기간별 엑셀파일저장", nullptr, [this] { exportPeriod(); });
    button("BitBtnSaveOK", "저장[F12]", nullptr, [this] { saveCommand(); });
    button("BitBtnSaveCancel", "취소[Esc]", nullptr, [this] { cancelCommand(); });
    button("BitBtnExit", "닫기", nullptr, [this] { closeForm(); });
    root->addLayout(buttons);

    auto *linesCaption = new QLabel(QStringLiteral(" 거래내역(조회) "));
    root->addWidget(linesCaption);
    m_lineGrid = new QTableView(this);
    root->addWidget(m_lineGrid, 2);

    // idClicked answers a user's click only, so the setChecked call in setSortOrder does not lead
    // back here.
    connect(m_sort, &QButtonGroup::idClicked, this, [this](int item) {
        RunAction([this, item] {
            setSortOrder(item);
            m_partyGrid->setFocus();
        });
    });
}

void TFormDocMain::openTables()
{
    if (m_opened)
        return;
    OpenDocumentLineTable(m_gwdl);
    m_gwdl.cursor().setOrder(QByteArrayLiteral("LST01"));
    OpenDocumentTable(m_gwd);
    // Set before the first setSortOrder call, because that method and displayRecord return early
    // while the flag is false.
    m_opened = true;

    QList<CursorGridModel::Column> partyColumns = {
        TextColumn("GWD01", "관리번호"), TextColumn("GWD03", "상호"),     TextColumn("GWD04", "대표자"),
        TextColumn("GWD12", "등록번호"), TextColumn("GWD05", "사업장주소(1)"), TextColumn("GWD07", "업태(1)"),
        TextColumn("GWD09", "종목(1)"),
    };
    m_partyModel = new CursorGridModel(m_gwd.table(), m_gwd.index(), partyColumns, this);
    QTableView *partyGrid = MakeRecordGrid(this, "DBGrid1", m_partyModel);
    // The new grid takes over the placeholder's position before the placeholder is deleted, and
    // the member then points at the live grid.
    layout()->replaceWidget(m_partyGrid, partyGrid);
    delete m_partyGrid;
    m_partyGrid = partyGrid;
    // A view gets its selection model along with its model, so this connection has to be made on
    // the finished grid; one made on the placeholder would be lost.
    connect(m_partyGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RunAction([this] { partyRowChanged(); }); });

    m_lineModel = new CursorGridModel(m_gwdl.table(), m_gwdl.index(), DocumentLineColumns(false), this);
    m_lineModel->setOrder(QByteArrayLiteral("LST01"));
    QTableView *lineGrid = MakeRecordGrid(this, "DBGrid2", m_lineModel);
    // The line grid is for viewing only: without focus it takes no keys, so the keyboard stays
    // with the party grid.
    lineGrid->setFocusPolicy(Qt::NoFocus);
    layout()->replaceWidget(m_lineGrid, lineGrid);
    delete m_lineGrid;
    m_lineGrid = lineGrid;

    // Both models must exist by now, since setSortOrder reloads the parties and displayRecord
    // filters the lines. Stored text other than 1, unreadable text included, falls back to item 0.
    const int sort = ReadStringSetting(kSortSection, QStringLiteral("SortOrder"), QStringLiteral("0")).toInt();
    setSortOrder(sort == 1 ? 1 : 0);
    // The window opens on the last party in the chosen order, so last() has to follow
    // setSortOrder.
    m_gwd.cursor().last();
    reloadParties(m_gwd.cursor().recno());
}

void TFormDocMain::closeTables()
{
    if (!m_opened)
        return;
    // Cleared first, so that a row change arriving during the teardown is ignored by
    // partyRowChanged instead of reading tables about to close.
    m_opened = false;
    // The grids' models read the tables: they go first.
    m_partyGrid->setModel(nullptr);
    m_lineGrid->setModel(nullptr);
    delete m_partyModel;
    delete m_lineModel;
    m_partyModel = m_lineModel = nullptr;
    m_gwd.close();
    m_gwdl.close();
}

// Before the tables are open only the radio button is marked. Afterwards the record number is
// remembered across the change of order, so the same party stays current although its row moves.
void TFormDocMain::setSortOrder(int item)
{
    m_sort->button(item)->setChecked(true);
    if (!m_opened)
        return;
    const QByteArray tag = item == 1 ? QByteArrayLiteral("GWD03") : QByteArrayLiteral("GWD01");
    const quint32 recno = m_gwd.cursor().recno();
    m_gwd.cursor().setOrder(tag);
    m_partyModel->setOrder(tag);
    // These are positions in partyColumns: 0 is GWD01 and 1 is GWD03. Reordering those columns
    // means changing this line as well.
    m_partyModel->setHighlightColumn(item == 1 ? 1 : 0);
    reloadParties(recno);
}

// Rebuilds the party rows and makes recno current. Zero, or a record the model no longer has,
// falls back to the last party in the order.
void TFormDocMain::reloadParties(quint32 recno)
{
    m_partyModel->reload();
    if (recno && m_partyModel->rowOf(recno) >= 0)
        m_gwd.cursor().go(recno);
    else
        m_gwd.cursor().last();
    SelectGridRecord(m_partyGrid, m_partyModel, m_gwd.cursor().recno());
    // Called directly because selecting the row that is already current sends no row change, yet
    // the panel and the line filter must still follow the cursor.
    displayRecord();
}

// Does nothing outside Browse mode, so a selection change cannot move the cursor away from the
// record being edited or overwrite what was typed.
void TFormDocMain::partyRowChanged()
{
    if (!isBrowsing() || !m_opened)
        return;
    const int row = m_partyGrid->currentIndex().row();
    const quint32 recno = m_partyModel->recnoAt(row);
    if (recno && recno != m_gwd.cursor().recno())
        m_gwd.cursor().go(recno);
    displayRecord();
}

// Returns an empty text when the cursor stands on no record. The callers trim the key before
// testing it, so a key of blanks counts as no party too.
QString TFormDocMain::currentKey() const
{
    DataTable &gwd = const_cast<DataTable &>(m_gwd);
    if (!m_opened || gwd.cursor().eof() || gwd.cursor().recno() == 0)
        return {};
    return fieldText(gwd.cursor(), "GWD01");
}

void TFormDocMain::displayRecord()
{
    if (!m_opened)
        return;
    gwdb::Cursor &c = m_gwd.cursor();
    // The refresh runs last, and only for a real position. If it fails, the party is treated as
    // missing: the edits are emptied, the lines are filtered by an empty key and the counter shows
    // position 0.
    const bool has = c.recno() != 0 && !c.eof() && c.refresh();
    for (const PartyField &f : kPartyFields)
        edit(f.edit)->SetText(has ? TrimRight(fieldText(c, f.field)) : QString());
    m_memo->setPlainText(has ? cp949::decode(c.memo("GWD88")) : QString());
    const QString key = has ? fieldText(c, "GWD01") : QString();
    m_lineModel->setFilter(PartyLines(key));
    m_counter->setText(QStringLiteral("%1 / %2").arg(has ? c.position() : 0).arg(CountRecords(m_gwd, false)));
}

void TFormDocMain::applyMode(Mode mode)
{
    const bool browsing = mode == Mode::Browse;
    m_panel->setEnabled(!browsing);
    m_partyGrid->setEnabled(browsing);
    m_lineGrid->setEnabled(browsing);
    for (QAbstractButton *b : m_sort->buttons())
        b->setEnabled(browsing);
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const bool entryButton = it.key() == QLatin1String("BitBtnSaveOK") || it.key() == QLatin1String("BitBtnSaveCancel");
        // Save and cancel are the reverse of the other buttons. In Browse mode save gives true !=
        // true, so it is disabled, while add gives false != true and is enabled; during an entry
        // both results flip.
        it.value()->setEnabled(entryButton != browsing);
    }
    // The key can be typed only for a new party. Document lines are found by it, so changing it on
    // a stored party would cut them off.
    edit("xEdit01")->setReadOnly(mode != Mode::Add);
    const QString look = browsing ? QStringLiteral("background: #f0f0f0;") : QString();
    for (TxEdit *e : std::as_const(m_edits))
        e->setStyleSheet(look);
    // Has to follow the loop, which would otherwise overwrite the key's own colour.
    edit("xEdit01")->setStyleSheet(browsing ? QStringLiteral("background: yellow;") : QString());
    if (browsing)
        m_partyGrid->setFocus();
}

void TFormDocMain::prepareNewEntry()
{
    QString key;
    GetNextCode(m_gwd, QStringLiteral("GWD01"), 10, key);
    for (const PartyField &f : kPartyFields)
        edit(f.edit)->SetText(QStringLiteral(" "));
    // The loop above blanks the key edit as well, so the proposed number goes in after it. Focus
    // then skips the key, and the user returns to it only to choose another number.
    edit("xEdit01")->SetText(key);
    m_memo->clear();
    edit("xEdit12")->setFocus();
}

// With no current party there is nothing to change, so the mode goes straight back to Browse.
// Otherwise focus starts in the edit after the key, which is read-only here.
void TFormDocMain::beginEdit()
{
    if (currentKey().trimmed().isEmpty()) {
        setMode(Mode::Browse);
        return;
    }
    edit("xEdit12")->setFocus();
}

// Runs queued after the focus has moved, so the entry may already have been saved or cancelled;
// the mode is therefore tested again. The key is put back padded, in the form that is searched and
// stored.
void TFormDocMain::keyEditLeft(bool forSave)
{
    if (!isAdding())
        return;
    TxEdit *keyEdit = edit("xEdit01");
    const QString key = PadDocumentKey(keyEdit->Text());
    keyEdit->SetText(key);
    // F12 in the edit: a taken number is the save's question, not a jump.
    if (forSave || key.trimmed().isEmpty())
        return;
    // A number already in use ends the new entry: what was typed is dropped and the existing party
    // is shown instead.
    if (const quint32 recno = SeekKey(m_gwd, QStringLiteral("GWD01"), key, false)) {
        setMode(Mode::Browse);
        reloadParties(recno);
    }
}

// Returns false with nothing written when the user declines a new number for a key already taken.
// Otherwise the record is stored and the cursor is left on it.
bool TFormDocMain::writeEntry(bool)
{
    TxEdit *keyEdit = edit("xEdit01");
    // The key is stored as leaving its edit makes it, whatever key saved it
    // (while changing, the key cannot be typed: it stays as stored).
    QString key = PadDocumentKey(keyEdit->Text());
    if (isAdding())
        keyEdit->SetText(key);
    if (isAdding() && SeekKey(m_gwd, QStringLiteral("GWD01"), key, false)) {
        if (!AskYesNo(QStringLiteral("입력한 관리번호가 이미 존재합니다.\r새로운 관리번호를 자동으로 부여한 후\r저장하겠습니까 ?")))
            return false;
    }
    gwdb::Table &t = m_gwd.table();
    // A value whose controls still show what they showed is written as shown.
    auto put = [&](const char *field, const QString &value) {
        // A negative index skips the write, so a field the user did not touch keeps its stored
        // text rather than a trimmed copy from the edit.
        if (const int i = unlessAsShown(t, QString::fromLatin1(field)); i >= 0)
            t.setText(i, cp949::encode(value));
    };
    auto fill = [&] {
        // The key comes from the variable and not from its edit, because the append below may
        // replace the number after the edit was filled. The loop skips GWD01 for the same reason.
        put("GWD01", key);
        for (const PartyField &f : kPartyFields) {
            if (qstrcmp(f.field, "GWD01") != 0)
                put(f.field, DropLeadingBlanks(edit(f.edit)->Text()));
        }
        if (const int i = unlessAsShown(t, QStringLiteral("GWD88")); i >= 0)
            t.setMemo(i, cp949::encode(MemoWithCrLf(DropLeadingBlanks(m_memo->toPlainText()))));
    };
    quint32 recno = m_gwd.cursor().recno();
    if (isAdding()) {
        // The number typed while it is still free, else the next free one,
        // chosen and appended in one step under the append lock.
        recno = AppendWithFreeKey(
            m_gwd, QStringLiteral("GWD01"),
            [&] {
                // The earlier check ran before the append lock, and another workstation may have
                // taken the number since, so it is repeated here. GetNextCode changes the captured
                // key, which fill then writes and the edit shows afterwards.
                if (SeekKey(m_gwd, QStringLiteral("GWD01"), key, false))
                    GetNextCode(m_gwd, QStringLiteral("GWD01"), 10, key);
                return key;
            },
            [&](gwdb::Table &) {
                // Written on append only; changing a party leaves GWD02 alone.
                put("GWD02", currentDateTime().date().toString(QStringLiteral("yyyy.MM.dd")));
                fill();
            });
        keyEdit->SetText(key);
    } else {
        guardedWrite(t, [&] {
            fill();
        });
    }
    QApplication::beep();
    // The model must take in the new or moved row. The cursor is then set explicitly to the saved
    // record, which for a new party is the number the append returned.
    m_partyModel->reload();
    m_gwd.cursor().go(recno);
    return true;
}

bool TFormDocMain::deleteRecord()
{
    const QString key = currentKey();
    if (key.trimmed().isEmpty())
        return false;
    // Lines are tied to their party only by its key, so deleting a party that still has some would
    // leave them without an owner. The user has to delete the lines first.
    if (m_gwdl.cursor().countMatching(PartyLines(key)) > 0) {
        ShowInfoMessage(QStringLiteral("거래내역을 모두 삭제하신후 삭제바랍니다. 확인요망"));
        return false;
    }
    const gwdb::Cursor &c = m_gwd.cursor();
    const QString question = QStringLiteral("관리번호 : ") + DropLeadingBlanks(key) + QStringLiteral("\r") +
                             QStringLiteral("등록번호 : ") + cp949::decode(c.text("GWD12")) + QStringLiteral("\r") +
                             QStringLiteral("상    호 : ") + cp949::decode(c.text("GWD03")) + QStringLiteral("\r\r") +
                             QStringLiteral("현재 자료를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return false;
    MarkAndDeleteRecord(m_gwd.table(), c.recno(), m_gwd.table().fieldIndexOrThrow(u"GWD01"));
    // Read before the reload, while the grid still points at the deleted party's row.
    const int row = m_partyGrid->currentIndex().row();
    m_partyModel->reload();
    // The party after the deleted one moves up into the same row, so the row number finds it.
    // Deleting row 4 of rows 0 to 4 leaves four rows, and qMin(4, 3) picks row 3, the new last
    // one.
    const quint32 next = m_partyModel->recnoAt(qMin(row, m_partyModel->rowCount() - 1));
    reloadParties(next);
    return true;
}

// Moves only the grid selection; the cursor and the panel follow through partyRowChanged.
void TFormDocMain::moveRecord(int delta)
{
    MoveGridRow(m_partyGrid, m_partyModel, delta);
}

// The search gets a table of its own, so looking around does not move the m_gwd cursor. A record
// number means the same record in both, so the one found can be passed to reloadParties once the
// search table is closed.
void TFormDocMain::searchRecord()
{
    DataTable search;
    OpenDocumentTable(search);
    TFormGWDocMainSeek seek(search, this);
    const bool chosen = prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo;
    search.close();
    if (chosen)
        reloadParties(seek.FoundRecNo);
}

void TFormDocMain::openLinesWindow()
{
    if (!isBrowsing())
        return;
    const QString key = currentKey();
    if (key.trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("자료를 먼저 입력해 주십시오. 확인 요망"));
        return;
    }
    const gwdb::Cursor &c = m_gwd.cursor();
    // The window holds a bare pointer to m_gwd, which has to stay open until ExecRecordForm
    // returns.
    TFormGWDocList lines;
    lines.PartyKey = key;
    lines.PartyTable = &m_gwd;
    // One arg call with three values fills the placeholders in a single pass, so a percent sign
    // and digit inside a party name is not taken for a placeholder.
    lines.setWindowTitle(QStringLiteral("%1 ( %2/%3 )")
                             .arg(lines.windowTitle(), fieldText(c, "GWD03").trimmed(), fieldText(c, "GWD12").trimmed()));
    ExecRecordForm(lines);
    m_lineModel->reload();
    // c refers to the live cursor, so the record number is read after the window has closed and
    // follows any move made there.
    reloadParties(c.recno());
}

bool TFormDocMain::previewKeyPress(QKeyEvent *event)
{
    // The Right arrow does nothing in the party grid.
    if (isBrowsing() && event->key() == Qt::Key_Right && keyTarget() == m_partyGrid)
        return true;
    return RecordForm::previewKeyPress(event);
}

void TFormDocMain::closeForm()
{
    CloseRecordForm(*this);
}

void TFormDocMain::firstShow()
{
    openTables();
}

void TFormDocMain::closeEvent(QCloseEvent *event)
{
    RecordForm::closeEvent(event);
    RunAction([this] {
        // A window that never opened its tables has no sort order to keep. The setting is written
        // before closeTables, which clears m_opened.
        if (m_opened)
            WriteStringSetting(kSortSection, QStringLiteral("SortOrder"), QString::number(m_sort->checkedId()));
        savePosition();
        closeTables();
    });
}

} // namespace gw
