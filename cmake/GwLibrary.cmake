# gw_library(<target> [DEPS <targets...>] [EXCLUDE <file names...>])
# Builds the library of the current folder from every .cpp/.h in it (not
# recursive), so adding a file needs no edit here. A folder with no sources
# yet becomes an interface library that only forwards its dependencies.
function(gw_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(_ex IN LISTS ARG_EXCLUDE)
    list(FILTER _all EXCLUDE REGEX "/${_ex}$")
  endforeach()
  set(_cpps ${_all})
  list(FILTER _cpps INCLUDE REGEX "\\.cpp$")
  if(_cpps)
    add_library(${target} STATIC ${_all})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
