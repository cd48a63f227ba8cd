#include "core/prompts_qt.h"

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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QWidget *owner()
{
    return QApplication::activeWindow();
}

void onTop(QWidget *w)
{
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace

int QtPrompts::information(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, lineBreaks(text), QMessageBox::NoButton, owner());
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    onTop(&box);
    box.exec();
    return 1;
}

bool QtPrompts::question(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, lineBreaks(text), QMessageBox::NoButton, owner());
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("예 (&Y)"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("아니오 (&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    onTop(&box);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtPrompts::openFileName(const QString &caption, const QString &folder,
                                const QString &fileName, const QString &filter)
{
    QString start = folder;
    if (!fileName.isEmpty())
        start = folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
    return QFileDialog::getOpenFileName(owner(), caption, start, filter);
}

QString QtPrompts::saveFileName(const QString &caption, const QString &folder,
                                const QString &fileName, const QString &filter,
                                bool askOverwrite)
{
    QString start = folder;
    if (!fileName.isEmpty())
        start = folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
    const QFileDialog::Options options =
        askOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(owner(), caption, start, filter, nullptr, options);
}

QString QtPrompts::existingFolder(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(owner(), caption, folder);
}

bool QtPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

int QtPrompts::execDialog(QDialog *dialog)
{
    return dialog->exec();
}

} // namespace gw
