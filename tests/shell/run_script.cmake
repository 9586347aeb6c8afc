# Plays one regression script and compares its event log with the expected one.
# -DRUNNER=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=...
get_filename_component(out_dir ${ACTUAL} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --seed 1 --log ${ACTUAL}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the runner exited with ${rc}:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL}
                RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL} OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "the event log differs from ${EXPECTED}:\n${diff}")
endif()
