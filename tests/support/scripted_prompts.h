#pragma once
// Prompts for tests: installs itself while it lives, answers from queues,
// records every message and question, and never opens a window.
// A question, file dialog or modal dialog with no queued answer is answered
// "no" / cancelled and recorded in unanswered().

#include "core/prompts.h"

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

namespace gw::test {

class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        enum Kind { Information, Question, OpenFile, SaveFile, Folder, Url, Dialog } kind;
        QString caption;
        QString text; // message, question, start folder, address or dialog class/objectName
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    // Queued answers, used in order.
    void answerYes(int times = 1);
    void answerNo(int times = 1);
    void answerFile(const QString &path); // open/save file dialog and folder dialog
    void cancelFile();
    // A handler for the next modal dialog: it may fill the dialog's controls
    // and press its buttons; its return value is the dialog's result.
    void answerDialog(std::function<int(QDialog *)> handler);

    // Everything shown, in order.
    const QList<Shown> &shown() const { return m_shown; }
    // The texts of the information messages only.
    QStringList messages() const;
    QStringList questions() const;
    // Questions and dialogs that found no queued answer.
    const QStringList &unanswered() const { return m_unanswered; }
    QList<QUrl> openedUrls() const { return m_urls; }
    void clear();

    int information(const QString &caption, const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &fileName,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &fileName,
                         const QString &filter, bool askOverwrite = true) override;
    QString existingFolder(const QString &caption, const QString &folder) override;
    bool openUrl(const QUrl &url) override;
    int execDialog(QDialog *dialog) override;

private:
    QString nextFile(Shown::Kind kind, const QString &caption, const QString &folder);

    Prompts *m_previous = nullptr;
    QQueue<bool> m_yesNo;
    QQueue<QString> m_files; // empty string = cancel
    QQueue<std::function<int(QDialog *)>> m_dialogs;
    QList<Shown> m_shown;
    QStringList m_unanswered;
    QList<QUrl> m_urls;
};

} // namespace gw::test
