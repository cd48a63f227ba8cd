/*
 * Lists the document lines of one party and lets the user add, edit, delete, print and export
 * them. PartyKey must be set before the form is first shown, because openTables scopes both line
 * tables to it. m_main drives the grid, the fields and the saves; m_second is a separate cursor
 * for finding numbers and for printing, so that work leaves the shown line alone. A save runs from
 * the edits through writeEntry to appendLine or guardedWrite and ends in reloadLines. m_basis
 * remembers the inputs on which the shown amounts stand, so that writeEntry can tell which amounts
 * must be worked out again.
 */
#include "documents/gwd_list.h"

#include "documents/doc_lines.h"
#include "documents/doc_print.h"
#include "documents/doc_window.h"
#include "documents/gwd_list_set.h"
#include "documents/gwscope02.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "data/tables_accounts.h"
#include "foundation/form_dbf_to_xls.h"
#include "foundation/char_case.h"
#include "foundation/leaving_click.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace gw {

namespace {

// One entry field: its table field, the object name of its edit, caption, length limit (0 for
// none), text format, and place in the panel's grid. The label goes at column and the edit at
// column + 1, which is why the columns in the table below are even.
struct LineField {
    const char *field;
    const char *edit;
    const char *caption;
    int width;
    const char *format;
    int row;
    int column;
};

const LineField kLineFields[] = {
    {"LST02", "xEdit02", "문서번호", 10, "", 0, 0},
    {"LST10", "xEdit10", "거래일자 년", 4, "9999", 0, 2},
    {"LST11", "xEdit11", "월", 2, "99", 0, 4},
    {"LST12", "xEdit12", "일", 2, "99", 0, 6},
    {"LST13", "xEdit13", "품목", 20, "", 1, 0},
    {"LST14", "xEdit14", "규격", 12, "", 1, 2},
    {"LST15", "xEdit15", "단가", 0, "99,999,999", 2, 0},
    {"LST16", "xEdit16", "수량", 0, "9,999,999", 2, 2},
    {"LST17", "xEdit17", "공급가액", 0, "99,999,999,999", 2, 4},
    {"LST18", "xEdit18", "부가세율", 0, "99", 3, 0},
    {"LST19", "xEdit19", "부가세액", 0, "9,999,999,999", 3, 2},
};

// The comparison works by text order, as the names are all LST and two digits: LST14 sorts before
// LST15 and stays text, LST15 to LST19 are numbers. A field added to kLineFields must fit this
// split.
bool isNumberField(const char *field)
{
    return qstrcmp(field, "LST15") >= 0;
}



} // namespace

TFormGWDocList::TFormGWDocList(QWidget *parent) : RecordForm(QStringLiteral("FormGWDocList1"), parent)
{
    setObjectName(QStringLiteral("FormGWDocList"));
    setWindowTitle(QStringLiteral("세금계산서 / 거래명세표 - 거래내역"));
    // The widgets come first: applyMode works on the panel, the edits and the buttons. The tables
    // are opened later, by firstShow, so what runs until then must cope with m_opened being false.
    buildLayout();
    resize(1000, 600);
    restorePosition(100, 0, false);
    setMode(Mode::Browse);
}

TFormGWDocList::~TFormGWDocList()
{
    // Closing the window moves the focus out of an edit: its leave handler
    // must not run on a half-destroyed form.
    for (TxEdit *e : std::as_const(m_edits))
        e->disconnect(this);
    closeTables();
}

TxEdit *TFormGWDocList::edit(const char *name) const
{
    // An unknown name gives a null pointer, and the callers use the result at once, so the name
    // must be one from kLineFields.
    return m_edits.value(QLatin1String(name));
}

