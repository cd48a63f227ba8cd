# Dialogs minimised and restored under a real window manager.
add_executable(dialog_restore ${CMAKE_CURRENT_SOURCE_DIR}/app/dialog_restore.cpp)
target_link_libraries(dialog_restore PRIVATE gw_app gw_testsupport GTest::gtest)
gw_window_manager_test(app_dialog_restore dialog_restore)
