# customers/ stands without accounts/ and service/: a small program links
# every object of gw_customers (whole archive, so no unused object escapes
# the check) with nothing but the libraries customers/ itself declares, and
# runs with no ledger, consultation or waybill module registered.
add_executable(customers_alone ${CMAKE_CURRENT_SOURCE_DIR}/customers/customers_alone_main.cpp)
target_link_libraries(customers_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,gw_customers>")
add_test(NAME customers_links_alone COMMAND customers_alone)
set_tests_properties(customers_links_alone PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
# The libraries the program links, gw_customers' own dependencies included,
# must name neither module.
get_target_property(_customers_deps gw_customers LINK_LIBRARIES)
foreach(_dep IN LISTS _customers_deps)
  if(_dep MATCHES "^gw_(accounts|service|app)$")
    message(FATAL_ERROR "gw_customers must not link ${_dep}")
  endif()
endforeach()
