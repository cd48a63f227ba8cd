# The main window of a network client listens for the caller-ID notice on
# the fixed UDP port 21666, so its menu test holds that port's lock.
add_executable(menu_network_tests ${CMAKE_CURRENT_SOURCE_DIR}/app/menu_network_client.cpp)
target_link_libraries(menu_network_tests PRIVATE gw_app gw_testsupport GTest::gtest GTest::gmock)
gtest_discover_tests(menu_network_tests
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "udp21666."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;PYTHON3=/usr/bin/python3"
               RESOURCE_LOCK gw_udp_port_21666
    DISCOVERY_TIMEOUT 60)
