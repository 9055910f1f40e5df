# Read by CTest when it starts: one test per suite of a test program, named "program:Suite" (two
# programs may have suites of one name), from the list the program wrote of its suites and cases
# once it was linked. The program's include file sets KAVRO_PROGRAM, KAVRO_LIST, KAVRO_WORKDIR,
# KAVRO_COST (per case) and KAVRO_PROPERTIES before it reads this.
get_filename_component(name "${KAVRO_PROGRAM}" NAME)
if(NOT EXISTS "${KAVRO_LIST}")
  add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
  return()
endif()
file(STRINGS "${KAVRO_LIST}" lines)
set(suites)
foreach(line IN LISTS lines)
  # "Suite." or "Prefix/Suite/0.  # TypeParam = ...", then its cases indented by two.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_${suite}" 0)
  elseif(line MATCHES "^  [^ ]")
    math(EXPR "cases_${suite}" "${cases_${suite}} + 1")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  math(EXPR cost "${cases_${suite}} * ${KAVRO_COST}")
  add_test("${name}:${suite}" "${KAVRO_PROGRAM}" "--gtest_filter=${suite}.*")
  set_tests_properties("${name}:${suite}" PROPERTIES WORKING_DIRECTORY "${KAVRO_WORKDIR}" COST ${cost} ${KAVRO_PROPERTIES})
endforeach()
