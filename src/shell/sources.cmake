# The shell: start-up, the exports and the data module; and the plug-in shared object itself.
list(APPEND KAVRO_UNIT_SOURCES
  shell/U_Datamodule_Library.cpp
  shell/KavroVendas.cpp
)

# libkavrovendas.so: every unit, hidden except the extern "C" exports; the platform layers stay
# shared so that an exception thrown inside an export reaches the host as the same type.
add_library(kavrovendas SHARED ${CMAKE_CURRENT_LIST_DIR}/KavroVendasLoad.cpp)
target_link_libraries(kavrovendas PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kavro_units>")
set_target_properties(kavrovendas PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kavrovendas PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_language(DEFER CALL set_target_properties kavro_units PROPERTIES
               CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