void TFormGWDocList::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    top->addWidget(modeLabel());
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("LabelCount"));
    top->addWidget(m_counter);
    m_warning = new QLabel(QStringLiteral("[동일 거래이면 문서번호를 동일하게 입력하세요]"));
    m_warning->setObjectName(QStringLiteral("LabelWarning"));
    top->addWidget(m_warning);
    top->addStretch();
    root->addLayout(top);

    // Holds the place in the layout until openTables has a model and swaps in the real grid.
    m_grid = new QTableView(this);
    root->addWidget(m_grid, 3);

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("PanelEntry"));
    auto *grid = new QGridLayout(m_panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const LineField &f : kLineFields) {
        TxEdit *e = AddLabelledEdit(grid, f.row, f.column, QString::fromUtf8(f.caption), f.edit, f.width,
                                    QLatin1String(f.format));
        e->setKeyEnter(true);
        m_edits.insert(QLatin1String(f.edit), e);
    }
    SetCharCase(edit("xEdit02"), CharCase::Upper);
    edit("xEdit02")->setInputMethodHints(Qt::ImhLatinOnly);
    // The work of leaving a field also runs when F12 is pressed in it.
    auto leave = [this](const char *name, std::function<void()> f) {
        onFieldLeft(edit(name), [f = std::move(f)](bool) { f(); });
    };
    leave("xEdit02", [this] { padShown("xEdit02", PadDocumentKey); });
    leave("xEdit11", [this] { padShown("xEdit11", PadTwoDigits); });
    // The full date is checked on leaving the day, the last of its three fields; leaving the year
    // or the month checks nothing.
    leave("xEdit12", [this] {
        padShown("xEdit12", PadTwoDigits);
        checkLineDate(edit("xEdit12"));
    });
    // The price has no handler of its own. A price changed after the quantity is left to
    // FollowInputs in writeEntry.
    leave("xEdit16", [this] { quantityLeft(); });
    leave("xEdit17", [this] { vatInputsLeft(); });
    leave("xEdit18", [this] { vatInputsLeft(); });
    // An amount typed by hand stands on the inputs shown as it was typed.
    connect(edit("xEdit17"), &QLineEdit::textEdited, this, [this] {
        // Typing emits textEdited, setText does not, so amounts filled in by the form don't come
        // here. Example: with price 1,000 and quantity 3 the user types a supply amount of 2,900;
        // the basis becomes 1,000 and 3, and as the inputs still match it at the save, 2,900
        // stands.
        const LineAmounts shown = shownAmounts();
        m_basis.price = shown.price;
        m_basis.quantity = shown.quantity;
    });
    connect(edit("xEdit19"), &QLineEdit::textEdited, this, [this] {
        // The same for a VAT typed by hand, whose inputs are the supply amount and the rate.
        const LineAmounts shown = shownAmounts();
        m_basis.supply = shown.supply;
        m_basis.rate = shown.rate;
    });
    root->addWidget(m_panel);

    // Two rows of commands: browsing above, the entry's below.
    auto *buttons = new QGridLayout;
    auto button = [&](const char *name, const char *caption, const char *hint, std::function<void()> f) {
        QPushButton *b = MakeCommandButton(this, name, caption, hint, std::move(f));
        // The place follows the order of the calls below, seven to a row: index 6 ends the first
        // row and index 7, BitBtnSaveOK, opens the second. A browsing command added in between
        // would push the others along.
        const int index = int(m_buttons.size());
        buttons->addWidget(b, index / 7, index % 7);
        m_buttons.insert(QLatin1String(name), b);
    };
    button("SpeedButtonAdd", "입력[F2]", "거래내역을 입력합니다", [this] { addCommand(); });
    button("SpeedButtonRep", "수정[F3]", nullptr, [this] { editCommand(); });
    button("SpeedButtonDel", "삭제[F4]", nullptr, [this] { deleteCommand(); });
    button("SpeedButtonTax", "세금계산서 출력[F9]", nullptr, [this] { printDocument(true); });
    button("SpeedButtonTra", "거래명세표 출력[F10]", nullptr, [this] { printDocument(false); });
    button("SpeedButtonSet", "환경설정[F11]", nullptr, [this] { openSettings(); });
    button("SpeedButtonXls", "엑셀파일저장[F12]", nullptr, [this] { exportLines(); });
    button("BitBtnSaveOK", "저장[F12]", "접수 자료를 저장합니다", [this] { saveCommand(); });
    button("BitBtnContinue", "연속[F2]", "동일한 거래(계산서/최대4건)를 연속으로 입력합니다",
           [this] { saveAndContinueCommand(); });
    button("BitBtnSaveCancel", "취소[Esc]", nullptr, [this] { cancelCommand(); });
    button("BitBtnExit", "닫기", nullptr, [this] { closeForm(); });
    root->addLayout(buttons);
}

