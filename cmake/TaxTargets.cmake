# One helper per kind of target. Sources are found by folder so that adding a
# file needs no edit here; dependencies are always spelled out by the caller.

set(TAX_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Collects the C++ sources below DIR (recursively), leaving out sub-folders
# named in EXCLUDE (relative to DIR).
function(tax_collect_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER found EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The warnings of our own code, and Qt's meta-object compiler when `qt` is true.
function(tax_target_defaults name qt)
  target_compile_options(${name} PRIVATE ${TAX_WARNINGS})
  if(qt)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# tax_add_library(NAME DIR <folder> [EXCLUDE sub...] [DEPS targets...] [QT])
# A static library of one subsystem folder. Headers are included by their
# path below src/ (#include "foundation/values/currency.h").
function(tax_add_library name)
  cmake_parse_arguments(ARG "QT" "DIR" "EXCLUDE;DEPS;SOURCES" ${ARGN})
  tax_collect_sources(srcs "${ARG_DIR}" EXCLUDE ${ARG_EXCLUDE})
  list(APPEND srcs ${ARG_SOURCES})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # A folder with headers only (or none yet) still gives a target to link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tax_target_defaults(${name} "${ARG_QT}")
endfunction()

# tax_add_test(NAME DIR <folder> [EXCLUDE sub...] DEPS targets... [QT])
# One GoogleTest program per test folder, each test registered with ctest.
function(tax_add_test name)
  cmake_parse_arguments(ARG "QT" "DIR" "EXCLUDE;DEPS" ${ARGN})
  tax_collect_sources(srcs "${ARG_DIR}" EXCLUDE ${ARG_EXCLUDE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  tax_target_defaults(${name} "${ARG_QT}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C")
endfunction()

# tax_add_program(NAME SOURCES files... DEPS targets...)
function(tax_add_program name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE TAX_BUILD_NUMBER="${TAX_BUILD_NUMBER}")
  tax_target_defaults(${name} "${ARG_QT}")
endfunction()

# tax_add_benchmark(NAME SOURCES files... DEPS targets...): built, never run by ctest.
function(tax_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  tax_target_defaults(${name} FALSE)
endfunction()
