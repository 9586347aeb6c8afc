# Plays the tour and fails on any error line in its event log. -DRUNNER=... -DSCRIPT=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --seed 1 --log ${WORK}/tour.log
                        --shots ${WORK}/shots
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tour exited with ${rc}:\n${err}")
endif()
file(STRINGS ${WORK}/tour.log errors REGEX "\"ev\":\"error\"")
if(errors)
  string(REPLACE ";" "\n" errors "${errors}")
  message(FATAL_ERROR "the tour logged errors:\n${errors}")
endif()
if(NOT EXISTS ${WORK}/shots/contact-sheet.png)
  message(FATAL_ERROR "the tour wrote no contact sheet")
endif()