void TFormGWDocList::openTables()
{
    if (m_opened)
        return;
    // The same key as lower and upper end limits each cursor to this one party.
    const QByteArray key = cp949::encode(PartyKey);
    for (DataTable *t : {&m_main, &m_second}) {
        OpenDocumentLineTable(*t);
        t->cursor().setOrder(QByteArrayLiteral("LST01"));
        t->cursor().setScope(key, key);
    }
    // Set before reloadLines below, whose displayRecord does nothing while this is false.
    m_opened = true;
    m_model = new CursorGridModel(m_main.table(), m_main.index(), DocumentLineColumns(true), this);
    m_model->setOrder(QByteArrayLiteral("LST01"));
    m_model->setFilter(PartyLines(PartyKey));
    QTableView *grid = MakeRecordGrid(this, "DBGrid1", m_model);
    layout()->replaceWidget(m_grid, grid);
    delete m_grid;
    m_grid = grid;
    // Must come after MakeRecordGrid: setting the model gives the view its selection model, and
    // the placeholder's would be the wrong one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RunAction([this] { lineRowChanged(); }); });
    m_settings = ReadDocSettings();
    edit("xEdit13")->setInputMethodHints(m_settings.itemKorean ? Qt::ImhNone : Qt::ImhLatinOnly);
    edit("xEdit14")->setInputMethodHints(m_settings.specKorean ? Qt::ImhNone : Qt::ImhLatinOnly);
    // The window opens on the party's last line in index order.
    m_main.cursor().last();
    reloadLines(m_main.cursor().recno());
}

void TFormGWDocList::closeTables()
{
    // Both closeEvent and the destructor come here, so a second call has to do nothing.
    if (!m_opened)
        return;
    // Cleared before the grid loses its model, so that a row change set off by this returns early
    // in lineRowChanged instead of using the model or a closed table.
    m_opened = false;
    // The grid's model reads the table: it goes first.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_main.close();
    m_second.close();
}

void TFormGWDocList::reloadLines(quint32 recno)
{
    // The model is read again first, because rowOf has to answer for the lines as they are now. A
    // recno of 0, or one no longer listed, falls back to the party's last line; with no lines at
    // all recno becomes 0 and no row is selected.
    m_model->reload();
    if (!recno || m_model->rowOf(recno) < 0) {
        m_main.cursor().last();
        recno = m_main.cursor().eof() ? 0 : m_main.cursor().recno();
    } else {
        m_main.cursor().go(recno);
    }
    if (recno)
        SelectGridRecord(m_grid, m_model, recno);
    // Called here in its own right, because lineRowChanged skips the display while an entry is
    // still open, as it is after a save.
    displayRecord();
    updateCommands();
}

void TFormGWDocList::lineRowChanged()
{
    // During an entry the cursor must stay on the record being edited, and the typed values must
    // not be replaced by stored ones.
    if (!isBrowsing() || !m_opened)
        return;
    const quint32 recno = m_model->recnoAt(m_grid->currentIndex().row());
    // When reloadLines has already put the cursor on the line, no second move is made.
    if (recno && recno != m_main.cursor().recno())
        m_main.cursor().go(recno);
    displayRecord();
}

void TFormGWDocList::updateCommands()
{
    // The commands needing a line follow the party's line count.
    const bool browsing = isBrowsing();
    // m_opened is tested first because m_model exists only between openTables and closeTables.
    const bool hasLines = m_opened && m_model->rowCount() > 0;
    for (const char *name : {"SpeedButtonRep", "SpeedButtonDel", "SpeedButtonTax", "SpeedButtonTra"})
        m_buttons.value(QLatin1String(name))->setEnabled(browsing && hasLines);
}

