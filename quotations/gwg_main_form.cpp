/*
 * Edits one quotation, its head and 30 item rows, in the modes ADD, COPY and EDIT. The caller sets
 * the mode, the key and both tables; the first show event fills the controls, load() and collect()
 * carry values between the controls and a Quote, and save() writes it. An edit remembers in
 * m_began what it started from. If the save reports that the record was changed elsewhere, the
 * dialog stays open with either the stored quotation or a merged one.
 */
#include "quotations/gwg_main_form.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "data/guarded_edit_texts.h"
#include "data/required_folder.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/table.h"
#include "foundation/entry_values.h"
#include "foundation/guard_question.h"
#include "foundation/txedit.h"
#include "quotations/gwg_quote_merge.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

// Both the caption of a mark button and the row's state: a row counts as marked exactly when its
// button shows this text, and no separate flag exists.
const QString kMark = QStringLiteral("√");
const QString kSet = QStringLiteral("SET");

// With a mask the length limit is not applied, so the maxLength passed for masked fields (10 for
// the date, 0 for the numbers) has no effect.
TxEdit *edit(QWidget *parent, const QString &name, int maxLength, const QString &mask = {})
{
    auto *e = new TxEdit(parent);
    e->setObjectName(name);
    if (!mask.isEmpty())
        e->setTextFormat(mask);
    else
        e->setMaxLength(maxLength);
    return e;
}

void fitToMask(TxEdit *e, const QString &mask)
{
    // The text, the line edit's inner margins and its frame.
    const int width = e->fontMetrics().horizontalAdvance(mask) + 14;
    e->setFixedWidth(width);
}

} // namespace

QString GwgIniPath()
{
    // The file name is appended directly, so the folder must come back with its closing separator.
    return RequireFolder(GetServerFolder(), QStringLiteral("LOG")) + QStringLiteral("GWG.INI");
}

