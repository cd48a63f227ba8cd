/*
 * Edits one print template as plain text. The constructor decodes the file from CP949 and turns CR
 * LF into LF for the memo, and save() undoes both steps on the way out. The window deletes itself
 * when it is closed.
 */
#include "printing/template_editor.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "printing/cell_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QWindow>

namespace printing {

// The base class gets a null parent, so the opener does not own this window and its destruction
// leaves the editor open; the QPointer then reads as null.
TemplateEditor::TemplateEditor(const QString &path, QWidget *opener)
    // A dialog-type window: only those carry their transient parent to the
    // window manager. Not modal; sizeable, with its own minimise button.
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint)
    , m_opener(opener ? opener->window() : nullptr)
    , m_path(path)
{
    setObjectName(QStringLiteral("TemplateEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("출력양식 - ") + path);

    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("MemoTemplate"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setFont(printerFont(QString(), m_memo->font().pointSizeF()));

    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QString text = cp949::decode(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_memo->setPlainText(text);
    }

    auto *saveButton = new QPushButton(QStringLiteral("저장"));
    saveButton->setObjectName(QStringLiteral("BitBtnSave"));
    auto *closeButton = new QPushButton(QStringLiteral("닫기"));
    closeButton->setObjectName(QStringLiteral("BitBtnClose"));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);
    resize(800, 600);
}

// A widget has no windowHandle() until its native window is created, so the link cannot be made in
// the constructor. The test for an existing transient parent keeps later shows from setting it
// again.
void TemplateEditor::showEvent(QShowEvent *event)
{
    // Sent before the window reaches the window system.
    if (m_opener && windowHandle() && m_opener->windowHandle() && !windowHandle()->transientParent())
        windowHandle()->setTransientParent(m_opener->windowHandle());
    QWidget::showEvent(event);
}

bool TemplateEditor::save()
{
    QString text = m_memo->toPlainText();
    // Tested before the file is opened, so refused text leaves the stored template as it was.
    if (!cp949::canEncode(text)) {
        gw::ShowInfoMessage(QStringLiteral("출력양식에 쓸 수 없는 문자가 있습니다.\r"
                                           "한글(완성형)과 한자, 영문, 숫자만 쓸 수 있습니다."));
        return false;
    }
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // QSaveFile writes to a temporary file and puts it in place only at commit(). Whichever of the
    // three steps fails, the old template stays whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(cp949::encode(text)) < 0 || !file.commit()) {
        gw::ShowInfoMessage(QStringLiteral("출력양식을 저장할 수 없습니다: ") + m_path);
        return false;
    }
    return true;
}

} // namespace printing
