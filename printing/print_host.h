#pragma once
// What the printing library needs from the rest of the program: messages,
// the save-file question, the program and data folders, and the printers.
//
// Each entry is a replaceable function so that the program wires its own
// services in and tests answer without any window opening. The defaults show
// nothing and answer "no file", and use the system's printers.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

class QPrinter;

namespace printing {

struct PrintHost {
    // Information box (message with an OK button).
    std::function<void(const QString &text)> showInfo;
    // Save-file question: caption, starting file, filter, default suffix;
    // returns the chosen path or an empty text when cancelled.
    std::function<QString(const QString &caption, const QString &startFile,
                          const QString &filter, const QString &defaultSuffix)>
        saveFileName;
    // Per-user program folder (holds LOG and the preview file).
    std::function<QString()> programFolder;
    // Data folder (holds sys with the print templates and IMAGE).
    std::function<QString()> dataFolder;
};

// A file or printer error of a print job, with the message the user sees.
class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The process-wide host; the program fills it at start, tests per test.
PrintHost &printHost();

// Shortcuts that fall back to harmless defaults when a hook is unset.
void showInfoMessage(const QString &text);
QString programFolder();
QString dataFolder();

// The printers the dialog offers.
class PrinterDirectory {
public:
    virtual ~PrinterDirectory() = default;
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // A printer set up for the named printer (never null).
    virtual std::unique_ptr<QPrinter> createPrinter(const QString &name) const = 0;
};

// The system's printers through Qt's printer list.
class SystemPrinterDirectory : public PrinterDirectory {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::unique_ptr<QPrinter> createPrinter(const QString &name) const override;
};

// The directory in use; setPrinterDirectory(nullptr) restores the system one.
PrinterDirectory &printerDirectory();
void setPrinterDirectory(std::shared_ptr<PrinterDirectory> directory);

} // namespace printing
