/*
 * Plays the user's part: a test queues its answers, then the code under test calls the overrides,
 * which log to m_shown and, where a reply is needed, take the next one from a queue. Yes/no
 * answers, paths and dialog handlers have separate queues, so order matters only within each kind.
 */
#include "tests/support/scripted_prompts.h"

namespace gw::test {

ScriptedPrompts::ScriptedPrompts()
{
    // The former prompts are kept for the destructor to put back, so nested instances must end in
    // reverse order.
    m_previous = setPrompts(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    setPrompts(m_previous);
}

void ScriptedPrompts::answerYes(int times)
{
    for (int i = 0; i < times; ++i)
        m_yesNo.enqueue(true);
}

void ScriptedPrompts::answerNo(int times)
{
    for (int i = 0; i < times; ++i)
        m_yesNo.enqueue(false);
}

void ScriptedPrompts::answerFile(const QString &path)
{
    m_files.enqueue(path);
}

void ScriptedPrompts::cancelFile()
{
    // An empty path takes a place in the queue, so a planned cancel is not listed as unanswered.
    m_files.enqueue(QString());
}

void ScriptedPrompts::answerDialog(std::function<int(QDialog *)> handler)
{
    m_dialogs.enqueue(std::move(handler));
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Shown &s : m_shown) {
        if (s.kind == Shown::Information)
            out << s.text;
    }
    return out;
}

QStringList ScriptedPrompts::questions() const
{
    QStringList out;
    for (const Shown &s : m_shown) {
        if (s.kind == Shown::Question)
            out << s.text;
    }
    return out;
}

void ScriptedPrompts::clear()
{
    // Leftover answers go as well as the records; the object stays installed.
    m_yesNo.clear();
    m_files.clear();
    m_dialogs.clear();
    m_shown.clear();
    m_unanswered.clear();
    m_urls.clear();
}

int ScriptedPrompts::information(const QString &caption, const QString &text)
{
    m_shown.append({Shown::Information, caption, text});
    return 1;
}

bool ScriptedPrompts::question(const QString &caption, const QString &text)
{
    m_shown.append({Shown::Question, caption, text});
    if (m_yesNo.isEmpty()) {
        m_unanswered << text;
        return false;
    }
    return m_yesNo.dequeue();
}

QString ScriptedPrompts::nextFile(Shown::Kind kind, const QString &caption, const QString &folder)
{
    // Open, save and folder dialogs share one queue, so paths must be queued in the order the code
    // asks for them, whatever the kind.
    m_shown.append({kind, caption, folder});
    if (m_files.isEmpty()) {
        m_unanswered << caption;
        return {};
    }
    return m_files.dequeue();
}

QString ScriptedPrompts::openFileName(const QString &caption, const QString &folder, const QString &,
                                      const QString &)
{
    return nextFile(Shown::OpenFile, caption, folder);
}

QString ScriptedPrompts::saveFileName(const QString &caption, const QString &folder, const QString &,
                                      const QString &, bool)
{
    return nextFile(Shown::SaveFile, caption, folder);
}

QString ScriptedPrompts::existingFolder(const QString &caption, const QString &folder)
{
    return nextFile(Shown::Folder, caption, folder);
}

bool ScriptedPrompts::openUrl(const QUrl &url)
{
    m_shown.append({Shown::Url, QString(), url.toString()});
    m_urls << url;
    return true;
}

int ScriptedPrompts::execDialog(QDialog *dialog)
{
    const QString name = dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                                         : dialog->objectName();
    m_shown.append({Shown::Dialog, dialog->windowTitle(), name});
    if (m_dialogs.isEmpty()) {
        m_unanswered << name;
        return QDialog::Rejected;
    }
    // The handler leaves the queue before it runs, so a dialog opened from inside it gets the next
    // handler.
    const int result = m_dialogs.dequeue()(dialog);
    // The handler's return value replaces any result its button presses left, and result() then
    // agrees with it. setResult emits no signals and closes nothing.
    dialog->setResult(result);
    return result;
}

} // namespace gw::test