void TFormGWDocList::displayRecord()
{
    if (!m_opened)
        return;
    gwdb::Cursor &c = m_main.cursor();
    // The order matters: refresh() is reached only with the cursor on a record. If any of these
    // fails, the fields are emptied and the counter shows 0 for the position.
    const bool has = m_model->rowCount() > 0 && c.recno() != 0 && !c.eof() && c.refresh();
    for (const LineField &f : kLineFields) {
        QString value;
        if (has)
            value = isNumberField(f.field) ? QString::number(c.integer(f.field))
                                           : TrimRight(cp949::decode(c.paddedText(f.field)));
        edit(f.edit)->SetText(value);
    }
    // Rows count from 0 and the counter from 1, so the first of 12 lines reads "1 / 12".
    m_counter->setText(QStringLiteral("%1 / %2").arg(has ? m_model->rowOf(c.recno()) + 1 : 0).arg(m_model->rowCount()));
}

void TFormGWDocList::applyMode(Mode mode)
{
    const bool browsing = mode == Mode::Browse;
    m_panel->setEnabled(!browsing);
    m_grid->setEnabled(browsing);
    m_warning->setVisible(!browsing);
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const QString &name = it.key();
        // Buttons not named below are on while browsing and off during an entry, the closing and
        // settings buttons among them. BitBtnContinue is on for a new line but not for an edit.
        bool on = browsing;
        if (name == QLatin1String("BitBtnSaveOK") || name == QLatin1String("BitBtnSaveCancel"))
            on = !browsing;
        else if (name == QLatin1String("BitBtnContinue"))
            on = mode == Mode::Add;
        it.value()->setEnabled(on);
    }
    const QString look = browsing ? QStringLiteral("background: #f0f0f0;") : QString();
    for (TxEdit *e : std::as_const(m_edits))
        e->setStyleSheet(look);
    // Must follow the loop, which has just switched on the edit, delete and print buttons even for
    // a party without lines.
    updateCommands();
    if (browsing)
        m_grid->setFocus();
}

QString TFormGWDocList::todayPart(const char *format) const
{
    return currentDateTime().date().toString(QLatin1String(format));
}

void TFormGWDocList::prepareNewEntry()
{
    // The number kept by a save with continue serves one entry only. It is in use already, on
    // purpose, so it is not recorded as proposed; otherwise appendLine would report it as taken.
    QString number = m_continueNo;
    m_continueNo.clear();
    m_proposedNo.clear();
    if (number.isEmpty()) {
        number = NextDocumentNo(m_second);
        m_proposedNo = number;
    }
    edit("xEdit02")->SetText(number);
    edit("xEdit10")->SetText(todayPart("yyyy"));
    edit("xEdit11")->SetText(todayPart("MM"));
    edit("xEdit12")->SetText(todayPart("dd"));
    // A lone blank is removed again by DropLeadingBlanks at the save, so an untouched item or
    // standard is written as empty text.
    edit("xEdit13")->SetText(QStringLiteral(" "));
    edit("xEdit14")->SetText(QStringLiteral(" "));
    for (const char *name : {"xEdit15", "xEdit16", "xEdit17", "xEdit19"})
        edit(name)->SetText(QStringLiteral("0"));
    edit("xEdit18")->SetText(QStringLiteral("10"));
    // Taken after all amounts are filled in, since it has to describe the values now shown.
    m_basis = BasisOf(shownAmounts());
    edit("xEdit02")->setFocus();
    edit("xEdit02")->selectAll();
}

void TFormGWDocList::beginEdit()
{
    // Without a line there is nothing to edit, so the form returns to browsing.
    if (m_model->rowCount() == 0) {
        setMode(Mode::Browse);
        return;
    }
    // The stored amounts stand while their inputs stay as stored.
    m_basis = BasisOf(shownAmounts());
    edit("xEdit02")->setFocus();
    edit("xEdit02")->selectAll();
}

void TFormGWDocList::checkLineDate(TxEdit *field)
{
    // Filling the year to four places keeps the first dot in fifth place: "24" becomes "24  ." and
    // is then judged as it stands.
    const QString date = edit("xEdit10")->Text().leftJustified(4, QLatin1Char(' ')) + QLatin1Char('.')
                         + PadTwoDigits(edit("xEdit11")->Text()) + QLatin1Char('.')
                         + PadTwoDigits(edit("xEdit12")->Text());
    const QString problem = datetext::DateTextProblem(date);
    if (problem.isEmpty())
        return;
    // Left by a click, the click goes nowhere: the save it would make is refused here.
    DropLeavingClick(field);
    // The focus is still moving to another widget when a leave handler runs, so it is put back
    // from the event loop afterwards. With field as context the call is dropped if the edit is
    // gone by then.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    QApplication::beep();
    // The exception ends the caller as well: writeEntry calls this before it writes anything, so a
    // bad date leaves the table unchanged.
    throw UserError(problem);
}

