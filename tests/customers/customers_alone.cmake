# customers/ stands without accounts/ and service/: a small program links
# every object of gw_customers (whole archive, so no unused object escapes
# the check) with nothing but the libraries customers/ itself declares, and
# runs with no ledger, consultation or waybill module registered.
add_executable(customers_alone ${CMAKE_CURRENT_SOURCE_DIR}/customers/customers_alone_main.cpp)
target_link_libraries(customers_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,gw_customers>")
add_test(NAME customers_links_alone COMMAND customers_alone)
set_tests_properties(customers_links_alone PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
# Nothing gw_customers links, directly or through its dependencies, is one
# of those modules.
set(_pending gw_customers)
set(_seen "")
while(_pending)
  list(POP_FRONT _pending _lib)
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
  if(NOT TARGET ${_lib} OR _lib IN_LIST _seen)
    continue()
  endif()
  list(APPEND _seen ${_lib})
  if(_lib MATCHES "^gw_(accounts|service|callerid|app)$")
    message(FATAL_ERROR "gw_customers must not link ${_lib}")
  endif()
  get_target_property(_deps ${_lib} INTERFACE_LINK_LIBRARIES)
  if(_deps)
    list(APPEND _pending ${_deps})
  endif()
endwhile()
