# The SMS stand-in service as a small program for demonstrations (built
# with the tests, never run by them).
add_executable(sms_stand_in ${CMAKE_CURRENT_SOURCE_DIR}/sms/sms_stand_in_main.cpp)
target_include_directories(sms_stand_in PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sms_stand_in PRIVATE Qt6::Network)
