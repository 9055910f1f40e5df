# Stand-in database fixtures for every layer's tests (support_oracle): a fresh database per test
# made from schema/, a session, row assertions that print what was there, and the traced session
# that keeps every statement and its binds as received.
add_library(support_oracle STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OracleFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatementTrace.cpp
)
target_include_directories(support_oracle PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_oracle PUBLIC oracle rtl GTest::gtest)
