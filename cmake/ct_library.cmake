# One library per subsystem folder, with its dependencies declared.
#
# A library's headers are reachable only through its own include root: a folder of links under
# the build tree that holds just that source folder (or just the headers it names). A file
# therefore sees another subsystem's headers only when its library depends on that subsystem, so
# an include that points up the layers is a compile error, and ct_check_library_cycles() refuses
# a cycle among the libraries' declared dependencies.
#
#   ct_library(NAME DIR folder [SOURCES file...] [HEADERS file...] [DEPS lib...] [PRIVATE_DEPS lib...])
#
# DIR is relative to the source root (headers are included as "DIR/file.h"); SOURCES and HEADERS
# are relative to DIR. HEADERS exposes only those files of DIR (a leaf header shared with a lower
# layer); without it the whole folder is exposed. Without SOURCES the library is header-only.
# PRIVATE_DEPS are used by the library's own files only: their headers do not reach its users
# (a runner's renderer and sound).

set(CT_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

function(ct_library name)
  cmake_parse_arguments(L "" "DIR" "SOURCES;HEADERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT L_DIR)
    message(FATAL_ERROR "ct_library(${name}): DIR is required")
  endif()
  set(src ${CMAKE_SOURCE_DIR}/${L_DIR})
  if(NOT IS_DIRECTORY ${src})
    message(FATAL_ERROR "ct_library(${name}): no folder ${L_DIR}")
  endif()
  set(root ${CT_INCLUDE_ROOTS}/${name})
  if(L_HEADERS)
    file(MAKE_DIRECTORY ${root}/${L_DIR})
    foreach(h ${L_HEADERS})
      if(NOT EXISTS ${src}/${h})
        message(FATAL_ERROR "ct_library(${name}): no header ${L_DIR}/${h}")
      endif()
      file(CREATE_LINK ${src}/${h} ${root}/${L_DIR}/${h} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${L_DIR} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${src} ${root}/${L_DIR} SYMBOLIC)
  endif()

  list(TRANSFORM L_SOURCES PREPEND ${src}/)
  foreach(f ${L_SOURCES})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "ct_library(${name}): no source ${f}")
    endif()
  endforeach()
  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ct_options ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    if(L_PRIVATE_DEPS)
      message(FATAL_ERROR "ct_library(${name}): a header-only library has no private dependencies")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ct_options ${L_DEPS})
  endif()
  set_property(TARGET ${name} PROPERTY CT_DEPS ${L_DEPS} ${L_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY CT_LIBRARIES ${name})
endfunction()

# Adds dependencies to a library after the fact (a backend library found later, say).
function(ct_library_depends name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  set_property(TARGET ${name} APPEND PROPERTY CT_DEPS ${ARGN})
endfunction()

# Depth-first walk of the declared dependencies among ct_library targets; a library met again on
# the current path is a cycle.
function(_ct_visit lib path)
  list(FIND path ${lib} at)
  if(NOT at EQUAL -1)
    list(SUBLIST path ${at} -1 loop)
    list(APPEND loop ${lib})
    string(REPLACE ";" " -> " loop "${loop}")
    message(FATAL_ERROR "library dependency cycle: ${loop}")
  endif()
  get_property(done GLOBAL PROPERTY CT_VISITED)
  if(${lib} IN_LIST done)
    return()
  endif()
  list(APPEND path ${lib})
  get_target_property(deps ${lib} CT_DEPS)
  get_property(libs GLOBAL PROPERTY CT_LIBRARIES)
  if(deps)
    foreach(d ${deps})
      if(d IN_LIST libs)
        _ct_visit(${d} "${path}")
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY CT_VISITED ${lib})
endfunction()

function(ct_check_library_cycles)
  get_property(libs GLOBAL PROPERTY CT_LIBRARIES)
  foreach(l ${libs})
    _ct_visit(${l} "")
  endforeach()
endfunction()
