/*
 * Shows four free-text notes of one customer for editing and writes back those that were changed.
 * The first show fills the edits, keeping each text as shown in m_shown and the starting record in
 * m_guard; a save compares the edits with m_shown and writes through the guard. When a text was
 * changed on both sides, the user's answer either reloads everything or moves both baselines to
 * the stored record. CustomerTable and CustomerCode must be set before the dialog is shown, with
 * the cursor on the customer in GWM05 order.
 */
#include "customers/gwmain_etc.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "customers/customer_entry_aids.h"
#include "data/customer_keys.h"
#include "data/guarded_edit_texts.h"
#include "foundation/guard_question.h"
#include "data/table_framework.h"
#include "engine/table.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

// One row of the form. The tag ends the object names of its label, edit and button and selects the
// caption, so 41 gives xEdit41 for GWM41; pickKey names the list its button opens.
struct Note {
    int tag;
    const char *field;
    const char *pickKey;
};
const Note kNotes[] = {{10, "GWM10", "QNCOM10"}, {15, "GWM15", "QNCOM11"},
                       {41, "GWM41", "QNCOM12"}, {43, "GWM43", "QNCOM13"}};

} // namespace

TFormGWMainSubForm::TFormGWMainSubForm(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormGWMainSubForm"));
    setWindowTitle(QStringLiteral("기타사항 관리"));
    auto *main = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const Note &n : kNotes) {
        const QString number = QString::number(n.tag);
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label") + number);
        auto *edit = new TxEdit(this);
        edit->setObjectName(QStringLiteral("xEdit") + number);
        edit->setMaxLength(55);
        auto *button = new QPushButton(QStringLiteral("선택"), this);
        button->setObjectName(QStringLiteral("Button") + number);
        button->setProperty("tag", n.tag);
        button->setFocusPolicy(Qt::NoFocus);
        // QDialog passes Enter to an auto-default button; with that off for the buttons here,
        // Enter in an edit does not press one.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, guarded([this, t = n.tag] { pick(t); }));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
    }
    main->addLayout(grid);
    main->addWidget(new QLabel(QStringLiteral("* 입력란이 빈칸이면, Enter키로 [선택] 기능이 적용됩니다"), this));
    auto *buttons = new QHBoxLayout;
    auto *ok = m_save = new QPushButton(QStringLiteral("저장[F12]"), this);
    ok->setObjectName(QStringLiteral("BitBtnSaveOk"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnSaveCancel"));
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        bool close = true;
        RunAction([&] { close = SaveNotes(); });
        if (close)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGWMainSubForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event can come more than once; the flag keeps a later one from overwriting typed
    // texts. Loading waits for the show because the caller sets CustomerTable after construction.
    if (!m_loaded) {
        m_loaded = true;
        RunAction([this] { LoadNotes(); });
    }
}

void TFormGWMainSubForm::LoadNotes()
{
    readNotes();
}

TxEdit *TFormGWMainSubForm::noteEdit(int i) const
{
    return findChild<TxEdit *>(QStringLiteral("xEdit") + QString::number(kNotes[i].tag));
}

void TFormGWMainSubForm::readNotes()
{
    // The customer as stored now, not as the cursor last read it.
    gwdb::Cursor &c = CustomerTable->cursor();
    const gwdb::Table &t = CustomerTable->table();
    c.go(c.recno());
    QList<GuardedValue> values;
    m_shown.clear();
    for (const Note &n : kNotes) {
        const QString number = QString::number(n.tag);
        const QString caption = session().customerFieldCaption(number);
        findChild<QLabel *>(QStringLiteral("Label") + number)->setText(caption);
        values.append(GuardedValue({t.fieldIndexOrThrow(QString::fromLatin1(n.field))}, caption));
        m_shown.append(TrimRight(cp949::decode(c.memo(n.field))));
        noteEdit(int(m_shown.size()) - 1)->SetText(m_shown.last());
    }
    m_guard.begin(t, c.recno(), c.record(), t.fieldIndexOrThrow(u"GWM05"), values);
}

// Returns true, which closes the dialog, after a refusal as well as after a write; false follows
// the question about conflicting texts.
bool TFormGWMainSubForm::SaveNotes()
{
    gwdb::Cursor &c = CustomerTable->cursor();
    // The code must still lead to the record the texts were read from; finding it on another
    // record is refused too.
    if (!(c.seek(cp949::encode(CustomerCode)) && c.found()) || c.recno() != m_guard.recno()) {
        ShowInfoMessage(guardtext::CustomerChangedCannotProcess());
        return true;
    }
    const GuardResult result = writeChanged();
    if (result.kind == GuardKind::Gone) {
        ShowInfoMessage(guardtext::CustomerChangedCannotProcess());
        return true;
    }
    if (!result.wrote) {
        const GuardOutcome *o = &result.outcome;
        if (AskAfterMerge(GuardOutcome::captions(o->both))) {
            // Taking the stored texts refills all four edits, so typed notes without a conflict
            // are dropped as well.
            LoadNotes();
        } else {
            // The typed texts stay; the others show what is stored, and the
            // next save writes the typed ones knowingly.
            const gwdb::Table &t = CustomerTable->table();
            for (int i = 0; i < std::size(kNotes); ++i) {
                const QString stored = TrimRight(cp949::decode(
                    t.memoAt(t.fieldIndexOrThrow(QString::fromLatin1(kNotes[i].field)), o->stored)));
                // Compared before m_shown moves on: with "A" shown, "B" typed and "C" stored, the
                // edit keeps "B" and m_shown becomes "C", so the next save still sees a change. An
                // untouched edit takes "C".
                if (noteEdit(i)->Text() == m_shown.at(i))
                    noteEdit(i)->SetText(stored);
                m_shown[i] = stored;
            }
            m_guard.rebase(*o);
        }
        return false;
    }
    c.refresh();
    return true;
}

GuardResult TFormGWMainSubForm::writeChanged()
{
    gwdb::Table &t = CustomerTable->table();
    return m_guard.write(t, [&] {
        for (int i = 0; i < std::size(kNotes); ++i) {
            TxEdit *edit = noteEdit(i);
            // Untouched notes are skipped, so a change made elsewhere is not overwritten by an old
            // text. Leading spaces are dropped before storing.
            if (edit->Text() != m_shown.at(i))
                t.setMemo(t.fieldIndexOrThrow(QString::fromLatin1(kNotes[i].field)),
                          cp949::encode(LeftTrimmed(edit->Text())));
        }
    }, {});
}

void TFormGWMainSubForm::pick(int tag)
{
    for (const Note &n : kNotes) {
        if (n.tag != tag)
            continue;
        QString picked;
        // A pick replaces the whole text in the edit but reaches the record only with the next
        // save.
        if (PickCode(QLatin1String(n.pickKey), picked))
            findChild<TxEdit *>(QStringLiteral("xEdit") + QString::number(tag))->SetText(picked);
    }
}

bool TFormGWMainSubForm::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_save->click();   // F12 saves from any field
        return true;
    }
    auto *edit = qobject_cast<TxEdit *>(keyTarget());
    if (edit && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && IsBlankDate(edit->Text())) {
        // The digits after "xEdit" are the tag: "xEdit15" gives 15.
        const int tag = edit->objectName().mid(5).toInt();
        RunAction([this, tag] { pick(tag); });
    }
    return false;
}

} // namespace gw
