# A level built in the editor by scripted taps and drags (headless): from --edit new the end point
# moves, a gap is cut into the ground, the plank is reshaped (one edit refused for crossing
# itself), the level is test-played and won, the solver's verdict comes, the tip shows its first
# cut and the level is saved; then the saved file, played with --level-file, wins with the saved
# solution. -DEXE=plankfall -DSCRIPT=input script -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data
                        ${EXE} --headless --edit new --solver-budget 3 --input ${SCRIPT} --frames 4030
                        --screenshot ${WORK}/editor.png --log-file ${WORK}/log
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
file(READ ${WORK}/log log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the editor exited ${rc}\n${log}")
endif()
foreach(line "editor: moved the end point" "editor: cut a 240 px gap into ground1" "editor: moved the plank"
             "editor: the outline crosses itself" "editor: won with 3 stars" "editor solver: winnable"
             "editor: the tip line shows the best solution's first cut"
             "editor: saved ${WORK}/data/plankfall/levels/level-1.json and")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the editor's log lacks \"${line}\":\n${log}")
  endif()
endforeach()
set(level ${WORK}/data/plankfall/levels/level-1.json)
set(solution ${WORK}/data/plankfall/levels/level-1.solution.json)
execute_process(COMMAND ${EXE} --headless --level-file ${level} --input ${solution} --expect-win
                        --prefs ${WORK}/prefs.sqlite
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT out MATCHES "level 1: won")
  message(FATAL_ERROR "the saved level did not win with its saved solution (exit ${rc}):\n${out}\n${err}")
endif()
message(STATUS "built, played, solved, saved and won again: ${out}")
