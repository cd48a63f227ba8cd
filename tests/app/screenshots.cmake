# Screenshots of the main windows on a 1024 x 768 X display (Xvfb), written
# into the build folder (screenshots/*.png) for a reviewer to look at; they
# are not compared with anything. Without xvfb-run the entry is skipped.
add_executable(window_screenshots ${CMAKE_CURRENT_SOURCE_DIR}/app/window_screenshots.cpp)
target_link_libraries(window_screenshots PRIVATE gw_app gw_testsupport)
add_test(NAME app_window_screenshots
         COMMAND sh -c "command -v xvfb-run >/dev/null 2>&1 || exit 77; exec xvfb-run -a -s '-screen 0 1024x768x24' \"$0\" \"$1\""
                 $<TARGET_FILE:window_screenshots> ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(app_window_screenshots PROPERTIES
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8"
    TIMEOUT 120)
