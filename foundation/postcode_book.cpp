/*
 * Keeps the postcode book, in which one window browses and edits its entries and a second one
 * searches it. The book window opens its table when first shown and gives it back when closed, so
 * most of its methods first test whether the grid's model exists. It is either browsing or
 * editing: moving in the grid loads the record into the edit boxes, adding or changing locks the
 * grid until the entry is saved or cancelled, and only saving writes the boxes. The search window
 * works on a table opened separately and hands back a record number, which the book window turns
 * into a row of its own sort order.
 */
#include "foundation/postcode_book.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/tables_support.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/guard_question.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "foundation/users.h"

#include <QApplication>
#include <QFormLayout>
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

const QString kMainName = QStringLiteral("TFormPostMain");
const QString kSeekName = QStringLiteral("TFormPostSeek");
// The order matters: applySort() highlights a column by its place in this list, 0 for ZIPCODE and
// 1 for ETC.
const QList<CursorGridModel::Column> kColumns = {{"ZIPCODE", QStringLiteral("우편번호")},
                                                 {"ETC", QStringLiteral("주소")},
                                                 {"DDD", QStringLiteral("DDD")}};

QTableView *makeGrid(QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

TxEdit *makeEdit(QWidget *parent, const char *name, int bytes, bool upper)
{
    auto *e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(bytes);
    // textEdited is emitted for typing and not for QLineEdit's own setText, and the comparison
    // skips text that is already upper case, so the correction does not run in a loop.
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toUpper())
                e->SetText(t.toUpper());
        });
    return e;
}

// A row outside the list is ignored and the current row stays, so callers may pass -1 or one step
// past either end. For a row of 0 or more the grid must already have its model.
void setRow(QTableView *grid, int row)
{
    if (row >= 0 && row < grid->model()->rowCount())
        grid->setCurrentIndex(grid->model()->index(row, 0));
}

} // namespace

// The table is closed first, so a table that is still open can be passed in. The name has to be
// set before the open.
void OpenPostCodeBook(DataTable &table)
{
    table.close();
    table.setTableName(QStringLiteral("POSTCODE.DBF"));
    OpenPostCodeTable(table);
}

// --- search window -------------------------------------------------------