LineAmounts TFormGWDocList::shownAmounts() const
{
    LineAmounts a;
    a.price = ReadAmount(edit("xEdit15")->Text());
    a.quantity = ReadAmount(edit("xEdit16")->Text());
    a.supply = ReadAmount(edit("xEdit17")->Text());
    a.rate = ReadAmount(edit("xEdit18")->Text());
    a.vat = ReadAmount(edit("xEdit19")->Text());
    return a;
}

void TFormGWDocList::quantityLeft()
{
    const LineAmounts shown = shownAmounts();
    // Replaces a supply amount typed earlier. The VAT is not touched here, and m_basis keeps its
    // old supply and rate, which is how the save can see that the VAT lags behind.
    edit("xEdit17")->SetText(QString::number(SupplyAmount(shown.price, shown.quantity)));
    m_basis.price = shown.price;
    m_basis.quantity = shown.quantity;
}

void TFormGWDocList::vatInputsLeft()
{
    const LineAmounts shown = shownAmounts();
    // Runs on leaving the supply amount or the rate and replaces the VAT shown. A VAT typed by
    // hand therefore has to be entered after these two.
    edit("xEdit19")->SetText(QString::number(VatAmount(shown.supply, shown.rate)));
    m_basis.supply = shown.supply;
    m_basis.rate = shown.rate;
}

void TFormGWDocList::padShown(const char *name, QString (*pad)(const QString &))
{
    // "xEdit11" without its first five characters is "11", which gives the field LST11. An
    // untouched value is not padded, because the new text would then look like a change made by
    // the user.
    if (!shownUntouched(QStringLiteral("LST") + QLatin1String(name).mid(5)))
        edit(name)->SetText(pad(edit(name)->Text()));
}

