/*
 * Shows the real boxes and dialogs behind the Prompts interface. Each modal call builds or
 * receives its window, configures it, holds a ModalScope and then blocks in exec, so the scope
 * covers the whole time the window is open. The three file dialogs share runFileDialog and differ
 * in their mode and options. Opening a web address shows no window here and needs no scope.
 */
#include "core/prompts_qt.h"

#include "core/dialog_owner.h"
#include "core/file_dialog.h"
#include "core/title_bar.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace gw {

namespace {

// "\r" and "\r\n" break lines as on the system the texts were written for.
QString lineBreaks(QString text)
{
    // Pairs go first; otherwise the "\r" of each pair would become a second line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QWidget *owner()
{
    return OpeningWindow();
}

void onTop(QWidget *w)
{
    // Must run before the window is shown, since changing window flags hides a visible widget.
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Every modal window of the program: stacked above its opener, its title
// bar kept on the screen.
struct ModalScope {
    // The owner member is set up before the title bar call in the body. Declare the scope after
    // its window, so that it is destroyed first.
    explicit ModalScope(QWidget *window) : owner(window) { KeepTitleBarOnScreen(window); }
    DialogOwnerScope owner;
};

} // namespace

int QtPrompts::information(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, lineBreaks(text), QMessageBox::NoButton, owner());
    // Plain text shows characters such as "<" literally instead of letting Qt detect markup in the
    // message.
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Esc and the title bar's close button then act like the button.
    box.setEscapeButton(ok);
    onTop(&box);
    const ModalScope scope(&box);
    box.exec();
    // With a single button the outcome is fixed, and exec's value is not meaningful for custom
    // buttons.
    return 1;
}

bool QtPrompts::question(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, lineBreaks(text), QMessageBox::NoButton, owner());
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("예 (&Y)"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("아니오 (&N)"), QMessageBox::NoRole);
    // Enter answers yes, while Esc or closing the box answers no.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    onTop(&box);
    const ModalScope scope(&box);
    box.exec();
    // The button pointer is compared because exec returns an opaque value when buttons are added
    // by hand.
    return box.clickedButton() == yes;
}

namespace {

QString startOf(const QString &folder, const QString &fileName)
{
    if (fileName.isEmpty())
        return folder;
    return folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
}

QString runFileDialog(QFileDialog &dialog)
{
    const ModalScope scope(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string instead of failing if the list is empty.
    return dialog.selectedFiles().value(0);
}

} // namespace

QString QtPrompts::openFileName(const QString &caption, const QString &folder,
                                const QString &fileName, const QString &filter)
{
    QFileDialog dialog;
    PrepareFileDialog(dialog, caption, startOf(folder, fileName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

QString QtPrompts::saveFileName(const QString &caption, const QString &folder,
                                const QString &fileName, const QString &filter,
                                bool askOverwrite)
{
    QFileDialog dialog;
    PrepareFileDialog(dialog, caption, startOf(folder, fileName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The Qt option is phrased negatively, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !askOverwrite);
    return runFileDialog(dialog);
}

QString QtPrompts::existingFolder(const QString &caption, const QString &folder)
{
    QFileDialog dialog;
    PrepareFileDialog(dialog, caption, folder, QString());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return runFileDialog(dialog);
}

bool QtPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

int QtPrompts::execDialog(QDialog *dialog)
{
    // Stacked above the window that opened it, which gets the keys back.
    const ModalScope scope(dialog);
    // The dialog is not deleted here and remains the caller's.
    return dialog->exec();
}

} // namespace gw
