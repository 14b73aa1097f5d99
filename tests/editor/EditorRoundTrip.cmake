# Every level in the asset folder, opened in the editor and saved unchanged, is its file byte for
# byte. Works on a copy of the level and solution files (the editor saves into the first asset root).
# -DEXE=plankfall -DSRC=source assets -DBUILT=built assets -DSCRIPT=save script -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets)
file(COPY ${SRC}/Levels ${SRC}/solutions DESTINATION ${WORK}/assets)
file(GLOB levels ${WORK}/assets/Levels/level*.json)
set(count 0)
foreach(f ${levels})
  string(REGEX REPLACE ".*/level([0-9]+)\\.json$" "\\1" n "${f}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PLANKFALL_ASSETS=${WORK}/assets:${BUILT}:${SRC}
                          ${EXE} --headless --edit ${n} --input ${SCRIPT} --frames 10
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0 OR NOT err MATCHES "editor: saved level ${n}")
    message(FATAL_ERROR "level ${n}: the editor did not save it (exit ${rc})\n${out}\n${err}")
  endif()
  foreach(kind level plank)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/assets/Levels/${kind}${n}.json
                            ${SRC}/Levels/${kind}${n}.json RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      message(FATAL_ERROR "${kind}${n}.json changed on an unchanged save")
    endif()
  endforeach()
  math(EXPR count "${count} + 1")
endforeach()
if(count LESS 1)
  message(FATAL_ERROR "no levels found in ${SRC}/Levels")
endif()
message(STATUS "${count} levels saved unchanged, byte for byte")