bool TFormGWDocList::writeEntry(bool continuing)
{
    // Keys as leaving their edits makes them, also when F12 is pressed in one.
    // (A value the user left as stored stays in its form: see padShown.)
    QString number = PadDocumentKey(edit("xEdit02")->Text());
    padShown("xEdit02", PadDocumentKey);
    padShown("xEdit11", PadTwoDigits);
    padShown("xEdit12", PadTwoDigits);
    // Refusals return false before the table is touched, with the entry still open for correction.
    if (number.trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("문서번호는 필히 입력해야 합니다."));
        edit("xEdit02")->setFocus();
        return false;
    }
    checkLineDate(edit("xEdit12"));
    // An amount left behind by its inputs (F12 in the quantity, the
    // quantity changed after the VAT was worked out or loaded, or a merged
    // entry that took an input from another workstation) is worked out
    // again as leaving its fields would; one typed by hand on the inputs
    // shown stands.
    LineAmounts amounts = shownAmounts();
    // From here on the order counts: the amounts follow their inputs, the edits show them, m_basis
    // is renewed, and only then are they checked. The check thus sees the values about to be
    // stored, and a second try after a refusal starts from them.
    FollowInputs(amounts, m_basis);
    edit("xEdit17")->SetText(QString::number(amounts.supply));
    edit("xEdit19")->SetText(QString::number(amounts.vat));
    m_basis = BasisOf(amounts);
    const QString problem = LineAmountProblem(amounts);
    if (!problem.isEmpty()) {
        ShowInfoMessage(problem);
        return false;
    }
    gwdb::Table &t = m_main.table();
    // A value whose controls still show what they showed is written as shown
    // (the amounts that follow from others never are).
    auto put = [&](const char *field, const QString &value) {
        // A negative index means the field is to be left as it is.
        if (const int i = unlessAsShown(t, QString::fromLatin1(field)); i >= 0)
            t.setText(i, cp949::encode(value));
    };
    auto number64 = [&](const char *field, qint64 value) {
        if (const int i = unlessAsShown(t, QString::fromLatin1(field)); i >= 0)
            t.setInteger(i, value);
    };
    auto fill = [&] {
        // number is captured by reference. appendLine may replace it after a conflict, and this
        // then writes the replacement.
        put("LST02", number);
        for (const char *name : {"LST10", "LST11", "LST12", "LST13", "LST14"}) {
            // "LST13" from its fourth character on is "13", which leads to xEdit13.
            const QByteArray editName = QByteArray("xEdit") + QByteArray(name).mid(3);
            put(name, DropLeadingBlanks(edit(editName.constData())->Text()));
        }
        number64("LST15", amounts.price);
        number64("LST16", amounts.quantity);
        number64("LST17", amounts.supply);
        number64("LST18", amounts.rate);
        number64("LST19", amounts.vat);
    };
    quint32 recno = m_main.cursor().recno();
    if (isAdding()) {
        recno = appendLine(number, [&] {
            // The party key is written for a new line only; an edit leaves the line with its
            // party.
            put("LST01", PartyKey);
            fill();
        });
    } else {
        // After the merge the amounts follow the line's inputs as they will
        // be stored, whatever side each came from.
        guardedWrite(t, [&] { fill(); }, [&](const GuardOutcome &) {
            auto field = [&](const char *name) { return t.fieldIndexOrThrow(QString::fromLatin1(name)); };
            LineAmounts merged;
            merged.price = t.integer(field("LST15"));
            merged.quantity = t.integer(field("LST16"));
            merged.supply = t.integer(field("LST17"));
            merged.rate = t.integer(field("LST18"));
            merged.vat = t.integer(field("LST19"));
            // Example: this user saves price 1,000 and quantity 5 while another workstation has
            // changed the price to 1,200. The merged line holds 1,200 and 5, the basis 1,000 and
            // 5, so the supply amount no longer stands on its inputs and is worked out again, with
            // the VAT after it.
            FollowInputs(merged, BasisOf(amounts));
            number64("LST17", merged.supply);
            number64("LST19", merged.vat);
        });
    }
    QApplication::beep();
    // Set after the append, so the next entry continues under the number really stored, not under
    // one given up in a conflict. prepareNewEntry takes it from here.
    if (continuing)
        m_continueNo = number;
    reloadLines(recno);
    return true;
}

namespace {

// The proposed number was found taken under the append lock.
struct ProposedNoTaken {};

} // namespace

quint32 TFormGWDocList::appendLine(QString &number, const std::function<void()> &fill)
{
    // Remembered because HasDocumentNo looks through the same cursor that shows the current line.
    const quint32 shown = m_main.cursor().recno();
    while (true) {
        try {
            // The check and the append under the table's append lock: no
            // other workstation adds a line between them.
            return AppendWithFreeKey(
                m_main, QStringLiteral("LST02"),
                [&] {
                    // Only a proposed number that the user left unchanged can conflict. One typed
                    // by hand or carried on by continue may exist already and simply adds to that
                    // document.
                    if (!m_proposedNo.isEmpty() && number == m_proposedNo && HasDocumentNo(m_main, PartyKey, number))
                        throw ProposedNoTaken();
                    return number;
                },
                [&](gwdb::Table &) { fill(); });
        } catch (const ProposedNoTaken &) {
            // The check's seek moved off the line on show.
            if (shown)
                m_main.cursor().go(shown);
        }
        // Equal numbers make one document: the user decides whether this
        // line joins the other's document or opens the next one.
        const QString next = NextDocumentNo(m_second);
        // The exception has left AppendWithFreeKey by now, so the question is not asked from
        // inside the append. After either answer the loop tries again.
        if (AskYesNo(QStringLiteral("제안된 문서번호를 다른 작업자가 먼저 사용하였습니다.\r문서번호 : %1\r\r"
                                    "다음 빈 문서번호(%2)로 저장하겠습니까 ?\r"
                                    "(아니오: 문서번호 %1 그대로 저장하여 같은 문서로 합칩니다)")
                         .arg(number.trimmed(), next.trimmed()))) {
            // The new number counts as proposed too, so if it is taken in the meantime the
            // question comes once more.
            number = next;
            m_proposedNo = next;
            edit("xEdit02")->SetText(next);
        } else {
            // With no proposal left the check is skipped on the next pass, and the line joins the
            // existing document.
            m_proposedNo.clear();
        }
    }
}

