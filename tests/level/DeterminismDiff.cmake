# A hash file with one changed line must fail the check and name that level and frame.
# -DHASHES=plankfall-hashes -DFILE=determinism.txt -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${FILE} text)
string(REGEX MATCH "level 3 frame 120 bodies [0-9]+ hash [0-9a-f]+" line "${text}")
if(NOT line)
  message(FATAL_ERROR "${FILE} has no line for level 3 frame 120")
endif()
string(REGEX REPLACE "hash [0-9a-f]+$" "hash 0000000000000000" changed "${line}")
string(REPLACE "${line}" "${changed}" text "${text}")
file(WRITE ${WORK}/determinism.txt "${text}")
execute_process(COMMAND ${HASHES} --check --level 3 --file ${WORK}/determinism.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(rc EQUAL 0 OR NOT err MATCHES "level 3 frame 120: body poses differ")
  message(FATAL_ERROR "a changed hash went unreported (exit ${rc}):\n${out}\n${err}")
endif()
