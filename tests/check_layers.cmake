# Fails when a layer includes a header of a layer above it (or beside it, for
# console and game): console and game know nothing of each other or of the
# screens; the screens know nothing of the programs' mains.
# Run as: cmake -DSRC=<src dir> -P check_layers.cmake
set(forbidden_console "game/|screens/|app/|analyser/")
set(forbidden_game "console/|screens/|app/|analyser/")
set(forbidden_screens "app/|analyser/|device/terminal|device/run_on_terminal|device/key_decoder|device/renderer")
set(forbidden_app "analyser/|device/terminal_device|device/key_decoder|device/renderer")
set(failures "")
foreach(layer console game screens app)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(f ${files})
    # The terminal device itself lives under console/device and may use all of it.
    if(layer STREQUAL "app" AND f MATCHES "/main\\.cpp$")
      continue()
    endif()
    file(STRINGS ${f} includes REGEX "^#include \"")
    foreach(line ${includes})
      if(line MATCHES "#include \"(${forbidden_${layer}})")
        list(APPEND failures "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "layering broken:\n${text}")
endif()
message(STATUS "layers respected")
