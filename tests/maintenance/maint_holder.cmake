# Helper process of the maintenance tests: another workstation holding,
# trying or writing a table, and a program started under another name.
add_executable(maint_table_holder ${CMAKE_CURRENT_SOURCE_DIR}/maintenance/maint_holder_main.cpp)
target_link_libraries(maint_table_holder PRIVATE gw_maintenance gw_engine)
