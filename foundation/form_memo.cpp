/*
 * Edits one memo field of the caller's current record and writes it back through a guarded edit.
 * On load the stored CP949 bytes become editor text with single line feeds; on save the path runs
 * backwards, to CRLF breaks and CP949. loadStored() sets both the guard and the trimmed text that
 * save() compares with, so it has to run before any save; firstShow() sees to that. F12 and Esc
 * click the buttons, so keys and mouse take the same route.
 */
#include "foundation/form_memo.h"

#include "data/guarded_edit_texts.h"
#include "foundation/guard_question.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "data/table_framework.h"
#include "engine/table.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kFormName = QStringLiteral("TFormMemo");
// The notes as a question names them.
const QString kNotesCaption = QStringLiteral("메모");

// The memo text as stored: trailing blanks and line breaks removed.
QString trimmedMemo(QString text)
{
    // Takes one character off the end per pass: "ab \r\n" ends as "ab", and a text of blanks alone
    // ends empty. A tab stops the loop and is kept.
    while (!text.isEmpty()) {
        const QChar c = text.back();
        if (c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            text.chop(1);
        else
            break;
    }
    return text;
}

} // namespace

TFormMemo::TFormMemo(QWidget *parent)
    : Dialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral(" 메 모 장"));
    setSizeGripEnabled(true);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setTabChangesFocus(false);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_memo->setFont(font);
    m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: blue; }"));

    m_ok = new QPushButton(QStringLiteral("확 인[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_cancel = new QPushButton(QStringLiteral("취 소[Esc]"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // save() refuses by throwing UserError, and an exception must not escape from a slot into Qt's
    // event loop, hence the guarded() wrapper.
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);

    RestoreFormPosition(this, kFormName, 200, 300, false);
}

TFormMemo::~TFormMemo() = default;

void TFormMemo::firstShow()
{
    // A width set by the caller wins over the source control's, and 400 serves when neither is
    // given. A source 300 wide with MemoWidth 0 gives a window of 325.
    const int width = MemoWidth != 0 ? MemoWidth : (SourceMemo ? SourceMemo->width() : 400);
    resize(width + 25, height());
    // The notes box may be wider than the screen: the editor stays on it.
    KeepFormOnScreen(this);
    if (SourceMemo) {
        QFont font = m_memo->font();
        font.setPointSizeF(SourceMemo->font().pointSizeF());
        m_memo->setFont(font);
    }
    loadStored();
    m_memo->setFocus();
    m_memo->moveCursor(QTextCursor::End);
}

void TFormMemo::loadStored()
{
    // With no open table or no current record the guard stays cleared and the editor starts empty;
    // save() then closes without writing.
    m_guard.clear();
    m_recordGone = false;
    QByteArray notes;
    if (MemoTable && MemoTable->isOpen() && MemoTable->cursor().recno() != 0) {
        gwdb::Cursor &cursor = MemoTable->cursor();
        const gwdb::Table &table = MemoTable->table();
        const int field = table.fieldIndexOrThrow(MemoFieldName);
        const int key = KeyFieldName.isEmpty() ? -1 : table.fieldIndexOrThrow(KeyFieldName);
        // Going to the record the cursor already stands on reads it afresh, so the guard and the
        // notes below start from the same stored state.
        cursor.go(cursor.recno());
        // The notes are the one value this editor writes.
        m_guard.begin(table, cursor.recno(), cursor.record(), key, {GuardedValue({field}, kNotesCaption)});
        // A guard that is still unset after begin() means the record is gone. save() needs this
        // flag to tell that case from having had no record at all.
        m_recordGone = !m_guard.isSet();
        notes = cursor.memo(MemoFieldName.toLatin1());
    }
    QString text = cp949::decode(notes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_memo->setPlainText(text);
    // Taken back from the editor rather than from `text`, so that any change the editor makes to
    // characters affects both sides of the comparison in save().
    m_shownText = trimmedMemo(m_memo->toPlainText());
}

void TFormMemo::save()
{
    if (!MemoTable || !MemoTable->isOpen()) {
        accept();
        return;
    }
    // A record gone before the editor opened (deleted elsewhere while its
    // window showed it) is said, never taken for saved.
    if (!m_guard.isSet()) {
        if (m_recordGone)
            throw UserError(RecordGoneElsewhere(GoneReason::Deleted).message());
        accept();
        return;
    }
    gwdb::Table &table = MemoTable->table();
    const int field = table.fieldIndexOrThrow(MemoFieldName);
    // The trimmed text is what gets stored, so typing only blanks or line breaks at the end counts
    // as no change further down.
    QString text = trimmedMemo(m_memo->toPlainText());
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    bool ok = true;
    const QByteArray bytes = cp949::encode(text, &ok);
    if (!ok)
        throw UserError(QStringLiteral("메모에 저장할 수 없는 문자(이모지 등)가 있습니다. 확인요망"));
    // Notes left as they were read are not written: what another
    // workstation stored meanwhile stays.
    if (trimmedMemo(m_memo->toPlainText()) == m_shownText) {
        accept();
        return;
    }
    // The memo is set inside the callback, which leaves it to the guard to check the record before
    // anything is written.
    const GuardResult result = m_guard.write(table, [&] { table.setMemo(field, bytes); }, {});
    if (result.kind == GuardKind::Gone)
        throw UserError(result.message());
    // Neither gone nor written: the stored notes differ from those read. Both answers leave the
    // dialog open, and a yes starts over with a new guard and a new text to compare with.
    if (!result.wrote) {
        if (AskAfterMerge({kNotesCaption})) {
            loadStored();
            m_memo->moveCursor(QTextCursor::End);
        } else {
            m_guard.rebase(result.outcome);   // the next OK writes the typed notes knowingly
        }
        return;
    }
    // The write went through the table, so the caller's cursor has to reread its record to show
    // the new notes.
    MemoTable->cursor().refresh();
    accept();
}

bool TFormMemo::previewKeyPress(QKeyEvent *event)
{
    if (event->modifiers() != Qt::NoModifier)
        return false;
    if (event->key() == Qt::Key_F12) {
        m_ok->click();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        m_cancel->click();
        return true;
    }
    return false;
}

void TFormMemo::done(int result)
{
    // accept() and reject() both end here, so the window position is kept after a cancel too.
    SaveFormPosition(this, kFormName);
    QDialog::done(result);
}

} // namespace gw
