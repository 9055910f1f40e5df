# Assertions for tests that check generated report pages (support_reports).
add_library(support_reports STATIC ${CMAKE_CURRENT_LIST_DIR}/ReportExpect.cpp)
target_include_directories(support_reports PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_reports PUBLIC reports GTest::gtest)
