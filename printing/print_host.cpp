/*
 * Supplies the printing code with its folders and its printer source. Folder paths come from the
 * core and lose their trailing slashes here. Printer access goes through one shared, replaceable
 * directory object, which starts as the system's own.
 */
#include "printing/print_host.h"

#include "core/paths.h"
#include "core/server_folder.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

namespace {

QString withoutSlash(QString folder)
{
    // A lone "/" is kept, so the root folder does not become an empty path.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

std::shared_ptr<PrinterDirectory> &currentDirectory()
{
    static std::shared_ptr<PrinterDirectory> directory = std::make_shared<SystemPrinterDirectory>();
    return directory;
}

} // namespace

QString programFolder()
{
    return withoutSlash(gw::ProgramFolder());
}

QString dataFolder()
{
    return withoutSlash(gw::GetServerFolder());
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

PrinterDirectory &printerDirectory()
{
    return *currentDirectory();
}

// Replacing the directory drops this owner's hold on the old one, so references obtained earlier
// from printerDirectory() may dangle.
void setPrinterDirectory(std::shared_ptr<PrinterDirectory> directory)
{
    currentDirectory() = directory ? std::move(directory) : std::make_shared<SystemPrinterDirectory>();
}

} // namespace printing
