# The PL/SQL block interpreter, the stored-procedure entry and the demo registrations, built into
# the oracle library. Included by platform/oracle/CMakeLists.txt after the oracle target exists.
target_sources(oracle PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Tokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Errors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/BlockTransaction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Interpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/CallProcedure.cpp
)

# The demo objects' script is compiled in, so the demo set-up needs no file at run time.
set(KAVRO_DEMO_SQL_FILE ${CMAKE_CURRENT_LIST_DIR}/src/demo/demo_objects.sql)
file(READ ${KAVRO_DEMO_SQL_FILE} KAVRO_DEMO_SQL)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KAVRO_DEMO_SQL_FILE})
configure_file(${CMAKE_CURRENT_LIST_DIR}/src/demo/DemoScript.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/DemoScript.cpp @ONLY)
target_sources(oracle PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/demo/DemoPackages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/demo/DemoOrderPackages.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/DemoScript.cpp
)
