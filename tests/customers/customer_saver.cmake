# Helper process of the import race test: another workstation saving new
# customers through the customer save's own append.
add_executable(customers_saver ${CMAKE_CURRENT_SOURCE_DIR}/customers/customer_saver_main.cpp)
target_link_libraries(customers_saver PRIVATE gw_customers)
