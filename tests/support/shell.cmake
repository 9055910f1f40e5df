# support_shell: the library started as the host starts it, on a fresh stand-in database from
# schema/ with the host's session open, the host's session rows and stand-ins of the error and
# accounting packages that record their calls.
add_library(support_shell STATIC ${CMAKE_CURRENT_LIST_DIR}/ShellFixture.cpp)
target_include_directories(support_shell PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_shell PUBLIC kavro_units support_oracle support_vcl GTest::gtest)
