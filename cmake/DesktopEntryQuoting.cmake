# Writing values into freedesktop files (desktop entries, polkit actions) from CMake scripts.

# qm_desktop_exec_argument(OUT TEXT): TEXT as one argument of a desktop entry's Exec key, ready
# to be written into the file: quoted by the Exec rules when it holds a reserved character
# (inside the quotes ", `, $ and \ get a backslash), '%' doubled, and then every backslash
# doubled again, since the Exec value is itself a string value.
function(qm_desktop_exec_argument out text)
  if(text MATCHES "[\n\r]")
    message(FATAL_ERROR "A path with a line break cannot go into a desktop entry: ${text}")
  endif()
  # The reserved characters of the Exec rules.
  if(text MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    set(quote TRUE)
  else()
    set(quote FALSE)
  endif()
  string(REPLACE "%" "%%" text "${text}")
  if(quote)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "`" "\\`" text "${text}")
    string(REPLACE "$" "\\$" text "${text}")
    set(text "\"${text}\"")
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# qm_xml_text(OUT TEXT): TEXT escaped for XML character data.
function(qm_xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
