# Dialogs opened over the main window's strip under a real window manager.
add_executable(dialog_placement ${CMAKE_CURRENT_SOURCE_DIR}/app/dialog_placement.cpp)
target_link_libraries(dialog_placement PRIVATE gw_app gw_testsupport GTest::gtest)
gw_window_manager_test(app_dialog_placement dialog_placement)
