# Damaged-file run of the sheet readers (.xls container and records, .xlsx):
# their sources compiled once more with AddressSanitizer and
# UndefinedBehaviorSanitizer into one small program, run as one test over the
# committed fixtures (a fixed seed, 150 cases, a time limit per
# case). A longer run by hand: GW_FUZZ_CASES=100000 tests/sheet_fuzz
add_executable(sheet_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/foundation/sheet_fuzz_main.cpp
               ${PROJECT_SOURCE_DIR}/foundation/sheet_reader.cpp
               ${PROJECT_SOURCE_DIR}/foundation/sheet_xls.cpp
               ${PROJECT_SOURCE_DIR}/foundation/sheet_xlsx.cpp
               ${PROJECT_SOURCE_DIR}/foundation/compound_file.cpp)
target_link_libraries(sheet_fuzz PRIVATE Qt6::Core PkgConfig::LIBZIP)
target_compile_definitions(sheet_fuzz PRIVATE
    GW_SHEET_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/foundation/sheets")
gw_fuzz_test(sheet_fuzz SheetFuzz)
