# Plays one scripted swipe on a level headless; every piece it makes must get its collider (no path or
# shape refused in the log).
# -DEXE=plankfall -DLEVEL=N -DINPUT=script -DFRAMES=n -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EXE} --level ${LEVEL} --headless --input ${INPUT} --frames ${FRAMES}
                        --prefs ${WORK}/prefs.sqlite
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: plankfall exited ${rc}\n${out}\n${err}")
endif()
if(err MATCHES "paths refused|shape refused|Incorrect Split|do not add up")
  message(FATAL_ERROR "level ${LEVEL}: a piece lost its collider or the cut was refused:\n${err}")
endif()
if(NOT out MATCHES "level ${LEVEL}: (won|not won)")
  message(FATAL_ERROR "level ${LEVEL}: no result line:\n${out}")
endif()
