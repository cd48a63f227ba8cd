# The keyring round trip of the SMS password: runs the SmsKeyring tests of
# sms_tests inside a private D-Bus session with an unlocked
# gnome-keyring whose files live in a home folder of this build only.
find_program(GW_DBUS_RUN_SESSION dbus-run-session)
find_program(GW_GNOME_KEYRING_DAEMON gnome-keyring-daemon)
if(GW_DBUS_RUN_SESSION AND GW_GNOME_KEYRING_DAEMON)
  set(_home ${CMAKE_CURRENT_BINARY_DIR}/sms_keyring_home)
  add_test(NAME sms_keyring
           COMMAND ${GW_DBUS_RUN_SESSION} -- sh -c
             "rm -rf \"$HOME\" && mkdir -p \"$HOME\" \"$XDG_RUNTIME_DIR\" && chmod 700 \"$XDG_RUNTIME_DIR\" && echo pw | ${GW_GNOME_KEYRING_DAEMON} --unlock --components=secrets >/dev/null && exec \"$0\" --gtest_filter=SmsKeyring.*"
             $<TARGET_FILE:sms_tests>)
  set_tests_properties(sms_keyring PROPERTIES
      ENVIRONMENT "GW_SMS_KEYRING=1;HOME=${_home};XDG_DATA_HOME=${_home}/.local/share;XDG_RUNTIME_DIR=${_home}/run;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      RESOURCE_LOCK gw_sms_keyring_home
      TIMEOUT 120)
endif()
