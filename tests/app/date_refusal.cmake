# Dates refused under a real window manager, with real message boxes.
add_executable(date_refusal ${CMAKE_CURRENT_SOURCE_DIR}/app/date_refusal.cpp)
target_link_libraries(date_refusal PRIVATE gw_app gw_testsupport GTest::gtest)
gw_window_manager_test(app_date_refusal date_refusal)
