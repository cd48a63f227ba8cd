#include "print_host.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

PrintHost &printHost()
{
    static PrintHost host;
    return host;
}

void showInfoMessage(const QString &text)
{
    if (printHost().showInfo)
        printHost().showInfo(text);
}

QString programFolder()
{
    return printHost().programFolder ? printHost().programFolder() : QDir::currentPath();
}

QString dataFolder()
{
    return printHost().dataFolder ? printHost().dataFolder() : QDir::currentPath();
}

QStringList SystemPrinterDirectory::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinterDirectory::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<QPrinter> SystemPrinterDirectory::createPrinter(const QString &name) const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!name.isEmpty())
        printer->setPrinterName(name);
    return printer;
}

namespace {
std::shared_ptr<PrinterDirectory> &currentDirectory()
{
    static std::shared_ptr<PrinterDirectory> directory = std::make_shared<SystemPrinterDirectory>();
    return directory;
}
} // namespace

PrinterDirectory &printerDirectory()
{
    return *currentDirectory();
}

void setPrinterDirectory(std::shared_ptr<PrinterDirectory> directory)
{
    currentDirectory() = directory ? std::move(directory) : std::make_shared<SystemPrinterDirectory>();
}

} // namespace printing