TFormPostSeek::TFormPostSeek(DataTable &seekTable, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_table(seekTable)
{
    enableKeyPreview(this);
    setObjectName(kSeekName);
    setWindowTitle(QStringLiteral("자료찾기"));
    m_edit = new TxEdit(this);
    m_edit->setObjectName(QStringLiteral("EditData"));
    m_edit->setKeyEnter(false);
    m_grid = makeGrid(this);
    // The model reads the caller's table directly, so that table must outlive this window.
    m_model = new CursorGridModel(m_table.table(), m_table.index(), kColumns, this);
    m_model->setOrder(1);
    m_grid->setModel(m_model);
    m_ok = new QPushButton(QStringLiteral("확 인"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취 소"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // A QDialog lets Return press an auto-default button. With that off, Return is left to
    // previewKeyPress(), which searches from the edit box and accepts from the grid.
    for (QPushButton *b : {m_ok, cancel})
        b->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The record number is taken before accept(), because done() clears the filter and the row
        // numbers may then mean other records.
        ChosenRecNo = m_model->recnoAt(m_grid->currentIndex().row());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, m_ok, &QPushButton::click);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("찾을 자료는[F8]"), this));
    top->addWidget(m_edit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    RestoreFormPosition(this, kSeekName, 130, 250, false);
    setRow(m_grid, 0);
}

TFormPostSeek::~TFormPostSeek() = default;

// Text of digits or blanks is taken as a code and sought in code order, with the whole list still
// visible around the hit. Anything else filters the list to the entries whose ETC contains it.
// Dashes are removed first, so "110-061" is recognised as a code too.
void TFormPostSeek::runSearch(const QString &typed)
{
    const QString text = DeleteChar(TrimRight(typed), QLatin1Char('-'));
    if (IsDigitsOrBlanks(text)) {
        // A filter left by an earlier address search would hide codes from this one.
        m_model->clearFilter();
        m_model->setOrder(1);
        // Codes are stored dashed ("110-061"), undashed or with five digits:
        // the typed code is sought in each form, the first found wins.
        QStringList forms = {text};
        const QString digits = TrimText(text);
        // Six digits put the dashed form in front: "110061" gives the forms "110-061" and
        // "110061", tried in that order. A five-digit code is sought only as typed.
        if (digits.size() == 6)
            forms.prepend(digits.left(3) + QLatin1Char('-') + digits.mid(3));
        int row = -1;
        bool found = false;
        for (const QString &form : forms) {
            row = m_model->seekRow(cp949::encode(form), &found);
            if (found)
                break;
        }
        if (!found)
            row = m_model->seekRow(cp949::encode(text), &found);
        // A code beyond the end of the list gives a negative row and lands on the last entry. In
        // an empty list that is -1 again, which setRow() ignores.
        setRow(m_grid, row < 0 ? m_model->rowCount() - 1 : row);
    } else {
        m_model->setOrder(0);
        m_model->setFilter(gwdb::Condition::contains(cp949::encode(text), "ETC"));
        setRow(m_grid, 0);
    }
    m_grid->setFocus();
}

// Returning true marks the key as used up here, false leaves it to the widget that has the focus.
bool TFormPostSeek::previewKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F8:
        m_edit->selectAll();
        m_edit->setFocus();
        return true;
    case Qt::Key_F12:
        m_ok->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (keyTarget() == m_edit) {
            RunAction([this] { runSearch(m_edit->text()); });
            return true;
        }
        if (keyTarget() == m_grid) {
            m_ok->click();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // From outside the grid, an arrow moves the selection by one row and takes the focus
        // there. Once the grid has the focus it handles the arrows itself, so they are passed on.
        if (!m_grid->hasFocus()) {
            setRow(m_grid, m_grid->currentIndex().row() + (event->key() == Qt::Key_Up ? -1 : 1));
            m_grid->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// OK, Cancel and the window's close button all end in done(), so the filter is cleared and the
// position saved however the window closes.
void TFormPostSeek::done(int result)
{
    m_model->clearFilter();
    SaveFormPosition(this, kSeekName);
    QDialog::done(result);
}

// --- book window ---------------------------------------------------------

TFormPostMain::TFormPostMain(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(kMainName);
    setWindowTitle(QStringLiteral("우편번호부 관리"));

    m_grid = makeGrid(this);
    auto *sortBox = new QGroupBox(QStringLiteral("정렬순서"), this);
    sortBox->setObjectName(QStringLiteral("RadioGroupSort"));
    m_sortZip = new QRadioButton(QStringLiteral("우편번호순"), sortBox);
    m_sortAddr = new QRadioButton(QStringLiteral("주소순"), sortBox);
    auto *sortLayout = new QHBoxLayout(sortBox);
    sortLayout->addWidget(m_sortZip);
    sortLayout->addWidget(m_sortAddr);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("StaticTextRec"));

    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("GroupBoxMain"));
    // Seven places hold a code in its dashed form, such as "110-061".
    m_zip = makeEdit(m_box, "xEditZIPCODE", 7, true);
    m_ddd = makeEdit(m_box, "xEditDDD", 4, true);
    m_sido = makeEdit(m_box, "xEditSIDO", 4, false);
    m_gugun = makeEdit(m_box, "xEditGUGUN", 13, false);
    m_dong = makeEdit(m_box, "xEditDONG", 43, false);
    m_bunji = makeEdit(m_box, "xEditBUNJI", 17, false);
    auto *form = new QFormLayout(m_box);
    form->addRow(QStringLiteral("우편번호"), m_zip);
    form->addRow(QStringLiteral("DDD"), m_ddd);
    form->addRow(QStringLiteral("시/도"), m_sido);
    form->addRow(QStringLiteral("구/군"), m_gugun);
    form->addRow(QStringLiteral("상세주소"), m_dong);
    form->addRow(QStringLiteral("번지"), m_bunji);

    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    m_add = button("SpeedButtonAdd", QStringLiteral("입력[F2]"));
    m_rep = button("SpeedButtonRep", QStringLiteral("수정[F3]"));
    m_del = button("SpeedButtonDel", QStringLiteral("삭제[F4]"));
    m_seek = button("SpeedButtonSeek", QStringLiteral("찾기[F5]"));
    m_exit = button("BitBtnExit", QStringLiteral("닫기"));
    m_saveOk = button("BitBtnSaveOK", QStringLiteral("저장[F12]"));
    m_saveCancel = button("BitBtnSaveCancel", QStringLiteral("취소[Esc]"));
    // These buttons are also the targets of the keys in previewKeyPress(), so a key and a click
    // take the same path.
    connect(m_add, &QPushButton::clicked, this, guarded([this] { add(); }));
    connect(m_rep, &QPushButton::clicked, this, guarded([this] { change(); }));
    connect(m_del, &QPushButton::clicked, this, guarded([this] { remove(); }));
    connect(m_seek, &QPushButton::clicked, this, guarded([this] { seek(); }));
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveOk, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(m_saveCancel, &QPushButton::clicked, this, guarded([this] { cancelEdit(); }));
    for (QRadioButton *r : {m_sortZip, m_sortAddr})
        connect(r, &QRadioButton::clicked, this, guarded([this] { applySort(); }));

    auto *side = new QVBoxLayout;
    side->addWidget(sortBox);
    side->addWidget(m_counter);
    side->addWidget(m_box);
    for (QPushButton *b : {m_add, m_rep, m_del, m_seek, m_saveOk, m_saveCancel, m_exit})
        side->addWidget(b);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    RestoreFormPosition(this, kMainName, 100, 100, false);
}

// The model is a child of this window, and children are deleted only after the members are gone.
// Without this call the model would outlive m_table. After done() has run, m_model is already null
// and its delete does nothing.
TFormPostMain::~TFormPostMain()
{
    releaseTable();
}

void TFormPostMain::releaseTable()
{
    // The model's cursor goes before the table it reads.
    m_grid->setModel(nullptr);
    delete m_model;
    // The null pointer tells the other methods that no table is open, and makes showEvent() open
    // it again if the window is shown once more.
    m_model = nullptr;
    m_table.close();
}

// Show events can come more than once; with a model present the book is already open and nothing
// is repeated. m_model is set only after the table has opened, so a failed open is tried again at
// the next show.
void TFormPostMain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_model)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunAction([this] {
        OpenPostCodeBook(m_table);
        m_model = new CursorGridModel(m_table.table(), m_table.index(), kColumns, this);
        m_grid->setModel(m_model);
        // setModel() gives the grid a new selection model, so this connection has to be made after
        // it, and again each time the book is reopened.
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            // During an edit a row change must not load a record over what the user has typed.
            if (!m_editing)
                loadCurrent();
        });
        // Only "1" selects the address order; every other stored value falls back to code order.
        // setChecked() does not emit clicked, so applySort() has to be called explicitly.
        const int sort = StrToIntSafe(ReadStringSetting(kMainName, QStringLiteral("SORTORD"), QStringLiteral("0")));
        (sort == 1 ? m_sortAddr : m_sortZip)->setChecked(true);
        applySort();
    });
    QApplication::restoreOverrideCursor();
    browseMode();
}

