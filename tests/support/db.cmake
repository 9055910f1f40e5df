# support_db: a fresh stand-in database per test with a session opened as the host would, and the
# library's database component "Data_Base" attached to it.
add_library(support_db STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DbFixture.cpp
)
target_include_directories(support_db PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_db PUBLIC db support_oracle GTest::gtest)
