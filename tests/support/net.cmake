# support_net: the loopback fakes of the outside services (cpp-httplib, HTTP or HTTPS) and the
# test certificates made with the OpenSSL API at first use.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
add_library(support_net STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FakeService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestPki.cpp
)
target_include_directories(support_net PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(support_net PUBLIC OpenSSL::SSL OpenSSL::Crypto Threads::Threads GTest::gtest
                      PRIVATE PkgConfig::HTTPLIB)
