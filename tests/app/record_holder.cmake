# Helper process of the customer command tests: another workstation holding
# one record lock of a table.
add_executable(app_record_holder ${CMAKE_CURRENT_SOURCE_DIR}/app/record_holder_main.cpp)
target_link_libraries(app_record_holder PRIVATE gw_engine)
