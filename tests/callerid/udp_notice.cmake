# The caller-ID notice tests bind the fixed notice port 21666, so they live
# in an executable of their own whose tests hold one resource lock and never
# run in parallel with each other (or with any other test taking the lock).
add_executable(callerid_udp_tests ${CMAKE_CURRENT_SOURCE_DIR}/callerid/cid_notice_udp.cpp)
target_link_libraries(callerid_udp_tests PRIVATE gw_callerid gw_testsupport GTest::gtest GTest::gmock)
gtest_discover_tests(callerid_udp_tests
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "udp21666."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
               RESOURCE_LOCK gw_udp_port_21666
    DISCOVERY_TIMEOUT 60)
