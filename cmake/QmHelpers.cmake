# qm_library(NAME [ROOMS dir...] [EXCLUDE file...] LINKS...) builds every .cpp of a folder
# (not its subfolders), plus those of the named subfolders (rooms), into one static library,
# so adding a file needs no edit of the build files. EXCLUDE names files (relative to the
# folder) that belong to a program rather than the library, such as a main block.
function(qm_library name)
  cmake_parse_arguments(ARG "" "" "ROOMS;EXCLUDE;LINKS" ${ARGN})
  set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_room ${ARG_ROOMS})
    list(APPEND _globs ${CMAKE_CURRENT_SOURCE_DIR}/${_room}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${_room}/*.h)
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${_globs})
  file(GLOB _all CONFIGURE_DEPENDS ${_globs})
  foreach(_excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
    list(REMOVE_ITEM _all ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  if(_sources)
    add_library(${name} STATIC ${_all})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    # A subsystem with no code yet still offers its target, so dependants link unchanged.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# qm_gtest(NAME [TIMEOUT seconds] [ROOMS dir...] LINKS...) builds every .cpp of a test folder,
# plus those of the named subfolders (rooms that mirror the sources' rooms), into one GoogleTest
# program. The folder's own support headers stay at its top, where the rooms' tests find them.
# TIMEOUT limits each of its tests, so that a loop that fails to end is reported in seconds
# rather than after CTest's default.
function(qm_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ROOMS;LINKS" ${ARGN})
  set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_room ${ARG_ROOMS})
    list(APPEND _globs ${CMAKE_CURRENT_SOURCE_DIR}/${_room}/*.cpp)
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${_globs})
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_ROOMS)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_TIMEOUT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  endif()
endfunction()

# qm_qttest(PREFIX LINKS...) builds every .cpp of a Qt Test folder, with the shared main of
# tests/QtTestGroupMain.cpp, into one program PREFIX, so that the folder compiles and links once.
# Each file ends with QM_TEST_MAIN(Class) (tests/QtTestRegistry.h, included into every file of
# the program); its test, PREFIX_<file name>, runs "PREFIX Class" on the offscreen platform, so
# every class still runs in a process of its own.
function(qm_qttest prefix)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${prefix} ${_sources} ${PROJECT_SOURCE_DIR}/tests/QtTestGroupMain.cpp)
  target_link_libraries(${prefix} PRIVATE ${ARG_LINKS} Qt6::Test)
  target_include_directories(${prefix} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${prefix} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/QtTestRegistry.h")
  foreach(_src ${_sources})
    get_filename_component(_base ${_src} NAME_WE)
    file(STRINGS ${_src} _main REGEX "^QM_TEST_MAIN(_APP)?\\(")
    if(NOT _main MATCHES "^QM_TEST_MAIN(_APP)?\\(([A-Za-z0-9_:]+)(, *[A-Za-z0-9_:]+)?\\)$")
      message(FATAL_ERROR "${_src} needs one QM_TEST_MAIN(Class) line")
    endif()
    add_test(NAME ${prefix}_${_base} COMMAND ${prefix} ${CMAKE_MATCH_2})
    set_tests_properties(${prefix}_${_base} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  endforeach()
endfunction()

# qm_program(TARGET) puts a program in the one folder that holds all programs, in the build
# tree (build/<preset>/bin) as when installed, since programs find their helpers (restart)
# beside their own executable.
function(qm_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
endfunction()
