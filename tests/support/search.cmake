# support_search: scripts of the search dialogs for the tests of screens with lookups (pick a row,
# cancel, note what the dialog showed), and the world of the dialogs' own tests.
add_library(support_search STATIC ${CMAKE_CURRENT_LIST_DIR}/SearchDialogs.cpp)
target_include_directories(support_search PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_search PUBLIC support_shell support_lang GTest::gtest)
