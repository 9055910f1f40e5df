# Writes a test program's list of its suites and cases (--gtest_list_tests) to OUT, run after the
# program is linked. The time-out leaves room for a loaded machine: many programs list at once.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_FILE "${OUT}.new" ERROR_VARIABLE erro RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}.new")
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${rc}):\n${erro}")
endif()
file(RENAME "${OUT}.new" "${OUT}")
