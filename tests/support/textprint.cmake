# Printer assertions for tests that check printed pages (support_textprint).
add_library(support_textprint STATIC ${CMAKE_CURRENT_LIST_DIR}/PrinterExpect.cpp)
target_include_directories(support_textprint PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_textprint PUBLIC textprint GTest::gtest)
