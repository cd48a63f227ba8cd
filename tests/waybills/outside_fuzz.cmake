# Answers and files from outside under AddressSanitizer and
# UndefinedBehaviorSanitizer: the HTTP reply reader and the courier
# area-code file with its wildcard match, compiled once more with the
# sanitizers. A longer run by hand: GW_FUZZ_CASES=200000 tests/outside_fuzz
add_executable(outside_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/waybills/outside_fuzz_main.cpp
               ${PROJECT_SOURCE_DIR}/foundation/http_reply.cpp
               ${PROJECT_SOURCE_DIR}/waybills/krd_area_codes.cpp)
target_include_directories(outside_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(outside_fuzz PRIVATE gw_core Qt6::Core)
set(_gw_outside_sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_compile_options(outside_fuzz PRIVATE ${_gw_outside_sanitize})
target_link_options(outside_fuzz PRIVATE ${_gw_outside_sanitize})
add_test(NAME OutsideFuzz COMMAND outside_fuzz)
set_tests_properties(OutsideFuzz PROPERTIES TIMEOUT 300
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
