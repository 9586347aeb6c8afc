# Plays a runner script headless and compares its event log with the expected one; on a
# difference the test fails and the diff shows what changed.
execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --seed 1 --log ${LOG}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the runner failed (${status}) on ${SCRIPT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${LOG} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  execute_process(COMMAND diff -u ${EXPECTED} ${LOG})
  message(FATAL_ERROR "the event log differs from ${EXPECTED}")
endif()
