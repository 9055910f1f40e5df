# Reading spreadsheets back for tests (support_workbook): FreeXL for .xls, libzip and pugixml for
# .xlsx, both independent of the workbook layer's writers.
pkg_check_modules(SUPPORT_FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(SUPPORT_LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SUPPORT_PUGIXML REQUIRED IMPORTED_TARGET pugixml)
add_library(support_workbook STATIC ${CMAKE_CURRENT_LIST_DIR}/WorkbookRead.cpp)
target_include_directories(support_workbook PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_workbook PUBLIC PkgConfig::SUPPORT_FREEXL PkgConfig::SUPPORT_LIBZIP
                      PkgConfig::SUPPORT_PUGIXML GTest::gtest)