// Gives 0 while no model exists; callers treat 0 as "no entry".
quint32 TFormPostMain::currentRecNo() const
{
    return m_model ? m_model->recnoAt(m_grid->currentIndex().row()) : 0;
}

// The boxes are loaded explicitly because the grid reports nothing when the target is already the
// current row, as after saving an entry that kept its place.
void TFormPostMain::goToRecNo(quint32 recno)
{
    if (!m_model)
        return;
    setRow(m_grid, m_model->rowOf(recno));
    loadCurrent();
}

// The current entry is remembered by record number, since its row changes with the order: an entry
// at row 5 by code may stand at row 300 by address. If it has no row in the new order, the first
// row is taken.
void TFormPostMain::applySort()
{
    if (!m_model)
        return;
    const quint32 keep = currentRecNo();
    m_model->setOrder(m_sortAddr->isChecked() ? 2 : 1);
    m_model->setHighlightColumn(m_sortAddr->isChecked() ? 1 : 0);
    const int row = m_model->rowOf(keep);
    setRow(m_grid, row < 0 ? 0 : row);
    loadCurrent();
}

void TFormPostMain::updateCounter()
{
    // Rows count from 0, so the first entry shows as 1. Without a current row the index gives -1,
    // which shows as 0.
    const int row = m_grid->currentIndex().row();
    const quint32 total = m_table.isOpen() ? m_table.table().refreshRecordCount() : 0;
    m_counter->setText(QString::asprintf("%d / %d", row + 1, int(total)));
}

