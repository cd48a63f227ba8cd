// Linked into every test executable whose code can print: each test starts
// with a printer layer that has no printers, whatever printers, default
// printer or paper size the machine has. A test that prints to a printer
// sets its own directory (pdf_printer.h); the next test starts again
// without printers, even when a test put the system's printers back.
#include "printing/print_host.h"
#include "tests/support/pdf_printer.h"

#include <gtest/gtest.h>

namespace {

void useNoPrinters()
{
    printing::setPrinterDirectory(std::make_shared<gw::test::NoPrinters>());
}

class NoSystemPrinters : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { useNoPrinters(); }
    void OnTestEnd(const ::testing::TestInfo &) override { useNoPrinters(); }
};

const bool installed = [] {
    useNoPrinters();
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoSystemPrinters);
    return true;
}();

} // namespace
