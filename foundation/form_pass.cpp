/*
 * Leads the user through a password change in stages, driven by the text changes of three edits.
 * The old password is checked at each change; once it matches, its edit is locked and the new one
 * opens, which in turn opens the confirmation. OK is enabled only while the two new entries agree,
 * and save() stores the copy taken at that moment. The user id is fixed in firstShow(), and both
 * the check and the save depend on it.
 */
#include "foundation/form_pass.h"

#include "core/action.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "foundation/login_edit.h"
#include "foundation/txedit.h"
#include "foundation/users.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace gw {

TFormPass::TFormPass(QWidget *parent)
    : Dialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormPass"));
    setWindowTitle(QStringLiteral("사용자 암호 변경"));

    m_old = MakeLoginEdit(this, "OldPassWord", true);
    m_new = MakeLoginEdit(this, "NewPassWord", true);
    m_new2 = MakeLoginEdit(this, "NewPassWord2", true);
    for (TxEdit *e : {m_old, m_new, m_new2}) {
        e->setKeyEnter(false);
        // The filter is there for eventFilter(), which acts only on the confirmation edit.
        e->installEventFilter(this);
    }
    m_msg = new QLabel(QStringLiteral("기존 암호를 입력하세요."), this);
    m_msg->setObjectName(QStringLiteral("LabelMsg"));
    m_ok = new QPushButton(QStringLiteral("확 인[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("취 소[Esc]"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("기존 암호"), m_old);
    form->addRow(QStringLiteral("변경 암호"), m_new);
    form->addRow(QStringLiteral("암호 확인"), m_new2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_msg);
    layout->addWidget(new QLabel(QStringLiteral("암호는 최대 10글자이며, 숫자와 영문(소문자)만 가능합니다."), this));
    layout->addLayout(buttons);

    setEditEnabled(m_old, true);
    setEditEnabled(m_new, false);
    setEditEnabled(m_new2, false);

    connect(m_old, &QLineEdit::textChanged, this, guarded([this] { oldChanged(); }));
    connect(m_new, &QLineEdit::textChanged, this, [this] { newChanged(); });
    connect(m_new2, &QLineEdit::textChanged, this, [this] { new2Changed(); });
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPass::setEditEnabled(TxEdit *edit, bool on)
{
    edit->setEnabled(on);
    // A style sheet background also applies to a disabled widget, so the colour has to be switched
    // together with the state.
    edit->setStyleSheet(on ? QStringLiteral("background: white")
                           : QStringLiteral("background: rgb(223, 234, 250)"));
}

void TFormPass::firstShow()
{
    m_id = LastLoginId();
    bool hasPassword = false;
    // hasPassword starts as false, so unless the lookup gets as far as setting it, the dialog
    // takes the closing branch below.
    RunAction([&] { hasPassword = UserHasPassword(m_id); });
    if (!hasPassword) {
        // Locks the only open edit until the dialog closes. The zero timer puts the message and
        // reject() off until control is back in the event loop, after the show has finished.
        setEditEnabled(m_old, false);
        // Only this dialog closes; the program goes on.
        QTimer::singleShot(0, this, [this] {
            ShowInfoMessage(QStringLiteral("설정이 변경되어, 암호를 확인할수 없습니다.\r\r"
                                           "프로그램을 종료후, 다시 실행해주십시오."));
            reject();
        });
        return;
    }
    m_old->setFocus();
}

void TFormPass::oldChanged()
{
    if (!m_old->isEnabled())
        return;
    // Runs at each change without waiting for Enter: with "ab12" as the password, "a", "ab" and
    // "ab1" fail and the fourth character moves the focus on.
    if (CheckUserPassword(m_id, m_old->text())) {
        m_msg->setText(QStringLiteral("변경할 암호를 입력해주십시오."));
        setEditEnabled(m_old, false);
        setEditEnabled(m_new, true);
        m_new->setFocus();
    } else {
        m_msg->setText(QStringLiteral("암호를 정확하게 입력해주십시오."));
    }
}

void TFormPass::newChanged()
{
    // A new password of blanks alone keeps the confirmation locked.
    setEditEnabled(m_new2, !m_new->text().trimmed().isEmpty());
    // Editing the new password sends no signal from the confirmation edit, so the comparison is
    // run here: with "ab1" in both, adding a "2" to the first turns OK off again.
    new2Changed();
}

void TFormPass::new2Changed()
{
    // Two empty edits are equal as well; the test for an enabled confirmation keeps OK off then.
    const bool same = m_new2->isEnabled() && m_new->text() == m_new2->text();
    m_ok->setEnabled(same);
    if (same) {
        m_newPassword = m_new->text();
        // With the focus on OK, the next Enter confirms.
        m_ok->setFocus();
    }
}

void TFormPass::save()
{
    if (SetUserPassword(m_id, m_newPassword))
        ShowInfoMessage(QStringLiteral("암호가 정상적으로 변경되었습니다."));
    else
        ShowInfoMessage(QStringLiteral("암호가 변경되지 않았습니다.\r\r아이디를 찾을수 없습니다. 확인요망"));
    // Reached whether or not the id was found, so the dialog closes in both cases; an exception
    // from SetUserPassword() skips it and leaves the dialog open.
    accept();
}

bool TFormPass::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter is used up here so that it moves through the edits instead of reaching the default
    // button.
    if (enter && keyTarget() == m_new) {
        m_new2->setFocus();
        return true;
    }
    // The first Enter only moves to OK, and saving takes a second one. While the entries differ
    // the key is swallowed.
    if (enter && keyTarget() == m_new2) {
        if (m_ok->isEnabled())
            m_ok->setFocus();
        return true;
    }
    if (key == Qt::Key_F12) {
        if (m_ok->isEnabled())
            m_ok->click();
        return true;
    }
    return false;
}

bool TFormPass::eventFilter(QObject *watched, QEvent *event)
{
    // Only the hint changes; the event goes on to the base class, so the edit still gets its
    // focus.
    if (event->type() == QEvent::FocusIn && watched == m_new2)
        m_msg->setText(QStringLiteral("변경암호를 다시 입력해주십시오."));
    return QDialog::eventFilter(watched, event);
}

} // namespace gw
