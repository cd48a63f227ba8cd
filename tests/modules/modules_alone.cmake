# Each module stands alone: nothing its library links, directly or through
# its dependencies, is another module (checked here, at configure time), and
# a program linking every object of the module (whole archive, so no unused
# object escapes) builds and runs. A module's own tests/<module>/
# <module>_alone_main.cpp may run more checks; the others use one plain main.
foreach(_module IN LISTS GWCRM_MODULES)
  set(_pending gw_${_module})
  set(_seen "")
  while(_pending)
    list(POP_FRONT _pending _lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
    if(NOT TARGET ${_lib} OR _lib IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_lib})
    string(REGEX REPLACE "^gw_" "" _name "${_lib}")
    if(NOT _lib STREQUAL "gw_${_module}" AND (_name IN_LIST GWCRM_MODULES OR _name STREQUAL "app"))
      message(FATAL_ERROR "gw_${_module} must not link ${_lib}")
    endif()
    get_target_property(_deps ${_lib} INTERFACE_LINK_LIBRARIES)
    if(_deps)
      list(APPEND _pending ${_deps})
    endif()
  endwhile()

  set(_main ${CMAKE_CURRENT_SOURCE_DIR}/${_module}/${_module}_alone_main.cpp)
  if(NOT EXISTS ${_main})
    set(_main ${CMAKE_CURRENT_SOURCE_DIR}/modules/module_alone_main.cpp)
  endif()
  add_executable(${_module}_alone ${_main})
  target_compile_definitions(${_module}_alone PRIVATE GW_MODULE="${_module}")
  target_link_libraries(${_module}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,gw_${_module}>")
  add_test(NAME ${_module}_links_alone COMMAND ${_module}_alone)
  set_tests_properties(${_module}_links_alone PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endforeach()
