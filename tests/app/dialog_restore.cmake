# Dialogs minimised and restored under a real window manager: openbox on a
# 1024 x 768 Xvfb display. Skipped without xvfb-run, openbox or xprop.
add_executable(dialog_restore ${CMAKE_CURRENT_SOURCE_DIR}/app/dialog_restore.cpp)
target_link_libraries(dialog_restore PRIVATE gw_app gw_testsupport GTest::gtest)
add_test(NAME app_dialog_restore
         COMMAND sh -c "command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 || exit 77; exec xvfb-run -a -s '-screen 0 1024x768x24' sh -c 'openbox & exec \"$0\"' \"$0\""
                 $<TARGET_FILE:dialog_restore>)
set_tests_properties(app_dialog_restore PROPERTIES
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8"
    TIMEOUT 180)
