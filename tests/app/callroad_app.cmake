# Tests of the main window with real caller-ID ports (pseudo-terminals) and
# the notice between two processes. The main window binds the fixed notice
# port 21666, so these tests hold the UDP resource lock; the process tests
# start the built program, the lock-wait tests the record holder.
add_executable(callroad_notice_client ${CMAKE_CURRENT_SOURCE_DIR}/app/callroad_notice_client.cpp)
target_link_libraries(callroad_notice_client PRIVATE gw_app gw_testsupport)

add_executable(callroad_app_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/callroad_e2e.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/app/callroad_lock_wait.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/app/callroad_process.cpp)
target_link_libraries(callroad_app_tests PRIVATE gw_app gw_testsupport GTest::gtest GTest::gmock)
target_compile_definitions(callroad_app_tests PRIVATE
    CALLROAD_NOTICE_CLIENT="$<TARGET_FILE:callroad_notice_client>"
    CALLROAD_GWCRM="$<TARGET_FILE:gwcrm>"
    CALLROAD_VUVAD="$<TARGET_FILE_DIR:gwcrm>/vuvad"
    GW_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(callroad_app_tests callroad_notice_client gwcrm app_record_holder)
gtest_discover_tests(callroad_app_tests
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "udp21666."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;PYTHON3=/usr/bin/python3"
               RESOURCE_LOCK gw_udp_port_21666
    DISCOVERY_TIMEOUT 60)
