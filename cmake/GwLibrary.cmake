# gw_library(<target> [DEPS <targets...>] [EXCLUDE <file names...>])
# Builds the library of the current folder from every .cpp/.h in it (not
# recursive), so adding a file needs no edit here. The one include root is
# the source root: includes name their folder ("engine/table.h"). A folder with no sources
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
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # When the folder's file list changes (the glob finds a new Q_OBJECT
    # header), make automoc run again: its own dependencies only name the
    # files it read last time, so a new header would never be moc'ed.
    set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
    set(_old "")
    if(EXISTS ${_list})
      file(READ ${_list} _old)
    endif()
    if(NOT _old STREQUAL "${_all}")
      file(WRITE ${_list} "${_all}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
