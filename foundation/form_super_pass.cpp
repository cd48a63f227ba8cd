/*
 * Asks for a code and ends as accepted only after the right one has been typed. The code is read
 * once, when the dialog is built, and each change of the text is compared with that copy. A match
 * enables OK, which the mouse, Enter and F12 all depend on.
 */
#include "foundation/form_super_pass.h"

#include "core/ini_file.h"
#include "core/server_folder.h"
#include "core/text_routines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace gw {

// Trimming makes an entry of blanks count as unset, which systemManagerCodeSet relies on.
QString TFormSuperPass::systemManagerCode()
{
    return TrimText(IniFile(ProgramUserIniPath()).readString(QStringLiteral("SERVER"), QStringLiteral("SystemManagerCode")));
}

TFormSuperPass::TFormSuperPass(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_code(systemManagerCode())
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormSuperPass"));
    setWindowTitle(QStringLiteral("시스템관리자 패스워드"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EditPassWord"));
    m_edit->setEchoMode(QLineEdit::Password);

    auto *notice = new QLabel(QStringLiteral("홈페이지와의 연동은 개발자와 사전 협의가 필요합니다."), this);
    notice->setWordWrap(true);

    m_ok = new QPushButton(QStringLiteral("확 인[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOk"));
    // OK starts disabled although it is the default button, so Enter does nothing until the code
    // matches.
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("취 소[Esc]"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(notice);
    layout->addLayout(buttons);

    // The empty test comes first because an unset code would otherwise equal an edit that has been
    // typed in and cleared again. The comparison is exact, including case and blanks.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_code.isEmpty() && text == m_code)
            m_ok->setEnabled(true);
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormSuperPass::previewKeyPress(QKeyEvent *event)
{
    // F12 presses OK only while it is enabled.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        if (m_ok->isEnabled())
            m_ok->click();
        // F12 is reported as handled even while OK is disabled, so the key press has no other
        // effect.
        return true;
    }
    return false;
}

} // namespace gw