bool TFormGWDocList::deleteRecord()
{
    if (m_model->rowCount() == 0)
        return false;
    if (!AskYesNo(QStringLiteral("현재 자료를 정말로 삭제하겠습니까 ?")))
        return false;
    // Read before the delete, as the reload changes the rows.
    const int row = m_grid->currentIndex().row();
    MarkAndDeleteRecord(m_main.table(), m_main.cursor().recno(), m_main.table().fieldIndexOrThrow(u"LST02"));
    m_model->reload();
    // The row number stays, so the following line is selected. After deleting the last of 5 lines,
    // row 4 is limited to 3, the new last one.
    reloadLines(m_model->recnoAt(qMin(row, m_model->rowCount() - 1)));
    return true;
}

void TFormGWDocList::moveRecord(int delta)
{
    MoveGridRow(m_grid, m_model, delta);
}

void TFormGWDocList::printDocument(bool taxInvoice)
{
    RunAction([this, taxInvoice] {
        if (!isBrowsing() || m_model->rowCount() == 0 || !checkRight(QStringLiteral("PRT")))
            return;
        const gwdb::Cursor &c = m_main.cursor();
        // The dialog starts with the number and date of the current line. The user may change
        // both, so the number is looked up again below.
        TFormGWScope02 scope(this);
        scope.DocumentNo = cp949::decode(c.paddedText("LST02"));
        scope.SummaryAllowed = taxInvoice;
        scope.WrittenDate = QStringLiteral("%1.%2.%3").arg(cp949::decode(c.paddedText("LST10")),
                                                            cp949::decode(c.paddedText("LST11")),
                                                            cp949::decode(c.paddedText("LST12")));
        if (prompts().execDialog(&scope) != QDialog::Accepted)
            return;
        if (scope.DocumentNo.trimmed().isEmpty()) {
            ShowInfoMessage(QStringLiteral("문서번호는 필히 입력해야 합니다."));
            return;
        }
        gwdb::Cursor &second = m_second.cursor();
        // The key is the party followed by the document number. A number the party doesn't have
        // ends the command here, before the filter is set.
        if (!second.seek(cp949::encode(PartyKey + scope.DocumentNo))) {
            ShowInfoMessage(QStringLiteral("해당하는 문서번호가 없습니다."));
            return;
        }
        second.setFilter(gwdb::Condition::compare("LST02", gwdb::CompareOp::Equal, cp949::encode(scope.DocumentNo)));
        second.first();
        // Its destructor runs on normal return and on an exception from printing alike. It matters
        // because m_second is also what NextDocumentNo reads, and a filter left on would hide the
        // party's other documents from it.
        struct Restore {
            TFormGWDocList *form;
            gwdb::Cursor &second;
            ~Restore()
            {
                second.clearFilter();
                second.last();
                form->displayRecord();
            }
        } restore{this, second};

        DocPrintInputs in;
        in.PartyTable = PartyTable;
        // The print works on the filtered second cursor, so it meets the lines of this document
        // while the grid's cursor stays put.
        in.LineTable = &m_second;
        in.DocumentNo = scope.DocumentNo;
        in.ReceiptKind = scope.ReceiptKind;
        in.WrittenDate = scope.WrittenDate;
        in.MonthOnly = m_settings.monthOnly;
        SetSupplierBlock(in, m_settings);
        in.SummaryLine = scope.SummaryLine;
        in.BlankZero = m_settings.zeroSpace;
        in.SpecInUnitColumn = m_settings.specInUnit;
        in.LineDates = m_settings.lineDates;
        // A form opened without a party table prints with empty notes.
        const QString notes = PartyTable ? cp949::decode(PartyTable->cursor().memo("GWD88")) : QString();
        in.FootText = DocumentFootText(taxInvoice, m_settings, scope.ReissueMark, notes);
        PrintDocumentByLayout(taxInvoice, taxInvoice ? m_settings.taxForm : m_settings.statementForm, in);
    });
}

