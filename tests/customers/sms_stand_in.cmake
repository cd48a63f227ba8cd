# The SMS stand-in service as a small program for demonstrations (built
# with the tests, never run by them).
add_executable(customers_sms_stand_in ${CMAKE_CURRENT_SOURCE_DIR}/customers/sms_stand_in_main.cpp)
target_include_directories(customers_sms_stand_in PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(customers_sms_stand_in PRIVATE Qt6::Network)
