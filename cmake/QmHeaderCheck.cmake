# qm_check_headers(NAME FOLDERS dir... LINKS target... [INCLUDES dir...]) compiles every header
# under the named folders (of the source tree) on its own: one generated file per header that
# includes it and nothing else, in an object library that is never linked. A header that leans
# on what another header or a unity batch happened to include before it then fails the build,
# naming the header. LINKS are the libraries whose include folders and compile definitions the
# headers are compiled with (Qt, zlib, ICU, libgsf come with them); INCLUDES adds folders that a
# library keeps to itself. The generated files are rewritten only when a header comes or goes,
# so a rebuild compiles again only what an edited header touches.
function(qm_check_headers name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS;INCLUDES" ${ARGN})
  set(_globs)
  foreach(_folder ${ARG_FOLDERS})
    list(APPEND _globs ${PROJECT_SOURCE_DIR}/${_folder}/*.h)
  endforeach()
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${_globs})
  set(_units)
  foreach(_header ${_headers})
    file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_header})
    set(_unit ${CMAKE_CURRENT_BINARY_DIR}/${_relative}.cpp)
    file(CONFIGURE OUTPUT ${_unit} CONTENT "#include \"${_relative}\"\n" @ONLY)
    list(APPEND _units ${_unit})
  endforeach()
  add_library(${name} OBJECT ${_units})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${ARG_INCLUDES})
  # Each header on its own, never in a batch; nothing is linked, so moc has nothing to do; and
  # the objects are thrown away, so no time goes to optimising or describing them.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_compile_options(${name} PRIVATE -O0 -g0)
endfunction()
