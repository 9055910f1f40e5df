# Drivers of the data-aware controls and the grid for tests (support_lang): typing into a bound
# control by name, picking a lookup key, clicking grid cells, reading what a grid shows.
add_library(support_lang STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DataControls.cpp
)
target_include_directories(support_lang PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_lang PUBLIC support_vcl lang vcl db GTest::gtest)
