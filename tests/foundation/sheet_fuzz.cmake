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
target_include_directories(sheet_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sheet_fuzz PRIVATE Qt6::Core PkgConfig::LIBZIP)
target_compile_definitions(sheet_fuzz PRIVATE
    GW_SHEET_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/foundation/sheets")
set(_gw_sheet_sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_compile_options(sheet_fuzz PRIVATE ${_gw_sheet_sanitize})
target_link_options(sheet_fuzz PRIVATE ${_gw_sheet_sanitize})
add_test(NAME SheetFuzz COMMAND sheet_fuzz)
set_tests_properties(SheetFuzz PROPERTIES TIMEOUT 300
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
