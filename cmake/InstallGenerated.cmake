# Run by `cmake --install` after the programs are in place: writes the files that name the
# installed programs by their absolute paths (desktop entries, the polkit action) for the
# prefix actually installed to, then runs the programs' installation steps.
#
# Set by the caller: QM_RESOURCES (the source resources folder), QM_STAGE (a build folder for
# the generated files), QM_BINDIR (the programs' folder below the prefix), QM_WITH_VIEWER.
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntryQuoting.cmake)

get_filename_component(_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(_bin "${_prefix}/${QM_BINDIR}")

qm_desktop_exec_argument(QM_EXEC_MAIN "${_bin}/quarrymapperpro")
qm_desktop_exec_argument(QM_EXEC_LAUNCHER "${_bin}/quarrymapperasadmin")
qm_desktop_exec_argument(QM_EXEC_VIEWER "${_bin}/qmviewer")
qm_xml_text(QM_MAIN_PROGRAM_XML "${_bin}/quarrymapperpro")

set(_entries quarrymapperpro)
if(QM_WITH_VIEWER)
  list(APPEND _entries qmviewer)
endif()
foreach(_entry IN LISTS _entries)
  configure_file("${QM_RESOURCES}/desktop/${_entry}.desktop.in" "${QM_STAGE}/${_entry}.desktop" @ONLY)
  file(INSTALL DESTINATION "${_prefix}/share/applications" TYPE FILE FILES "${QM_STAGE}/${_entry}.desktop")
endforeach()
set(_policy com.kzrsoftware.quarrymapperpro.policy)
configure_file("${QM_RESOURCES}/polkit/${_policy}.in" "${QM_STAGE}/${_policy}" @ONLY)
file(INSTALL DESTINATION "${_prefix}/share/polkit-1/actions" TYPE FILE FILES "${QM_STAGE}/${_policy}")

# polkit reads its actions from one folder only: with another prefix the action is linked
# there when installing as root (the link is in the manifest, so uninstalling removes it), and
# otherwise the output says what to run. QM_POLKIT_ACTIONS_DIR moves that folder (tests).
set(_polkit_dir "/usr/share/polkit-1/actions")
if(DEFINED ENV{QM_POLKIT_ACTIONS_DIR})
  set(_polkit_dir "$ENV{QM_POLKIT_ACTIONS_DIR}")
endif()
set(_installed_policy "${_prefix}/share/polkit-1/actions/${_policy}")
get_filename_component(_polkit_real "${_polkit_dir}" REALPATH)
get_filename_component(_installed_real "${_prefix}/share/polkit-1/actions" REALPATH)
execute_process(COMMAND id -u OUTPUT_VARIABLE _uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR _polkit_real STREQUAL _installed_real)
  # A package links or installs the action itself; an install into /usr needs no link.
elseif(_uid STREQUAL "0")
  file(REMOVE_RECURSE "${QM_STAGE}/polkit-link")
  file(MAKE_DIRECTORY "${QM_STAGE}/polkit-link")
  file(CREATE_LINK "${_installed_policy}" "${QM_STAGE}/polkit-link/${_policy}" SYMBOLIC)
  file(INSTALL DESTINATION "${_polkit_dir}" TYPE FILE FILES "${QM_STAGE}/polkit-link/${_policy}")
else()
  string(REPLACE "'" "'\\''" _quoted "${_installed_policy}")
  message(WARNING "polkit reads actions only from ${_polkit_dir}: without the action there the program "
                  "started as Administrator cannot open the display. Run as root:\n"
                  "  ln -sf '${_quoted}' ${_polkit_dir}/\n")
endif()

# The installation step brings older settings over and records the main program's path for
# the context-menu extension in the machine's settings; the viewer's brings its own older
# custom reports over. A staged install (DESTDIR, for a package) is not on its machine yet:
# the package runs the steps when it is installed.
set(_installers quarrymapperpro)
if(QM_WITH_VIEWER)
  list(APPEND _installers qmviewer)
endif()
foreach(_program IN LISTS _installers)
  if("$ENV{DESTDIR}" STREQUAL "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            "${_bin}/${_program}" /INSTALL RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
      message(WARNING "${_bin}/${_program} /INSTALL ended with ${_result}")
    endif()
  else()
    message(STATUS "Staged install: run ${_bin}/${_program} /INSTALL on the target machine")
  endif()
endforeach()
