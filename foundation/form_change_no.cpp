/*
 * Asks for a replacement key and hands it back once it is neither blank nor already in the table.
 * firstShow() notes the record numbers and fills the fields, check() decides on OK, and done()
 * stores the tick box whichever way the dialog ends. The caller sets KeyTable, KeyFieldName and
 * OldNumber before the dialog opens, and uses NewNumber only when the result is Accepted, since a
 * cancel leaves it untouched.
 */
#include "foundation/form_change_no.h"

#include "core/action.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {
const QString kOption = QStringLiteral("xChangeNo");
}

TFormChangeNo::TFormChangeNo(QWidget *parent)
    : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormChangeNo"));
    setWindowTitle(QStringLiteral("고유번호(관리번호,고객번호,접수번호)변경"));

    m_before = new TxEdit(this);
    m_before->setObjectName(QStringLiteral("xEditBNo"));
    m_before->setReadOnly(true);
    m_after = new TxEdit(this);
    m_after->setObjectName(QStringLiteral("xEditANo"));
    m_after->setInputMethodHints(Qt::ImhPreferLatin);
    m_after->installEventFilter(this);
    m_move = new QCheckBox(QStringLiteral("고유번호 변경후에 변경이전의 다음위치로 이동"), this);
    m_move->setObjectName(QStringLiteral("CheckBoxPos"));
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("LabelResult"));
    m_result->setStyleSheet(QStringLiteral("color: red"));

    m_ok = new QPushButton(QStringLiteral("확 인[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취 소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { check(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("변경전"), m_before);
    form->addRow(QStringLiteral("변경후"), m_after);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_move);
    layout->addWidget(m_result);
    layout->addLayout(buttons);
}

int TFormChangeNo::keyWidth() const
{
    if (KeyTable && KeyTable->isOpen()) {
        const int field = KeyTable->table().fieldIndex(KeyFieldName);
        if (field >= 0)
            return KeyTable->table().field(field).width;
    }
    // Stands in as the width when no table is open or it lacks the field.
    return 10;
}

QString TFormChangeNo::padded(const QString &text) const
{
    // Surrounding blanks go first, so "1234" typed with a blank after it becomes six blanks and
    // "1234" in a width of 10.
    return PadLeftWith(TrimText(text), keyWidth(), QLatin1Char(' '));
}

void TFormChangeNo::firstShow()
{
    if (KeyTable && KeyTable->isOpen()) {
        gwdb::Cursor &cursor = KeyTable->cursor();
        // This is the table's own cursor, and it is left on the following record, so the caller
        // has to go back to CurrentRecNo before rewriting the key. On the last record next()
        // fails, and NextRecNo is that last record itself.
        CurrentRecNo = cursor.recno();
        if (!cursor.next())
            cursor.last();
        NextRecNo = cursor.recno();
    }
    m_result->clear();
    m_move->setChecked(ReadFoundOption(kOption, false) != 0);
    m_before->SetText(OldNumber);
    // The new key can never be longer than the key field.
    m_after->setMaxLength(keyWidth());
    m_after->Clear();
    m_after->setFocus();
}

void TFormChangeNo::check()
{
    // Padded again here, because F12 clicks OK without taking the focus from the field, so the
    // FocusOut padding may not have run.
    const QString number = padded(m_after->Text());
    bool accepted = false;
    if (IsBlankDate(number)) {
        m_result->setText(QStringLiteral("변경후 고유번호가 공백이므로 작업이 불가능합니다."));
    } else {
        // Sought over the whole tag on a cursor of its own (the key is
        // padded to its full width, so only the whole key matches): the
        // caller's filter or scope must not hide a record that has it.
        if (SeekKey(*KeyTable, KeyFieldName, number, false) != 0) {
            // Typing the old number again ends here too while a record still carries it.
            m_result->setText(QStringLiteral("변경후 고유번호가 이미 존재하므로 작업이 불가능합니다."));
        } else {
            // Set before accept(), so it is in place when the dialog reports that it finished.
            NewNumber = number;
            accepted = true;
        }
    }
    if (accepted) {
        accept();
    } else {
        m_after->setFocus();
        m_after->selectAll();
    }
}

bool TFormChangeNo::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_ok->click();
        return true;
    }
    return false;
}

bool TFormChangeNo::eventFilter(QObject *watched, QEvent *event)
{
    // Shows the number as it will be stored once the field is left. An empty field stays empty
    // instead of filling with blanks, and the event still goes on to the base.
    if (watched == m_after && event->type() == QEvent::FocusOut) {
        const QString text = m_after->Text();
        if (!TrimText(text).isEmpty())
            m_after->SetText(padded(text));
    }
    return QDialog::eventFilter(watched, event);
}

void TFormChangeNo::done(int result)
{
    WriteFoundOption(kOption, m_move->isChecked() ? 1 : 0, false);
    MoveToNext = m_move->isChecked();
    QDialog::done(result);
}

} // namespace gw