// Besides filling the boxes this leaves the table standing on the current record, which change()
// relies on. With no current entry the image stays empty and the boxes are cleared.
void TFormPostMain::loadCurrent()
{
    const quint32 recno = currentRecNo();
    QByteArray image;
    if (recno != 0) {
        gwdb::Table &t = m_table.table();
        t.go(recno);
        image = t.record();
    }
    loadImage(image);
}

// Fills the boxes from the raw bytes of a record instead of from the table, so that save() can
// also show a merged image that is not stored. Only the field offsets and widths come from the
// table, which must therefore be open.
void TFormPostMain::loadImage(const QByteArray &image)
{
    const auto text = [&](const char16_t *name, bool padded) {
        if (image.isEmpty())
            return QString();
        const gwdb::Field &f = m_table.table().field(m_table.table().fieldIndexOrThrow(name));
        QByteArray bytes = image.mid(f.offset, f.width);
        // ZIPCODE and DDD keep their trailing blanks, the address parts lose them.
        if (!padded) {
            while (bytes.endsWith(' '))
                bytes.chop(1);
        }
        return cp949::decode(bytes);
    };
    m_zip->SetText(text(u"ZIPCODE", true));
    m_ddd->SetText(text(u"DDD", true));
    m_sido->SetText(text(u"SIDO", false));
    m_gugun->SetText(text(u"GUGUN", false));
    m_dong->SetText(text(u"DONG", false));
    m_bunji->SetText(text(u"BUNJI", false));
    updateCounter();
}

// Together with editMode() this sets which buttons are enabled, and the keys in previewKeyPress()
// follow the buttons. The grid is enabled before it gets the focus, because a disabled widget does
// not accept it.
void TFormPostMain::browseMode()
{
    m_editing = false;
    m_box->setTitle(QStringLiteral("자료조회"));
    m_box->setEnabled(false);
    for (TxEdit *e : {m_zip, m_ddd, m_sido, m_gugun, m_dong, m_bunji})
        e->setStyleSheet(QStringLiteral("background: rgb(223, 234, 250)"));
    m_grid->setEnabled(true);
    m_sortZip->parentWidget()->setEnabled(true);
    for (QPushButton *b : {m_add, m_rep, m_del, m_seek, m_exit})
        b->setEnabled(true);
    m_saveOk->setEnabled(false);
    m_saveCancel->setEnabled(false);
    m_grid->setFocus();
}

// The caption is more than a label: save() compares the box title with it to choose between
// appending and changing. A changed wording has to be changed in add() and save() alike. The box
// must be enabled before m_zip can take the focus.
void TFormPostMain::editMode(const QString &caption)
{
    m_editing = true;
    m_box->setTitle(caption);
    m_box->setEnabled(true);
    for (TxEdit *e : {m_zip, m_ddd, m_sido, m_gugun, m_dong, m_bunji})
        e->setStyleSheet(QStringLiteral("background: white"));
    m_grid->setEnabled(false);
    m_sortZip->parentWidget()->setEnabled(false);
    for (QPushButton *b : {m_add, m_rep, m_del, m_seek, m_exit})
        b->setEnabled(false);
    m_saveOk->setEnabled(true);
    m_saveCancel->setEnabled(true);
    m_zip->setFocus();
    m_zip->selectAll();
}

