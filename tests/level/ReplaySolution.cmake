# Replays one stored solution headless and checks that it wins with the stars it claims, before any
# failure signal.
# -DEXE=plankfall -DLEVEL=N -DSOLUTION=file -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT EXISTS ${SOLUTION})
  message(FATAL_ERROR "level ${LEVEL} has no stored solution ${SOLUTION}")
endif()
file(READ ${SOLUTION} text)
string(JSON stars GET "${text}" stars)
string(JSON level GET "${text}" level)
if(NOT level EQUAL LEVEL)
  message(FATAL_ERROR "${SOLUTION} is for level ${level}, not ${LEVEL}")
endif()
execute_process(COMMAND ${EXE} --level ${LEVEL} --headless --input ${SOLUTION} --expect-win --log-events
                        --prefs ${WORK}/prefs.sqlite
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: plankfall exited ${rc}\n${out}\n${err}")
endif()
# A win always costs at least one slice, so at most 3 stars and at least 1.
if(NOT out MATCHES "level ${LEVEL}: won, ${stars} stars, [0-9]+ frames")
  message(FATAL_ERROR "level ${LEVEL}: expected a win with ${stars} stars, got:\n${out}")
endif()
# A win that comes after the game's failure signal still counts, but the player sees the fail hint
# first: a stored solution wins before it.
if(err MATCHES "event SET_GAME_FAIL")
  message(FATAL_ERROR "level ${LEVEL}: the stored solution wins only after the game signalled a failure")
endif()
message(STATUS "${out}")
