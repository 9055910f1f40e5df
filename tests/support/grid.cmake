# Reading what grid views show, for tests of screens with grids (support_grid).
add_library(support_grid STATIC ${CMAKE_CURRENT_LIST_DIR}/GridExpect.cpp)
target_include_directories(support_grid PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_grid PUBLIC grid GTest::gtest)
