# The direction of dependency between the layers, as an allow-list: every
# project include of a file must name a header of a layer the file may use.
# The console's own files see only the device's interface (console/device.h);
# the device under it may use the whole console; the screens, the game's flow
# and the analyser see the console but not the device, not even its
# interface, except the mains that create one.
# Run as: cmake -DSRC=<src dir> -P check_layers.cmake
get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "no source directory: ${SRC}")
endif()

set(console_headers "console/[a-z0-9_]+\\.h")
set(allowed_console "${console_headers}")
set(allowed_device "${console_headers}|console/device/[a-z0-9_]+\\.h")
set(allowed_game "game/[a-z0-9_]+\\.h")
set(allowed_screens "${console_headers}|${allowed_game}|screens/[a-z0-9_]+\\.h")
set(allowed_app "${allowed_screens}|app/[a-z0-9_]+\\.h")
set(allowed_analyser "${allowed_screens}|analyser/[a-z0-9_]+\\.h")
# The entry points that create a device (the terminal's, or a browser's).
set(allowed_app_main "${allowed_app}|console/device/[a-z0-9_]+\\.h")
set(allowed_analyser_main "${allowed_analyser}|console/device/[a-z0-9_]+\\.h")
# The web edition's one module holds both programs: its main starts either.
set(allowed_app_web_main "${allowed_app_main}|analyser/[a-z0-9_]+\\.h")

set(failures "")
set(checked 0)
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
foreach(f ${files})
  if(f MATCHES "^console/device/")
    set(layer device)
  elseif(f MATCHES "^(console|game|screens|app|analyser)/")
    set(layer ${CMAKE_MATCH_1})
    if(f STREQUAL "app/web_main.cpp")
      set(layer app_web_main)
    elseif(layer MATCHES "^(app|analyser)$" AND f MATCHES "/main\\.cpp$")
      set(layer ${layer}_main)
    endif()
  else()
    list(APPEND failures "${f}: a file outside every layer")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SRC}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "^(${allowed_${layer}})$" OR
       (header STREQUAL "console/device.h" AND layer MATCHES "^(screens|app|analyser)$"))
      list(APPEND failures "${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source files under ${SRC}")
endif()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "layering broken:\n${text}")
endif()
message(STATUS "layers respected in ${checked} files")
