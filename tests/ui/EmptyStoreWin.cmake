# The game from an empty store, headless: loading screen, entrance, start, and level 1 won from its
# stored solution (played once slicing opens). The start tap names its widget, so a start button
# that is not shown on that frame ends the run with status 2.
# -DEXE=plankfall -DSCRIPT=start-level1.json -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EXE} --headless --frames 900 --prefs ${WORK}/prefs.sqlite --input ${SCRIPT} --log-events
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "plankfall exited ${rc}\n${err}")
endif()
foreach(line "event INIT_UI" "StartGame按钮被点击" "event SET_LEVEL_TEXT \\[1\\]" "event SET_TIPSBTN_HIDE"
             "event SET_GAME_SUCCEED \\[1, 3, 1\\]")
  if(NOT err MATCHES "${line}")
    message(FATAL_ERROR "missing \"${line}\" in the log:\n${err}")
  endif()
endforeach()
message(STATUS "level 1 won from the menus")
