# Precompiled headers: one for each kind of target, made by a small object library of that kind and
# reused by every target of the kind. The compiler skips a precompiled header made with other
# settings than the unit's (-fPIC for libraries, -fPIE for programs), so the kinds follow those
# settings, each with and without GoogleTest. Targets are found by walking the build's folders, so
# the folders' own lists need not name it.

set(KAVRO_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdlib> <cstring> <deque>
  <filesystem> <fstream> <functional> <list> <map> <memory> <mutex> <optional> <ostream> <regex>
  <set> <sstream> <stdexcept> <string> <string_view> <tuple> <unordered_map> <unordered_set>
  <utility> <variant> <vector>)
set(KAVRO_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# An object library that makes the precompiled header `name` of the given headers; program: built as
# the programs' units are (-fPIE).
function(kavro_pch_owner name program)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The unit that makes the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${source})
  if(program)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Every target of `dir` and its subfolders, in `out`.
function(kavro_targets_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kavro_targets_of(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether `target` links, directly or through the public links of the libraries it links (those
# that bring their compile options along), a library whose name matches `pattern`, in `out`.
function(kavro_links target pattern out)
  set(found OFF)
  set(seen ${target})
  set(queue ${target})
  while(queue AND NOT found)
    list(POP_FRONT queue current)
    set(links)
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    list(APPEND links ${interface})
    foreach(link IN LISTS links)
      if(link MATCHES "${pattern}")
        set(found ON)
      elseif(TARGET ${link} AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(kavro_precompile_headers)
  kavro_targets_of(${CMAKE_SOURCE_DIR} targets)
  kavro_pch_owner(kavro_pch_library OFF ${KAVRO_PCH_STD})
  kavro_pch_owner(kavro_pch_program ON ${KAVRO_PCH_STD})
  if(KAVRO_BUILD_TESTS)
    find_package(GTest REQUIRED)
    kavro_pch_owner(kavro_pch_library_gtest OFF ${KAVRO_PCH_STD} ${KAVRO_PCH_GTEST})
    kavro_pch_owner(kavro_pch_program_gtest ON ${KAVRO_PCH_STD} ${KAVRO_PCH_GTEST})
    target_link_libraries(kavro_pch_library_gtest PRIVATE GTest::gmock)
    target_link_libraries(kavro_pch_program_gtest PRIVATE GTest::gmock)
  endif()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT sources MATCHES "\\.cpp" OR own OR reused OR NOT pic)
      continue()
    endif()
    # Qt makes the programs that link it build as libraries are (-fPIC).
    kavro_links(${target} "^Qt6::" qt)
    if(type STREQUAL "EXECUTABLE" AND NOT qt)
      set(owner kavro_pch_program)
    elseif(type STREQUAL "EXECUTABLE")
      set(owner kavro_pch_library)
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      set(owner kavro_pch_library)
    else()
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links MATCHES "GTest::" AND TARGET GTest::gmock)
      set(owner ${owner}_gtest)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()
