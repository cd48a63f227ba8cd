# The receivable written back by the customer form when two workstations
# save in one customer's ledger: the customer form with the real receipts
# window, so this executable links the ledger module beside the customers
# module (the customers tests themselves stand alone).
add_executable(customers_receivables_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/customers/receivables_two_workstations.cpp)
target_link_libraries(customers_receivables_tests PRIVATE gw_customers gw_ledger gw_testsupport
    GTest::gtest GTest::gmock)
target_compile_definitions(customers_receivables_tests PRIVATE
    GW_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/customers" GW_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
gtest_discover_tests(customers_receivables_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;PYTHON3=/usr/bin/python3"
    DISCOVERY_TIMEOUT 60)
