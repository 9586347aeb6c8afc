# A script with a bad third line: the runner exits 2, names the line on stderr and writes no
# log, because nothing ran. -DRUNNER=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/bad.script "wait 1\n# fine so far\ntap 10\nshot never\n")
execute_process(COMMAND ${RUNNER} --headless --script ${WORK}/bad.script --log ${WORK}/bad.log
                        --shots ${WORK}/shots
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "expected exit 2, got ${rc}")
endif()
if(NOT err STREQUAL "script:3: tap: expected X Y\n")
  message(FATAL_ERROR "unexpected error output: '${err}'")
endif()
if(EXISTS ${WORK}/bad.log OR EXISTS ${WORK}/shots OR NOT out STREQUAL "")
  message(FATAL_ERROR "the runner ran something before stopping at the bad line")
endif()
