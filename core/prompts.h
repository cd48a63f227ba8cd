#pragma once
// The one way the program asks its user something modally: message boxes,
// yes/no questions, file and folder dialogs, opening a web address and
// running any other modal dialog. Forms never call QMessageBox, QFileDialog,
// QDialog::exec or QDesktopServices directly; they go through prompts(), so
// that tests can install a scripted implementation that answers and records
// and no test ever waits on a window.
//
// The Qt implementation is installed by default; setPrompts() replaces it
// (nullptr restores the default). Main thread only.

#include <QString>
#include <QUrl>
#include <QVariant>

class QDialog;

namespace gw {

class Prompts {
public:
    virtual ~Prompts();

    // Information box: information icon, one button "확인". Returns the
    // box's modal result (1 = OK).
    virtual int information(const QString &caption, const QString &text) = 0;

    // Question with the buttons "예 (&Y)" and "아니오 (&N)"; true only when
    // "예" was chosen (closing the box counts as no).
    virtual bool question(const QString &caption, const QString &text) = 0;

    // File dialogs. filter uses Qt's form ("설명 (*.dbf);;모든화일 (*.*)").
    // An empty result means cancelled. Without askOverwrite the save dialog
    // does not ask about an existing file (the caller asks its own question).
    virtual QString openFileName(const QString &caption, const QString &folder,
                                 const QString &fileName, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &folder,
                                 const QString &fileName, const QString &filter,
                                 bool askOverwrite = true) = 0;
    virtual QString existingFolder(const QString &caption, const QString &folder) = 0;

    // Opens a web address in the user's browser; false when that failed.
    virtual bool openUrl(const QUrl &url) = 0;

    // Runs a modal dialog (a form of ours, a print dialog, ...) and returns
    // its result (QDialog::Accepted / Rejected or a custom code).
    virtual int execDialog(QDialog *dialog) = 0;
};

// The installed prompts (the Qt implementation unless another was set).
Prompts &prompts();

// Installs p (not owned; it must outlive its installation). nullptr
// restores the Qt implementation. Returns the previously installed one
// (nullptr when that was the default).
Prompts *setPrompts(Prompts *p);

// The text a value is shown as in ShowInfoMessage: a date "YYYY.MM.DD", a
// Boolean "True"/"False", CP949 bytes as their text, an empty or missing
// value "[변수값 미지정]",
// anything else in its ordinary text form ("." as decimal separator).
QString messageValueText(const QVariant &value);

// Caption "정보", information icon, button "확인", on top of every window;
// "\r" in the text breaks lines. Returns the box's modal result (1 = OK).
int ShowInfoMessage(const QVariant &value);

// Caption "확인", buttons "예 (&Y)" and "아니오 (&N)"; true only for "예".
bool AskYesNo(const QString &message);

} // namespace gw
