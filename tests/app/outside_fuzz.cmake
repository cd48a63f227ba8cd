# Answers and files from outside under AddressSanitizer and
# UndefinedBehaviorSanitizer: the HTTP reply reader, the readers of the
# phone-directory and SMS answers, and the courier area-code file with its
# wildcard match, compiled once more with the sanitizers. A longer run by
# hand: GW_FUZZ_CASES=200000 tests/outside_fuzz
add_executable(outside_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/app/outside_fuzz_main.cpp
               ${PROJECT_SOURCE_DIR}/foundation/http_reply.cpp
               ${PROJECT_SOURCE_DIR}/callerid/directory_reply.cpp
               ${PROJECT_SOURCE_DIR}/sms/sms_answer.cpp
               ${PROJECT_SOURCE_DIR}/waybills/krd_area_codes.cpp)
target_link_libraries(outside_fuzz PRIVATE gw_core Qt6::Core)
gw_fuzz_test(outside_fuzz OutsideFuzz)
