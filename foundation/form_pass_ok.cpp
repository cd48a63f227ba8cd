/*
 * Asks for a user ID and password and accepts by itself as soon as the two match. Every change of
 * the password text comes to passwordChanged; a match closes the dialog, anything else beeps and
 * leaves it open. On first show the last login ID is filled in, if there is one, and typing starts
 * in the password. The states of the two check boxes can be set and read from outside.
 */
#include "foundation/form_pass_ok.h"

#include "core/action.h"
#include "foundation/login_edit.h"
#include "foundation/txedit.h"
#include "foundation/users.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

TFormPassOk::TFormPassOk(QWidget *parent)
    : Dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormPassOk"));
    setWindowTitle(QStringLiteral("사용자 확인"));

    m_id = MakeLoginEdit(this, "EditID", false);
    m_id->setToolTip(QStringLiteral("사용자 아이디(ID)를 입력하세요"));
    // previewKeyPress takes Enter for this edit and moves the focus to the password.
    m_id->setKeyEnter(false);
    m_pass = MakeLoginEdit(this, "EditPassWord", true);
    m_pass->setToolTip(QStringLiteral("사용자 암호(Password)를 입력하세요"));
    m_msg = new QLabel(QStringLiteral("사용자 아이디와 암호를 입력하세요."), this);
    m_msg->setObjectName(QStringLiteral("LabelMsg"));
    m_showId = new QCheckBox(QStringLiteral("아이디를 자동으로 보여줍니다."), this);
    m_showId->setObjectName(QStringLiteral("CheckBoxID"));
    m_showPass = new QCheckBox(QStringLiteral("입력한 암호를 화면에 보여줍니다."), this);
    m_showPass->setObjectName(QStringLiteral("CheckBoxPass"));
    auto *close = new QPushButton(QStringLiteral("취 소"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("아이디"), this), 0, 0);
    grid->addWidget(m_id, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("암  호"), this), 1, 0);
    grid->addWidget(m_pass, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_msg);
    layout->addWidget(m_showId);
    layout->addWidget(m_showPass);
    layout->addWidget(close);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user, not from setChecked, so setBoxStates does not move the focus
    // and has to call applyMask itself.
    for (QCheckBox *box : {m_showId, m_showPass})
        connect(box, &QCheckBox::clicked, this, [this] {
            applyMask();
            m_pass->setFocus();
        });
    connect(m_id, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty())
            m_id->setFocus();
    });
    connect(m_pass, &QLineEdit::textChanged, this, guarded([this] { passwordChanged(); }));
}

void TFormPassOk::setBoxStates(bool showId, bool showPass)
{
    m_showId->setChecked(showId);
    m_showPass->setChecked(showPass);
    applyMask();
}

bool TFormPassOk::showIdChecked() const
{
    return m_showId->isChecked();
}

bool TFormPassOk::showPassChecked() const
{
    return m_showPass->isChecked();
}

void TFormPassOk::applyMask()
{
    m_pass->setEchoMode(m_showPass->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormPassOk::firstShow()
{
    const QString last = LastLoginId();
    if (!last.trimmed().isEmpty()) {
        // Filling in the ID checks nothing: the login check hangs on the password's textChanged.
        m_id->SetText(last);
        m_pass->setFocus();
    } else {
        m_id->setFocus();
    }
    applyMask();
}

void TFormPassOk::passwordChanged()
{
    // Trimming just decides whether there is anything to check; CheckLogin gets the text as typed.
    // With the password "abcd", the texts "a", "ab" and "abc" each fail and beep, and "abcd"
    // closes the dialog.
    const QString typed = m_pass->text();
    if (!typed.trimmed().isEmpty()) {
        QString message;
        if (CheckLogin(m_id->text(), typed, message)) {
            accept();
            return;
        }
        // Without a message the label keeps its earlier text.
        if (!message.isEmpty())
            m_msg->setText(message);
    } else {
        m_pass->setFocus();
    }
    QApplication::beep();
}

bool TFormPassOk::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (keyTarget() == m_id && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        m_pass->setFocus();
        return true;
    }
    return false;
}

} // namespace gw
