# Widget tests of this folder drive forms with QTest (key clicks, waits).
find_package(Qt6 REQUIRED COMPONENTS Test)
cmake_language(DEFER CALL target_link_libraries foundation_tests PRIVATE Qt6::Test)
