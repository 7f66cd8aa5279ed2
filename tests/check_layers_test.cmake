# The layer check itself: a small tree that respects the layers passes, and
# each include planted in it that crosses a layer makes the check fail.
# Run as: cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch dir> -P check_layers_test.cmake

# Files of a tree that respects the layers, as "path|include,include".
set(clean_tree
  "console/text_console.h|console/keys.h,console/screen.h"
  "console/text_console.cpp|console/text_console.h,console/device.h"
  "console/device/terminal_device.cpp|console/device.h,console/text_console.h"
  "game/moves.cpp|game/game_state.h"
  "screens/board.cpp|screens/board.h,console/text_console.h,game/game_state.h"
  "app/run_program.cpp|app/run_program.h,screens/title.h"
  "app/main.cpp|app/run_program.h,console/device/run_on_terminal.h"
  "app/web_main.cpp|app/run_program.h,analyser/analyser.h,console/device/web_device.h"
  "analyser/analyser.cpp|analyser/analyser.h,screens/dialog.h"
  "analyser/main.cpp|analyser/analyser.h,console/device/run_on_terminal.h")

# Includes that cross a layer, as "file|include".
set(planted
  "screens/board.cpp|console/device.h"
  "screens/board.cpp|console/device/terminal_device.h"
  "screens/board.cpp|app/run_program.h"
  "app/run_program.cpp|console/device/fake_device.h"
  "analyser/analyser.cpp|console/device/run_on_terminal.h"
  "analyser/analyser.cpp|app/run_program.h"
  "app/run_program.cpp|analyser/analyser.h"
  "console/text_console.cpp|console/device/terminal_device.h"
  "console/text_console.cpp|game/game_state.h"
  "game/moves.cpp|console/text_console.h"
  "game/moves.cpp|screens/board.h")

function(write_tree dir extra_file extra_include)
  file(REMOVE_RECURSE ${dir})
  foreach(entry ${clean_tree})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 includes)
    string(REPLACE "," ";" includes "${includes}")
    set(text "// planted\n")
    foreach(h ${includes})
      string(APPEND text "#include \"${h}\"\n")
    endforeach()
    if(path STREQUAL extra_file)
      string(APPEND text "#include \"${extra_include}\"\n")
    endif()
    file(WRITE ${dir}/${path} "${text}")
  endforeach()
endfunction()

function(run_check dir result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${dir} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(check_output "${out}${err}" PARENT_SCOPE)
endfunction()

set(problems "")
write_tree(${WORK}/clean "" "")
run_check(${WORK}/clean rc)
if(NOT rc EQUAL 0)
  list(APPEND problems "the clean tree is refused:\n${check_output}")
endif()

set(i 0)
foreach(entry ${planted})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 include)
  math(EXPR i "${i} + 1")
  write_tree(${WORK}/planted_${i} ${path} ${include})
  run_check(${WORK}/planted_${i} rc)
  if(rc EQUAL 0)
    list(APPEND problems "${path} including ${include} passes")
  elseif(NOT check_output MATCHES "${path}: #include \"${include}\"")
    list(APPEND problems "${path} including ${include} fails without naming it:\n${check_output}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the layer check passes a clean tree and refuses ${i} planted includes")