// Nothing is written here. The record is appended by save(), so cancelling leaves the table as it
// was.
void TFormPostMain::add()
{
    if (!m_model || !CheckUserRight(QStringLiteral("ADD"), true))
        return;
    editMode(QStringLiteral("자료입력"));
    m_zip->SetText(QString());
    for (TxEdit *e : {m_ddd, m_sido, m_gugun, m_dong, m_bunji})
        e->SetText(QStringLiteral(" "));
}

void TFormPostMain::change()
{
    if (!m_model || currentRecNo() == 0 || !CheckUserRight(QStringLiteral("REP"), true))
        return;
    editMode(QStringLiteral("자료수정"));
    // Reads the record again so that the edit starts from its present content, and moves the table
    // to it; the t.recno() passed to the guard below depends on that.
    loadCurrent();
    gwdb::Table &t = m_table.table();
    const auto value = [&](const char16_t *name, const QString &caption) {
        return GuardedValue({t.fieldIndexOrThrow(name)}, caption);
    };
    GuardedValue address = value(u"ETC", QStringLiteral("주소"));
    address.derived = true;   // made again from the four parts
    m_guard.begin(t, t.recno(), -1,
                  {value(u"ZIPCODE", QStringLiteral("우편번호")), value(u"DDD", QStringLiteral("DDD")),
                   value(u"SIDO", QStringLiteral("시/도")), value(u"GUGUN", QStringLiteral("구/군")),
                   value(u"DONG", QStringLiteral("상세주소")), value(u"BUNJI", QStringLiteral("번지")), address});
}

// An edit can only begin with a model present, so m_editing also assures that the table is open
// here.
void TFormPostMain::save()
{
    if (!m_editing)
        return;
    gwdb::Table &t = m_table.table();
    const auto set = [&](const char16_t *field, const QString &value) {
        const int f = t.fieldIndexOrThrow(field);
        t.setText(f, cp949::encode(cp949::cutText(value, t.field(f).width)));
    };
    // Used by both ways of saving. It must run before address(), which reads the parts back from
    // the record.
    const auto fill = [&] {
        set(u"ZIPCODE", m_zip->Text());
        set(u"SIDO", m_sido->Text());
        set(u"GUGUN", m_gugun->Text());
        set(u"DONG", m_dong->Text());
        set(u"BUNJI", m_bunji->Text());
        set(u"DDD", m_ddd->Text());
    };
    // The address follows from the four parts as they are stored.
    const auto address = [&] {
        // Reading the parts back keeps ETC in step with text that was cut to its field width.
        // Parts are joined by one blank each, even when one is empty: "세종", "", "한솔동", "1" become
        // "세종  한솔동 1" with two blanks.
        const auto part = [&](const char16_t *field) {
            return TrimText(cp949::decode(t.text(t.fieldIndexOrThrow(field))));
        };
        set(u"ETC", part(u"SIDO") + QLatin1Char(' ') + part(u"GUGUN") + QLatin1Char(' ') + part(u"DONG")
                        + QLatin1Char(' ') + part(u"BUNJI"));
    };
    quint32 recno;
    bool wrote = true;
    // The title set by editMode() tells a new entry from a changed one.
    if (m_box->title() == QStringLiteral("자료입력")) {
        // The new entry is written with its fields in one step: a failure
        // leaves no blank entry behind.
        recno = t.appendRecord([&] {
            fill();
            address();
        });
    } else {
        recno = m_guard.recno();
        if (recno == 0)
            return;
        GuardedEdit::Options options;
        // An entry counts as gone when its ETC holds the deleted marker. ETC is also the field
        // that remove() passes to MarkAndDeleteRecord(), so the two places must name the same one.
        options.goneMark = [](const gwdb::Table &table, const QByteArray &stored) {
            const gwdb::Field &f = table.field(table.fieldIndexOrThrow(u"ETC"));
            return stored.mid(f.offset, f.width).trimmed() == cp949::encode(RecordForm::deletedMarker());
        };
        options.derive = [&](const GuardOutcome &) { address(); };
        const GuardResult result = m_guard.write(t, fill, options);
        if (result.kind == GuardKind::Asked) {
            // When the user declines, the merged values are shown and the method returns before
            // the guard is cleared and browsing resumes. The edit stays open and can be saved
            // again or cancelled.
            if (!AskAfterMerge(GuardOutcome::captions(result.outcome.both))) {
                m_guard.rebase(result.outcome);   // the next save writes what was typed
                loadImage(result.outcome.merged());
                return;
            }
        } else if (result.kind == GuardKind::Gone) {
            // A vanished entry only brings a message; the edit still ends below.
            ShowInfoMessage(result.message());
        }
        wrote = result.wrote;
    }
    m_guard.clear();
    if (wrote)
        QApplication::beep();
    // A changed code or address can move the entry in the sort order, so the model is reloaded
    // before goToRecNo() looks up its row.
    m_model->reload();
    browseMode();
    goToRecNo(recno);
}

