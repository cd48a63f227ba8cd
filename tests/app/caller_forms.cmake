# The keys after a form opened from the caller-ID window closes, under a
# real window manager: openbox on a 1024 x 768 Xvfb display. Skipped without
# xvfb-run or openbox.
add_executable(caller_forms_keys ${CMAKE_CURRENT_SOURCE_DIR}/app/caller_forms_keys.cpp)
target_link_libraries(caller_forms_keys PRIVATE gw_app gw_testsupport)
add_test(NAME app_caller_forms_keys
         COMMAND sh -c "command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 || exit 77; exec xvfb-run -a -s '-screen 0 1024x768x24' sh -c 'openbox & exec \"$0\"' \"$0\""
                 $<TARGET_FILE:caller_forms_keys>)
set_tests_properties(app_caller_forms_keys PROPERTIES
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8"
    TIMEOUT 300)
