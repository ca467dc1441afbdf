# One helper per kind of target. Sources are found by folder so that adding a
# file needs no edit here; dependencies are always spelled out by the caller.

set(TAX_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Build speed: every library and test program compiles as unity batches, and
# the test programs and Qt targets use precompiled headers. Batches stay small
# enough that three jobs fit in a few gigabytes.
option(TAX_UNITY_BUILD "Compile each target's sources in unity batches" ON)
# A library's batch spends most of its compile on the headers it shares with
# the other batches (Qt, the storage, the framework): twice as many sources
# per batch cost about 40 % less in all from 8 to 16, and about a sixth less
# from 16 to 32 (under 1 GB a compile job).
set(TAX_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch")
# Unoptimised test sources spend most of their compile parsing the same Qt,
# GoogleTest and storage headers: a test program compiles in few large batches
# (two batches of 32 cost about 28 % more than one of 64).
set(TAX_TEST_UNITY_BATCH_SIZE 64 CACHE STRING "Sources per unity batch of a test program")
option(TAX_PRECOMPILED_HEADERS "Precompile the GoogleTest and Qt headers" ON)

# ccache caches compiles that use a precompiled header only when told that
# the header's time stamps and predefined macros may be ignored.
if(CCACHE_PROGRAM)
  set(tax_ccache_launcher env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${tax_ccache_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${tax_ccache_launcher})
endif()

set(TAX_QT_PCH <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QList>
    <QtGui/QKeyEvent> <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
    <QtWidgets/QPushButton> <QtWidgets/QLayout>)
set(TAX_TEST_PCH <gtest/gtest.h> <gmock/gmock.h>)

# Test programs spend their time in the libraries and the database engine, not
# in their own code: in the default build they compile unoptimised and without
# debug information, which is markedly cheaper. Debug and sanitizer builds keep
# their flags.
set(TAX_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0> $<$<CONFIG:RelWithDebInfo>:-g0>)

# The generated rows of the tables and the table writers are thousands of
# small functions around std::string and shared state; the optimiser takes a
# quarter of their compile and the program waits on the database, not on them.
# They compile unoptimised in the default build (the other generated sources,
# the view rows among them, spend their time parsing and instantiating, where
# the level makes no difference).
set(TAX_GENERATED_UNOPTIMISED "table_rows_[0-9]+\\.cpp$|/table_writers\\.cpp$")

# lld links far faster than the default linker; used wherever it is installed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TAX_HAVE_LLD)
if(TAX_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Unity batches for one target (its own sources only: generated code from
# other folders is batched by its own target), of batch_size sources.
function(tax_target_unity name batch_size)
  if(TAX_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()

# Precompiled headers: the test framework for test programs, Qt for Qt targets.
# Each kind of target compiles its header once, in a small host target of its
# own, and every target of that kind reuses it: the flags and definitions that
# reach the headers (Qt's, the test framework's, -fPIC) are the host's too.
function(tax_pch_host kind qt test)
  set(host tax_pch_${kind})
  if(TARGET ${host})
    return()
  endif()
  add_library(${host} OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch_host.cpp")
  set(headers)
  if(test)
    list(APPEND headers ${TAX_TEST_PCH})
    target_link_libraries(${host} PRIVATE GTest::gmock GTest::gtest_main)
    target_compile_definitions(${host} PRIVATE
      TAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    # Test programs that reach Qt only through a library get Qt's -fPIC; all
    # of them take it, so that one header serves them all.
    target_compile_options(${host} PRIVATE -fPIC ${TAX_TEST_COMPILE_OPTIONS})
  endif()
  if(qt)
    list(APPEND headers ${TAX_QT_PCH})
    target_link_libraries(${host} PRIVATE Qt6::Widgets)
  endif()
  target_compile_options(${host} PRIVATE ${TAX_WARNINGS})
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

function(tax_target_pch name qt test)
  if(NOT TAX_PRECOMPILED_HEADERS OR NOT (qt OR test))
    return()
  endif()
  set(kind)
  if(test)
    string(APPEND kind test)
  endif()
  if(qt)
    string(APPEND kind qt)
  endif()
  tax_pch_host(${kind} "${qt}" "${test}")
  target_precompile_headers(${name} REUSE_FROM tax_pch_${kind})
  # Every source that loads the header pays a few seconds for it, even an
  # empty one; the meta-object compiler's collected source of a target is
  # mostly empty, or includes a few headers of its own, so it goes without.
  if(qt)
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp"
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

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

# tax_add_library(NAME DIR <folder> [EXCLUDE sub...] [LAYERS sub...] [DEPS targets...] [QT])
# A static library of one subsystem folder. Headers are included by their
# path below src/ (#include "ground/values/currency.h"). LAYERS, read by
# scripts/check-layers, orders the folder's sub-folders lowest first.
function(tax_add_library name)
  cmake_parse_arguments(ARG "QT" "DIR" "EXCLUDE;LAYERS;DEPS;SOURCES" ${ARGN})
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
  # Generated code comes in a few large sources already; they stay whole.
  if(ARG_SOURCES)
    set_source_files_properties(${ARG_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    set(unoptimised ${ARG_SOURCES})
    list(FILTER unoptimised INCLUDE REGEX "${TAX_GENERATED_UNOPTIMISED}")
    if(unoptimised)
      set_source_files_properties(${unoptimised} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0>)
    endif()
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tax_target_defaults(${name} "${ARG_QT}")
  tax_target_unity(${name} ${TAX_UNITY_BATCH_SIZE})
  tax_target_pch(${name} "${ARG_QT}" FALSE)
endfunction()

# The compile of test code: its definitions, flags, batches and precompiled
# header, the same for test programs and the helpers they share.
function(tax_test_compile name qt)
  target_compile_definitions(${name} PRIVATE
    TAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_compile_options(${name} PRIVATE -fPIC ${TAX_TEST_COMPILE_OPTIONS})
  tax_target_defaults(${name} "${qt}")
  tax_target_unity(${name} ${TAX_TEST_UNITY_BATCH_SIZE})
  tax_target_pch(${name} "${qt}" TRUE)
endfunction()

# tax_add_test(NAME DIR <folder> [EXCLUDE sub...] DEPS targets... [QT])
# One GoogleTest program per test folder, each of its suites registered with ctest.
function(tax_add_test name)
  cmake_parse_arguments(ARG "QT" "DIR" "EXCLUDE;DEPS" ${ARGN})
  tax_collect_sources(srcs "${ARG_DIR}" EXCLUDE ${ARG_EXCLUDE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  tax_test_compile(${name} "${ARG_QT}")
  # Backups and restores check themselves in a program of their own.
  add_dependencies(${name} qv-trial-restore)
  # One ctest test per GoogleTest suite, listed when the program is built.
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>" -D "TEST_NAME=${name}"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "CTEST_FILE=${suites_file}"
            -D "TEST_TEMPLATES=${PROJECT_BINARY_DIR}/test-templates"
            -P "${PROJECT_SOURCE_DIR}/cmake/TaxTestSuites.cmake"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# tax_add_test_support(NAME SOURCES files... [INCLUDE dirs...] DEPS targets... [QT])
# Test helpers that several test programs share, compiled once as an object
# library with the test programs' flags; a program links it by NAME.
function(tax_add_test_support name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;INCLUDE;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src" ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gmock GTest::gtest)
  tax_test_compile(${name} "${ARG_QT}")
endfunction()

# tax_add_program(NAME SOURCES files... DEPS targets...)
function(tax_add_program name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE TAX_BUILD_NUMBER="${TAX_BUILD_NUMBER}")
  tax_target_defaults(${name} "${ARG_QT}")
endfunction()

# tax_add_benchmark(NAME SOURCES files... DEPS targets...): built, never run by
# ctest; listed for `make bench`, which runs every benchmark.
# Benchmarks build only for `make bench` (the target "benchmarks"), not with
# the program and its tests.
function(tax_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_dependencies(${name} qv-trial-restore)
  tax_target_defaults(${name} FALSE)
  set_property(GLOBAL APPEND PROPERTY TAX_BENCHMARKS ${name})
endfunction()