// Loading the current record again replaces whatever was typed with the stored values.
void TFormPostMain::cancelEdit()
{
    browseMode();
    loadCurrent();
}

void TFormPostMain::remove()
{
    const quint32 recno = currentRecNo();
    if (recno == 0 || !CheckUserRight(QStringLiteral("DEL"), true))
        return;
    gwdb::Table &t = m_table.table();
    // The question is built from the table's current record, so the table must first stand on the
    // chosen entry.
    t.go(recno);
    const QString question = QStringLiteral("우편번호 : ") + cp949::decode(t.paddedText(t.fieldIndexOrThrow(u"ZIPCODE")))
                             + QStringLiteral("\r주      소 : ") + cp949::decode(t.text(t.fieldIndexOrThrow(u"ETC")))
                             + QStringLiteral("\r\r현재 자료를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return;
    // The row is noted before the deletion so that the selection stays at the same place. If row 9
    // was the last of ten and nine remain, row 8 is taken; if none remain, the result is -1 and
    // setRow() does nothing.
    const int row = m_grid->currentIndex().row();
    RecordForm::MarkAndDeleteRecord(t, recno, t.fieldIndexOrThrow(u"ETC"));
    m_model->reload();
    setRow(m_grid, qMin(row, m_model->rowCount() - 1));
    loadCurrent();
}

void TFormPostMain::seek()
{
    if (!m_model)
        return;
    // The search gets its own table, so its filter and order leave the book's grid alone. It is
    // declared before the form and thus destroyed after it, as the form's model reads it. The
    // record number is valid in both tables because both open the same file; a row number would
    // not be.
    DataTable scope;
    OpenPostCodeBook(scope);
    TFormPostSeek form(scope, this);
    if (prompts().execDialog(&form) == QDialog::Accepted && form.ChosenRecNo != 0)
        goToRecNo(form.ChosenRecNo);
}

bool TFormPostMain::previewKeyPress(QKeyEvent *event)
{
    const auto press = [](QPushButton *b) {
        // A key whose button is disabled does nothing but is still used up, so F2 during an edit
        // cannot start another entry.
        if (b->isEnabled())
            b->click();
    };
    switch (event->key()) {
    case Qt::Key_F2: press(m_add); return true;
    case Qt::Key_F3: press(m_rep); return true;
    case Qt::Key_F4: press(m_del); return true;
    case Qt::Key_F5: press(m_seek); return true;
    case Qt::Key_F12: press(m_saveOk); return true;
    case Qt::Key_Escape:
        // Left to QDialog, Escape would close the window even during an edit. Here it cancels the
        // edit first and closes the window only while browsing.
        press(m_editing ? m_saveCancel : m_exit);
        return true;
    default:
        break;
    }
    return false;
}

void TFormPostMain::done(int result)
{
    // Stores the value that showEvent() reads back, "1" for address order and "0" for code order.
    WriteStringSetting(kMainName, QStringLiteral("SORTORD"), m_sortAddr->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SaveFormPosition(this, kMainName);
    releaseTable();
    QDialog::done(result);
}

} // namespace gw