TFormGWGMainForm::TFormGWGMainForm(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormGWGMainForm"));
    setWindowTitle(QStringLiteral("견적서"));
    auto *main = new QVBoxLayout(this);

    auto *head = new QGridLayout;
    m_date = edit(this, QStringLiteral("xEditGWG02"), 10, QStringLiteral("9999.99.99"));
    m_client = edit(this, QStringLiteral("xEditGWG04"), 43);
    m_contact = edit(this, QStringLiteral("xEditGWG05"), 17);
    m_title = edit(this, QStringLiteral("xEditGWG77"), 43);
    m_note = edit(this, QStringLiteral("xEditGWG88"), 43);
    m_amount = edit(this, QStringLiteral("xEditGWG10"), 0, QStringLiteral("99,999,999,999"));
    head->addWidget(new QLabel(QStringLiteral("견적일자"), this), 0, 0);
    head->addWidget(m_date, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("거래처명"), this), 0, 2);
    head->addWidget(m_client, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("담 당 자"), this), 0, 4);
    head->addWidget(m_contact, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("제    목"), this), 1, 0);
    head->addWidget(m_title, 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("견적금액"), this), 1, 4);
    head->addWidget(m_amount, 1, 5);
    head->addWidget(new QLabel(QStringLiteral("참고사항"), this), 2, 0);
    head->addWidget(m_note, 2, 1, 1, 3);
    main->addLayout(head);

    // Two blocks of 15 rows side by side: every row and its mark button
    // stay on a 1024 x 768 screen without scrolling.
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(2);
    constexpr int kPerBlock = kRows / 2;
    constexpr int kColumns = 8;   // seven controls and a gap
    const QStringList captions = {QStringLiteral("NO"), QStringLiteral("√"), QStringLiteral("품    명"),
                                  QStringLiteral("수량"), QStringLiteral("규    격"), QStringLiteral("단    가"),
                                  QStringLiteral("금    액")};
    for (int block = 0; block < 2; ++block)
        for (int c = 0; c < captions.size(); ++c)
            grid->addWidget(new QLabel(captions[c], this), 0, block * kColumns + c);
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i + 1);
        Row r;
        r.mark = new QPushButton(kMark, this);
        r.mark->setObjectName(QStringLiteral("BtnX") + n);
        r.mark->setFixedWidth(24);
        // A click on the mark leaves the focus in the field being typed in, so that field sends no
        // editingFinished. This does no harm, because toggleMark() recalculates from the texts of
        // all rows itself.
        r.mark->setFocusPolicy(Qt::NoFocus);
        r.item = edit(this, QStringLiteral("EditA") + n, 28);
        r.quantity = edit(this, QStringLiteral("EditB") + n, 0, QStringLiteral("999,999,999"));
        r.spec = edit(this, QStringLiteral("EditC") + n, 60);
        r.price = edit(this, QStringLiteral("EditD") + n, 0, QStringLiteral("999,999,999"));
        r.amount = edit(this, QStringLiteral("EditE") + n, 0, QStringLiteral("9,999,999,999"));
        // The amount is computed by recalculate() and not typed. With ClickFocus the Tab key
        // passes over it, while the mouse can still select its text.
        r.amount->setReadOnly(true);
        r.amount->setFocusPolicy(Qt::ClickFocus);
        // ADD does not call load(), so the starting values of its rows have to come from here.
        r.quantity->SetText(QStringLiteral("1"));
        r.price->SetText(QStringLiteral("0"));
        // Number fields as wide as their largest value: a narrower one
        // scrolls its digits out of sight (8,000 would show as ",000").
        fitToMask(r.quantity, QStringLiteral("999,999,999"));
        fitToMask(r.price, QStringLiteral("999,999,999"));
        fitToMask(r.amount, QStringLiteral("9,999,999,999"));
        r.item->setMinimumWidth(60);
        r.spec->setMinimumWidth(60);
        // textEdited is sent for typing but not for setText, so the handler does not call itself.
        // setText moves the cursor to the end; putting it back keeps typing in the middle of a
        // word possible.
        connect(r.item, &QLineEdit::textEdited, r.item, [e = r.item](const QString &t) {
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
        // Recalculated when a field is left or Enter is pressed, not at each keystroke.
        // recalculate() can throw, and an exception must not leave a Qt slot, hence guarded().
        for (TxEdit *e : {r.quantity, r.price, r.amount})
            connect(e, &QLineEdit::editingFinished, this, guarded([this] { recalculate(); }));
        connect(r.mark, &QPushButton::clicked, this, guarded([this, i] { toggleMark(i); }));
        // Row 0 of the grid holds the captions. For i = 16 this gives row 16 % 15 + 1 = 2 and
        // column 16 / 15 * 8 = 8, the second line of the right block.
        const int row = i % kPerBlock + 1;
        const int col = (i / kPerBlock) * kColumns;
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(i + 1, 2), this), row, col);
        grid->addWidget(r.mark, row, col + 1);
        grid->addWidget(r.item, row, col + 2);
        grid->addWidget(r.quantity, row, col + 3);
        grid->addWidget(r.spec, row, col + 4);
        grid->addWidget(r.price, row, col + 5);
        grid->addWidget(r.amount, row, col + 6);
        m_rows.append(r);
    }
    // Column 7 is the empty one between the two blocks.
    grid->setColumnMinimumWidth(kColumns - 1, 8);
    main->addLayout(grid);

    auto *foot = new QGridLayout;
    m_hanItem = new QCheckBox(QStringLiteral("품명을 한글로 입력합니다."), this);
    m_hanItem->setObjectName(QStringLiteral("CheckBoxHAN13"));
    m_hanSpec = new QCheckBox(QStringLiteral("규격을 한글로 입력합니다."), this);
    m_hanSpec->setObjectName(QStringLiteral("CheckBoxHAN14"));
    connect(m_hanItem, &QCheckBox::toggled, this, [this] { applyInputModes(); });
    connect(m_hanSpec, &QCheckBox::toggled, this, [this] { applyInputModes(); });
    foot->addWidget(m_hanItem, 0, 0);
    foot->addWidget(m_hanSpec, 1, 0);
    foot->addWidget(new QLabel(QStringLiteral("√ 견적서 인쇄시 (포함) 또는 (제외)하려면 버튼을 체크하세요(금액자동계산)"), this), 0, 1);
    foot->addWidget(new QLabel(QStringLiteral("저장시 품명이 빈칸(공백)인 항목인 삭제됩니다. "), this), 1, 1);
    m_save = new QPushButton(QStringLiteral("저장[F12]"), this);
    m_save->setObjectName(QStringLiteral("BitBtnSave"));
    m_save->setToolTip(QStringLiteral("접수 자료를 저장합니다"));
    auto *cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    cancel->setToolTip(QStringLiteral("작업을 취소합니다"));
    foot->addWidget(m_save, 0, 2);
    foot->addWidget(cancel, 1, 2);
    main->addLayout(foot);
    connect(m_save, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGWGMainForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can get further show events, for instance when it is restored after minimising.
    // Loading again then would overwrite what the user has typed.
    if (m_shown)
        return;
    m_shown = true;
    const QString today = currentDateTime().toString(QStringLiteral("yyyy.MM.dd"));
    RunAction([&] {
        // The input modes first: a quotation that cannot be loaded leaves
        // them as stored.
        const IniFile ini(GwgIniPath());
        m_hanItem->setChecked(ini.readBool(kSet, QStringLiteral("HAN13"), false));
        m_hanSpec->setChecked(ini.readBool(kSet, QStringLiteral("HAN14"), false));
        // setChecked sends toggled only when the state changes. With both switches stored as off,
        // nothing would have set the hints yet, so they are applied here explicitly.
        applyInputModes();
        if (Mode == QLatin1String("ADD")) {
            setWindowTitle(QStringLiteral("견적서 입력"));
            m_date->SetText(today);
            for (TxEdit *e : {m_client, m_contact, m_title, m_note})
                e->SetText(QStringLiteral(" "));
            m_date->setFocus();
            m_date->selectAll();
        } else if (Mode == QLatin1String("COPY")) {
            setWindowTitle(QStringLiteral("견적서 복사입력"));
            // The date is set after load(), which would otherwise put the source's date back. No
            // note is taken, since the save makes a new quotation and has nothing to compare with.
            load(LoadQuote(*QuoteTable, *LineTable, QuoteKey));
            m_date->SetText(today);
            m_client->setFocus();
        } else {
            // The edit notes what it begins from; a quotation deleted
            // meanwhile is said so here, and its save is refused.
            setWindowTitle(QStringLiteral("견적서 수정"));
            // The focus is set before the load, so that it is in place even when LoadQuote throws.
            m_rows[0].item->setFocus();
            load(LoadQuote(*QuoteTable, *LineTable, QuoteKey, &m_began));
        }
    });
}

