#pragma once
// Printers for print tests: a directory whose printers write one PDF file
// (read back with pdftotext), and a directory without printers. Header only:
// it needs the printing layer, which only the test executables that print
// link.

#include "printing/print_host.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>

#include <memory>

namespace gw::test {

class PdfPrinterDirectory : public ::printing::PrinterDirectory {
public:
    // How the PDF's page is set up: A4 with a printer's margins and
    // resolution, or A4 at 600 dots per inch without margins (positions in
    // the PDF then follow the template's millimetres exactly). Never the
    // machine's paper size or default printer.
    enum class Page { Default, A4At600NoMargins };

    explicit PdfPrinterDirectory(QString path, QStringList names = {QStringLiteral("PDF")},
                                 QString defaultName = QStringLiteral("PDF"), Page page = Page::A4At600NoMargins)
        : m_path(std::move(path)), m_page(page), m_names(std::move(names)), m_default(std::move(defaultName))
    {
    }
    PdfPrinterDirectory(QString path, Page page)
        : PdfPrinterDirectory(std::move(path), {QStringLiteral("PDF")}, QStringLiteral("PDF"), page)
    {
    }
    QStringList printerNames() const override { return m_names; }
    QString defaultPrinterName() const override { return m_default; }
    std::unique_ptr<QPrinter> createPrinter(const QString &name) const override
    {
        created << name;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_path);
        if (m_page == Page::A4At600NoMargins) {
            printer->setResolution(600);
            printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        } else {
            printer->setResolution(1200);
            printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(4.2, 4.2, 4.2, 4.2), QPageLayout::Millimeter));
        }
        return printer;
    }

    // The names of the printers made so far, in order.
    mutable QStringList created;

private:
    QString m_path;
    Page m_page;
    QStringList m_names;
    QString m_default;
};

class NoPrinters : public ::printing::PrinterDirectory {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    // Never used by the print dialogs (they see no printers); a PDF on A4
    // all the same, so nothing reaches the machine's printers.
    std::unique_ptr<QPrinter> createPrinter(const QString &) const override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        return printer;
    }
};

} // namespace gw::test