QString TFormGWDocList::exportFileName() const
{
    // cursor() can't be called on a const table; the cursor is only read here.
    DataTable &main = const_cast<DataTable &>(m_main);
    const gwdb::Cursor &c = main.cursor();
    auto text = [](const gwdb::Cursor &cursor, const char *f) { return cp949::decode(cursor.text(f)).trimmed(); };
    // Gives names such as 20240305-A001, followed by a blank, the party's name and its GWD12 in
    // brackets when PartyTable is set.
    QString name = cp949::decode(c.paddedText("LST10") + c.paddedText("LST11") + c.paddedText("LST12")) +
                   QStringLiteral("-") + text(c, "LST02");
    if (PartyTable)
        name += QStringLiteral(" ") + text(PartyTable->cursor(), "GWD03") + QStringLiteral("(") +
                text(PartyTable->cursor(), "GWD12") + QStringLiteral(")");
    // Record data must not choose another folder or carry control bytes.
    for (QChar &ch : name) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = QLatin1Char('_');
    }
    return name;
}

void TFormGWDocList::exportLines()
{
    if (!isBrowsing() || !m_opened || !checkRight(QStringLiteral("PRT")))
        return;
    // The export is given m_main itself and may move its cursor, so the line is remembered and
    // gone back to afterwards.
    const quint32 kept = m_main.cursor().recno();
    TFormDBFtoXLS xls(this);
    xls.Table = &m_main;
    xls.IniName = QStringLiteral("FormGWDocList");
    // FieldNames and Captions are matched by position, ten each: a field added to one needs its
    // caption at the same place in the other.
    xls.FieldNames = {QStringLiteral("LST02"), QStringLiteral("LST10"), QStringLiteral("LST11"), QStringLiteral("LST12"),
                      QStringLiteral("LST13"), QStringLiteral("LST14"), QStringLiteral("LST15"), QStringLiteral("LST16"),
                      QStringLiteral("LST17"), QStringLiteral("LST19")};
    xls.Captions = {QStringLiteral("문서번호"), QStringLiteral("년"),   QStringLiteral("월"),
                    QStringLiteral("일"),       QStringLiteral("품목"), QStringLiteral("규격"),
                    QStringLiteral("단가"),     QStringLiteral("수량"), QStringLiteral("공급가액"),
                    QStringLiteral("부가세액")};
    xls.ExportFileName = exportFileName();
    if (auto *cellType = xls.findChild<QCheckBox *>(QStringLiteral("CheckBoxCellType")))
        cellType->setChecked(true);
    prompts().execDialog(&xls);
    if (kept)
        m_main.cursor().go(kept);
    displayRecord();
}

void TFormGWDocList::openSettings()
{
    TFormGWDocListSet set(this);
    // Settings are read again only after the dialog was accepted; a cancelled one keeps those in
    // use.
    if (prompts().execDialog(&set) == QDialog::Accepted)
        m_settings = ReadDocSettings();
}

bool TFormGWDocList::previewKeyPress(QKeyEvent *event)
{
    // Keeps the Right key from the grid while browsing; elsewhere the base class decides.
    if (isBrowsing() && event->key() == Qt::Key_Right && keyTarget() == m_grid)
        return true;
    return RecordForm::previewKeyPress(event);
}

bool TFormGWDocList::previewKeyRelease(QKeyEvent *event)
{
    // With Alt or Ctrl held the keys go to the base class. During an entry they do too, so nothing
    // is printed from a half-filled form.
    if (isBrowsing() && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        switch (event->key()) {
        case Qt::Key_F9:
            printDocument(true);
            return true;
        case Qt::Key_F10:
            printDocument(false);
            return true;
        case Qt::Key_F11:
            // printDocument wraps itself in RunAction; openSettings does not, so it is wrapped
            // here.
            RunAction([this] { openSettings(); });
            return true;
        default:
            break;
        }
    }
    return RecordForm::previewKeyRelease(event);
}

void TFormGWDocList::closeForm()
{
    CloseRecordForm(*this);
}

void TFormGWDocList::firstShow()
{
    openTables();
}

void TFormGWDocList::closeEvent(QCloseEvent *event)
{
    // The base class handles the event first, while the tables are still open.
    RecordForm::closeEvent(event);
    RunAction([this] {
        savePosition();
        closeTables();
    });
}

} // namespace gw
