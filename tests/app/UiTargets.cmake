# The executable's widget targets: --ui-map lists the widgets as JSON, a script's tap by target
# reaches the widget, and a target missing or inactive on its frame ends the run with status 2.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game out_rc out_stdout out_stderr)
  execute_process(COMMAND ${EXE} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE so ERROR_VARIABLE se TIMEOUT 120)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_stdout} "${so}" PARENT_SCOPE)
  set(${out_stderr} "${se}" PARENT_SCOPE)
endfunction()

# The map is JSON, one entry per button or toggle, with the start button where the data puts it,
# switched off behind the loading screen on the first frame.
run_game(rc map err --ui-map --prefs ${WORK}/map.sqlite)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--ui-map exited ${rc}:\n${err}")
endif()
string(JSON n LENGTH "${map}")
set(found "")
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  string(JSON path GET "${map}" ${i} path)
  if(path STREQUAL "UI_Canvas/EntrancePanel/startBtn")
    string(JSON kind GET "${map}" ${i} kind)
    string(JSON w GET "${map}" ${i} rect 2)
    string(JSON active GET "${map}" ${i} active)
    set(found "${kind} ${w} ${active}")
  endif()
endforeach()
if(NOT found STREQUAL "button 600 OFF")
  message(FATAL_ERROR "start button in the map: '${found}' (${n} widgets)")
endif()

# A tap on the start button once the entrance shows starts level 1; the map after the script
# shows the HUD's home button switched on.
file(WRITE ${WORK}/start.json
     "{\"events\":[{\"frame\":300,\"type\":\"tap\",\"target\":\"UI_Canvas/EntrancePanel/startBtn\"}]}")
run_game(rc map err --ui-map --input ${WORK}/start.json --prefs ${WORK}/start.sqlite)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tap by target exited ${rc}:\n${err}")
endif()
string(REGEX MATCH "\"path\":\"UI_Canvas/PlayInterfacePanel/homeBtn\"[^}]*\"active\":true" hud "${map}")
if(hud STREQUAL "")
  message(FATAL_ERROR "the start tap did not bring up the HUD:\n${map}")
endif()

# Missing, and inactive on its frame (the reset button hides while the tip button shows).
foreach(case "UI_Canvas/EntrancePanel/nope|no such object" "UI_Canvas/PlayInterfacePanel/resetBtn|inactive")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 target)
  list(GET parts 1 why)
  file(WRITE ${WORK}/bad.json "{\"events\":[{\"frame\":5,\"type\":\"down\",\"target\":\"${target}\"}]}")
  run_game(rc out err --headless --frames 20 --input ${WORK}/bad.json --prefs ${WORK}/bad.sqlite)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "target ${target}: exit ${rc}, not 2")
  endif()
  string(FIND "${err}" "frame 5: target '${target}': ${why}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "target ${target}: no clear message:\n${err}")
  endif()
endforeach()
