# Dates refused under a real window manager, with real message boxes.
add_executable(date_refusal ${CMAKE_CURRENT_SOURCE_DIR}/app/date_refusal.cpp)
# The window manager's close is asked for through the X connection.
find_library(GW_XCB_LIBRARY xcb REQUIRED)
target_link_libraries(date_refusal PRIVATE gw_app gw_testsupport GTest::gtest ${GW_XCB_LIBRARY})
gw_window_manager_test(app_date_refusal date_refusal)
