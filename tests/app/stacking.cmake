# Dialogs above the windows that stay on top, under a real window manager:
# openbox on a 1024 x 768 Xvfb display. Skipped without xvfb-run or openbox.
add_executable(window_stacking ${CMAKE_CURRENT_SOURCE_DIR}/app/window_stacking.cpp)
target_link_libraries(window_stacking PRIVATE gw_app gw_testsupport)
add_test(NAME app_window_stacking
         COMMAND sh -c "command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 || exit 77; exec xvfb-run -a -s '-screen 0 1024x768x24' sh -c 'openbox & exec \"$0\"' \"$0\""
                 $<TARGET_FILE:window_stacking>)
set_tests_properties(app_window_stacking PROPERTIES
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8"
    TIMEOUT 180)

# Report commands of the windows that stay on top whose print dialog follows
# another dialog (the consultation desk's message, the reservation desk's
# period): the print dialog and its template editor stand above the desk.
add_executable(report_dialog_stacking ${CMAKE_CURRENT_SOURCE_DIR}/app/report_dialog_stacking.cpp)
target_link_libraries(report_dialog_stacking PRIVATE gw_app gw_testsupport)
add_test(NAME app_report_dialog_stacking
         COMMAND sh -c "command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 || exit 77; exec xvfb-run -a -s '-screen 0 1024x768x24' sh -c 'openbox & exec \"$0\"' \"$0\""
                 $<TARGET_FILE:report_dialog_stacking>)
set_tests_properties(app_report_dialog_stacking PROPERTIES
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8"
    TIMEOUT 180)
