# The PL/SQL block interpreter and the stored-procedure entry, built into the oracle library.
# Included by platform/oracle/CMakeLists.txt after the oracle target exists.
target_sources(oracle PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Tokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Errors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/BlockTransaction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Interpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/Runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/plsql/CallProcedure.cpp
)

