# Form and dialog drivers for tests (support_vcl): scripted dialogs, scripted modal forms, a user's
# actions on a form by component name, and a fixture that leaves the application clean.
add_library(support_vcl STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ScriptedDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormDriver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VclFixture.cpp
)
target_include_directories(support_vcl PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_vcl PUBLIC vcl GTest::gtest)