// The hints only tell the input method which script to prefer; they do not stop the user from
// typing the other one.
void TFormGWGMainForm::applyInputModes()
{
    for (const Row &r : std::as_const(m_rows)) {
        r.item->setInputMethodHints(m_hanItem->isChecked() ? Qt::ImhNone : Qt::ImhPreferLatin);
        r.spec->setInputMethodHints(m_hanSpec->isChecked() ? Qt::ImhNone : Qt::ImhPreferLatin);
    }
}

// accept() and reject() both end here, so the two switches are stored after a cancel as well. A
// dialog that was not shown has not read them, and m_shown keeps it from writing its unset boxes
// over the stored values.
void TFormGWGMainForm::done(int result)
{
    if (m_shown) {
        IniFile ini(GwgIniPath());
        ini.update([this](IniDocument &doc) {
            doc.setValue(kSet, QStringLiteral("HAN13"), m_hanItem->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            doc.setValue(kSet, QStringLiteral("HAN14"), m_hanSpec->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            return true;
        });
        // A dialog shown again after this loads anew, and a second done() does not write the
        // switches again.
        m_shown = false;
    }
    QDialog::done(result);
}

// Shows the stored amounts as they are. SetText does not count as finished editing, so nothing is
// recalculated until a field is left, a mark is toggled or the quotation is saved.
void TFormGWGMainForm::load(const Quote &q)
{
    m_date->SetText(q.date);
    m_client->SetText(q.client);
    m_contact->SetText(q.contact);
    m_title->SetText(q.title);
    m_note->SetText(q.note);
    m_amount->SetText(QString::number(q.amount));
    // No control shows this value; it is kept here so that collect() can hand it on unchanged.
    m_total = q.total;
    for (int i = 0; i < kRows; ++i) {
        // Rows without a stored line get the defaults of a new row.
        const QuoteLine l = i < q.lines.size() ? q.lines[i] : QuoteLine();
        const Row &r = m_rows[i];
        r.mark->setText(l.marked ? kMark : QString());
        r.item->SetText(l.item);
        r.quantity->SetText(QString::number(l.quantity));
        r.spec->SetText(l.spec);
        r.price->SetText(QString::number(l.price));
        r.amount->SetText(QString::number(l.amount));
        r.price->setEnabled(l.marked);
    }
}

// Goes through all rows and rewrites their amounts, but adds up only the marked ones: with a
// marked row of 24,000 and an unmarked one of 1,000 the total is 24,000, and the unmarked row
// still shows its 1,000.
void TFormGWGMainForm::recalculate()
{
    qint64 sum = 0;
    bool tooWide = false;
    for (const Row &r : std::as_const(m_rows)) {
        qint64 amount = 0;
        // A row whose amount is refused counts as 0 and the loop goes on, so every row is up to
        // date before the error is raised.
        if (!LineAmount(ReadAmount(r.quantity->Text()), ReadAmount(r.price->Text()), amount)) {
            tooWide = true;
            amount = 0;
        }
        r.amount->SetText(QString::number(amount));
        if (r.mark->text() == kMark)
            sum += amount;
    }
    // The field gets a total capped at the maximum before the throw. The throw is also what stops
    // save(), which calls this method first.
    if (tooWide || sum > kMaxQuoteAmount) {
        m_amount->SetText(QString::number(qMin(sum, kMaxQuoteAmount)));
        throw UserError(QuoteAmountTooWide());
    }
    m_amount->SetText(QString::number(sum));
}

void TFormGWGMainForm::toggleMark(int row)
{
    const Row &r = m_rows[row];
    const bool marked = r.mark->text() != kMark;
    r.mark->setText(marked ? kMark : QString());
    // An unmarked row keeps its price but the field is locked until the row is marked again. The
    // caption must already be changed when recalculate() runs, as the sum depends on it.
    r.price->setEnabled(marked);
    recalculate();
}

// Takes all rows in their order, also those with a blank item. The amounts are read back from the
// controls, so they are only as current as the last recalculate().
Quote TFormGWGMainForm::collect() const
{
    Quote q;
    q.key = QuoteKey;
    q.date = m_date->Text();
    q.client = m_client->Text();
    q.contact = m_contact->Text();
    q.title = m_title->Text();
    q.note = m_note->Text();
    q.amount = ReadAmount(m_amount->Text());
    q.total = m_total;
    for (const Row &r : m_rows) {
        QuoteLine l;
        l.marked = r.mark->text() == kMark;
        l.item = r.item->Text();
        l.quantity = ReadAmount(r.quantity->Text());
        l.spec = r.spec->Text();
        l.price = ReadAmount(r.price->Text());
        l.amount = ReadAmount(r.amount->Text());
        q.lines.append(l);
    }
    return q;
}

void TFormGWGMainForm::save()
{
    // F12 can arrive while the cursor is still in a number field, before its editingFinished;
    // without this step the old amounts would be saved.
    recalculate();
    Quote q = collect();
    const bool editing = Mode == QLatin1String("EDIT");
    try {
        // A copy is saved as a new quotation just like an ADD. Only an edit passes its note,
        // against which the stored record can be compared.
        SavedRecNo = SaveQuote(*QuoteTable, *LineTable, q, !editing, editing ? &m_began : nullptr);
    } catch (const RecordChangedElsewhere &changed) {
        changedOnBothSides(changed, q);
        return;
    }
    QuoteKey = q.key;
    accept();
}

// Called when a save was refused because of a change made elsewhere. It writes nothing: the user
// sees the result in the open dialog and has to save again.
void TFormGWGMainForm::changedOnBothSides(const RecordChangedElsewhere &changed, const Quote &entry)
{
    const bool show = AskAfterMerge(bothChangedNames(changed));
    // Either way the quotation as stored now becomes the one the edit goes
    // on from: shown (the entry dropped), or under the merged entry (what
    // this edit changed put into it), so that the next save writes this
    // edit's values knowingly and keeps the rest as stored.
    QuoteTable->cursor().go(m_began.header.recno());
    // A note of its own, because the merge below still needs the old m_began.
    QuoteNote now;
    const Quote stored = LoadQuote(*QuoteTable, *LineTable, QuoteKey, &now);
    if (show) {
        m_began = now;
        load(stored);
        m_rows[0].item->setFocus();
        return;
    }
    // The merge needs three sides: the state the edit began from, the entry and the state stored
    // now. If the edit changed the contact and someone else the note, the result has this contact
    // and that note. m_began may be replaced only afterwards, or the edit's own changes could no
    // longer be told apart.
    const Quote merged = MergeQuoteEntry(m_began, entry, now);
    m_began = now;
    load(merged);
}

// Gives the names for the question, each once. A value without a caption is looked up by its first
// field: GWG04 leads to the control xEditGWG04, so the object names set in the constructor must
// keep matching the field names. Values that yield no name are left out, and without an outcome
// the list is empty.
QStringList TFormGWGMainForm::bothChangedNames(const RecordChangedElsewhere &changed) const
{
    QStringList names;
    const GuardOutcome *outcome = changed.outcome();
    if (!outcome)
        return names;
    for (const GuardedValue &v : outcome->both) {
        QString name = v.caption;
        if (name.isEmpty() && !v.fields.isEmpty()) {
            const QString field = QuoteTable->table().field(v.fields.first()).name;
            if (const auto *control = findChild<QWidget *>(QStringLiteral("xEdit") + field))
                name = ControlCaption(control);
        }
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

bool TFormGWGMainForm::previewKeyPress(QKeyEvent *event)
{
    // While the save button is disabled, F12 is not taken and falls through to false. save() can
    // throw, so here too it runs inside RunAction.
    if (event->key() == Qt::Key_F12 && m_save->isEnabled()) {
        RunAction([this] { save(); });
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace gw
