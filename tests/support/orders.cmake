# support_orders: the order world (the library synced for user VEND1, two companies, the order
# stand-ins, the order list and the least order form) for the tests of the order screens.
add_library(support_orders STATIC ${CMAKE_CURRENT_LIST_DIR}/Pedidos.cpp)
target_include_directories(support_orders PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_orders PUBLIC support_shell kavro_units GTest::gtest)
