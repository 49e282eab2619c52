# Run by `make uninstall` (cmake -DQM_BUILD=<build folder> -P cmake/Uninstall.cmake): removes
# what `cmake --install` wrote, as its install_manifest.txt lists it (the link to the polkit
# action included), and first has the installed main program remove the entries it wrote into
# the file managers' folder menus, which would otherwise start a program that is gone. Folders
# of our own left empty go too; the settings stay, since they are the user's. Entries the
# program could not remove are named in a warning (its exit code is not 0 then), and the files
# are removed all the same.
if(NOT QM_BUILD)
  set(QM_BUILD "${CMAKE_CURRENT_LIST_DIR}/../build/default")
endif()
set(_manifest "${QM_BUILD}/install_manifest.txt")
if(NOT EXISTS "${_manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${_manifest} does not exist (it is written by make install).")
endif()
file(STRINGS "${_manifest}" _files)

foreach(_file IN LISTS _files)
  if(_file MATCHES "/bin/quarrymapperpro$" AND EXISTS "${_file}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY "${_file}" /UNINSTALL
                    RESULT_VARIABLE _result ERROR_VARIABLE _said)
    if(NOT _result EQUAL 0)
      message(WARNING "${_file} /UNINSTALL ended with ${_result}:\n${_said}")
    endif()
    # Under sudo the entries to remove are those of the user who asked.
    execute_process(COMMAND id -u OUTPUT_VARIABLE _uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(_uid STREQUAL "0" AND NOT "$ENV{SUDO_USER}" STREQUAL "" AND NOT "$ENV{SUDO_USER}" STREQUAL "root")
      execute_process(COMMAND getent passwd "$ENV{SUDO_USER}" OUTPUT_VARIABLE _entry OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REPLACE ":" ";" _fields "${_entry}")
      list(LENGTH _fields _count)
      if(_count GREATER 5)
        list(GET _fields 5 _home)
        execute_process(COMMAND runuser -u "$ENV{SUDO_USER}" -- env -i "HOME=${_home}" "PATH=/usr/bin:/bin"
                                "${_file}" /UNINSTALL RESULT_VARIABLE _result ERROR_VARIABLE _said)
        if(NOT _result EQUAL 0)
          message(WARNING "${_file} /UNINSTALL as $ENV{SUDO_USER} ended with ${_result}:\n${_said}")
        endif()
      endif()
    endif()
  endif()
endforeach()

foreach(_file IN LISTS _files)
  if(EXISTS "${_file}" OR IS_SYMLINK "${_file}")
    file(REMOVE "${_file}")
    message(STATUS "Removed: ${_file}")
  endif()
  # Our own folders (share/quarrymapper, lib/quarrymapper and what they hold) once empty.
  get_filename_component(_dir "${_file}" DIRECTORY)
  while(_dir MATCHES "/quarrymapper(/|$)" AND IS_DIRECTORY "${_dir}")
    file(GLOB _left "${_dir}/*" "${_dir}/.*")
    if(_left)
      break()
    endif()
    execute_process(COMMAND rmdir "${_dir}")
    get_filename_component(_dir "${_dir}" DIRECTORY)
  endwhile()
endforeach()
