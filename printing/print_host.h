#pragma once
// What the printing library takes from the rest of the program: the folders
// it writes to and reads from, and the printers it may use.
//
// Messages and file questions go through the core's prompts; errors are the
// core's user errors carrying the message to show.

#include "core/gw_error.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;

namespace printing {

using PrintError = gw::UserError;

// The program folder (without a trailing '/'): holds LOG and REPORT.BAK.
QString programFolder();

// The data folder (without a trailing '/'): holds sys (print templates) and
// IMAGE (the seal).
QString dataFolder();

// The printers the print dialog offers.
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
