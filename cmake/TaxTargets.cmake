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
# debug information, which is markedly cheaper (the fixtures they share keep
# the libraries' level: see tax_test_compile). Debug and sanitizer builds keep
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

# Include views: a target compiles with a folder of links of its own on its
# include path in place of the whole of src/, build/views/<target>/ holding
#   src/<group>/<library>        its own folder and that of every library its
#                                DEPS reach, directly or through them,
#   generated/<group>/<library>  their generated headers, and
#   tests/support/<...>          the test fixtures its DEPS reach,
# so that an include of a library it does not declare finds no file, as
# scripts/check-layers refuses it. Each target records what it shows
# (TAX_VIEW_SRC, TAX_VIEW_GENERATED, TAX_VIEW_TESTS) for those that link it.
set(TAX_VIEWS_DIR "${PROJECT_BINARY_DIR}/views")

# Links below `view` to each folder below `base`; a folder inside one already
# linked is seen through it.
function(tax_view_links view base)
  list(SORT ARGN)
  set(linked)
  foreach(folder IN LISTS ARGN)
    set(inside FALSE)
    foreach(outer IN LISTS linked)
      string(FIND "${folder}/" "${outer}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(inside)
      continue()
    endif()
    get_filename_component(parent "${view}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${base}/${folder}" "${view}/${folder}" SYMBOLIC)
    list(APPEND linked ${folder})
  endforeach()
endfunction()

# tax_include_view(NAME [SRC folder] [GENERATED folder] [TESTS folder] DEPS targets...)
# Makes the target's view from its own folders (below src/, build/generated/
# and tests/) and those of its DEPS, and puts it on the target's include path.
function(tax_include_view name)
  cmake_parse_arguments(ARG "" "" "SRC;GENERATED;TESTS;DEPS" ${ARGN})
  set(src ${ARG_SRC})
  set(generated ${ARG_GENERATED})
  set(tests ${ARG_TESTS})
  foreach(dep IN LISTS ARG_DEPS)
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" dep "${dep}")
    string(REGEX REPLACE "^\\$<TARGET_NAME_IF_EXISTS:(.*)>$" "\\1" dep "${dep}")
    if(NOT TARGET ${dep})
      continue()
    endif()
    foreach(kind IN ITEMS SRC GENERATED TESTS)
      get_target_property(shown ${dep} TAX_VIEW_${kind})
      if(shown)
        string(TOLOWER ${kind} list)
        list(APPEND ${list} ${shown})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES src)
  list(REMOVE_DUPLICATES generated)
  list(REMOVE_DUPLICATES tests)
  set_target_properties(${name} PROPERTIES TAX_VIEW_SRC "${src}" TAX_VIEW_GENERATED "${generated}"
                        TAX_VIEW_TESTS "${tests}")
  set(view "${TAX_VIEWS_DIR}/${name}")
  file(REMOVE_RECURSE "${view}")
  file(MAKE_DIRECTORY "${view}/src")
  tax_view_links("${view}/src" "${PROJECT_SOURCE_DIR}/src" ${src})
  set(dirs "${view}/src")
  if(generated)
    tax_view_links("${view}/generated" "${PROJECT_BINARY_DIR}/generated" ${generated})
    list(APPEND dirs "${view}/generated")
  endif()
  if(tests)
    tax_view_links("${view}/tests" "${PROJECT_SOURCE_DIR}/tests" ${tests})
    list(APPEND dirs "${view}/tests")
  endif()
  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} PRIVATE ${dirs})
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

# tax_add_library(NAME DIR <folder> [EXCLUDE sub...] [LAYERS sub...] [DEPS targets...] [QT] [OBJECT])
# A static library of one subsystem folder. Headers are included by their
# path below src/ (#include "ground/values/currency.h"). LAYERS, read by
# scripts/check-layers, orders the folder's sub-folders lowest first. OBJECT
# makes an object library instead, whose every object reaches the program.
function(tax_add_library name)
  cmake_parse_arguments(ARG "QT;OBJECT" "DIR" "EXCLUDE;LAYERS;DEPS;SOURCES" ${ARGN})
  tax_collect_sources(srcs "${ARG_DIR}" EXCLUDE ${ARG_EXCLUDE})
  list(APPEND srcs ${ARG_SOURCES})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${ARG_DIR}")
  set(generated)
  if(ARG_SOURCES)
    set(generated ${folder})
  endif()
  if(NOT cpp)
    # A folder with headers only (or none yet) still gives a target to link.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    tax_include_view(${name} SRC ${folder} GENERATED ${generated} DEPS ${ARG_DEPS})
    return()
  endif()
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${srcs})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  # Generated code comes in a few large sources already; they stay whole.
  if(ARG_SOURCES)
    set_source_files_properties(${ARG_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    set(unoptimised ${ARG_SOURCES})
    list(FILTER unoptimised INCLUDE REGEX "${TAX_GENERATED_UNOPTIMISED}")
    if(unoptimised)
      set_source_files_properties(${unoptimised} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0>)
    endif()
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tax_include_view(${name} SRC ${folder} GENERATED ${generated} DEPS ${ARG_DEPS})
  tax_target_defaults(${name} "${ARG_QT}")
  tax_target_unity(${name} ${TAX_UNITY_BATCH_SIZE})
  tax_target_pch(${name} "${ARG_QT}" FALSE)
endfunction()

# The compile of test code: its definitions, flags, batches and precompiled
# header. Test programs compile unoptimised; the fixtures they share (SUPPORT)
# compile at the libraries' level, without debug information: a benchmark
# links their objects ahead of the libraries, so the copies of the libraries'
# inline code they carry are the ones it keeps, and unoptimised copies would
# have it measure slower code than the program runs.
function(tax_test_compile name qt support)
  target_compile_definitions(${name} PRIVATE
    TAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(support)
    target_compile_options(${name} PRIVATE -fPIC $<$<CONFIG:RelWithDebInfo>:-g0>)
    tax_target_pch(${name} "${qt}" FALSE)
  else()
    target_compile_options(${name} PRIVATE -fPIC ${TAX_TEST_COMPILE_OPTIONS})
    tax_target_pch(${name} "${qt}" TRUE)
  endif()
  tax_target_defaults(${name} "${qt}")
  tax_target_unity(${name} ${TAX_TEST_UNITY_BATCH_SIZE})
endfunction()

# The test supports a target reaches through DEPS: its own (a support lists
# itself) and theirs.
function(tax_test_supports out)
  set(found)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      get_target_property(supports ${dep} TAX_TEST_SUPPORTS)
      if(supports)
        list(APPEND found ${supports})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Links every test support that DEPS reach, each directly: the objects of an
# object library reach only the targets that link it themselves.
function(tax_link_test_supports name)
  tax_test_supports(supports ${ARGN})
  if(supports)
    target_link_libraries(${name} PRIVATE ${supports})
  endif()
endfunction()

# tax_add_test(NAME DIR <folder> [EXCLUDE sub...] DEPS targets... [QT])
# The test program of one library, tests/<group>/<library> for
# src/<group>/<library>, each of its GoogleTest suites registered with ctest.
function(tax_add_test name)
  cmake_parse_arguments(ARG "QT" "DIR" "EXCLUDE;DEPS" ${ARGN})
  tax_collect_sources(srcs "${ARG_DIR}" EXCLUDE ${ARG_EXCLUDE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  tax_include_view(${name} DEPS ${ARG_DEPS})
  tax_link_test_supports(${name} ${ARG_DEPS})
  tax_test_compile(${name} "${ARG_QT}" FALSE)
  # Backups and restores check themselves in a program of their own.
  if(TARGET qv-trial-restore)
    add_dependencies(${name} qv-trial-restore)
  endif()
  # One ctest test per GoogleTest suite, listed when the program is built.
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>" -D "TEST_NAME=${name}"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "CTEST_FILE=${suites_file}"
            -D "TEST_TEMPLATES=${PROJECT_BINARY_DIR}/test-templates"
            -D "TEST_HOMES=${PROJECT_BINARY_DIR}/test-homes"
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

# tax_add_test_support(NAME DIR <folder> [DEPS targets...] [QT])
# Fixtures that several test programs share, one folder of tests/support each
# (tests/support/<group>/<library> for a library's fixtures), compiled once as
# an object library with the test programs' flags; a program names it in its
# DEPS. A folder of headers only gives an interface target.
function(tax_add_test_support name)
  cmake_parse_arguments(ARG "QT" "DIR" "DEPS" ${ARGN})
  tax_collect_sources(srcs "${ARG_DIR}")
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  tax_test_supports(supports ${ARG_DEPS})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${ARG_DIR}")
  if(cpp)
    add_library(${name} OBJECT ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gmock GTest::gtest)
    tax_test_compile(${name} "${ARG_QT}" TRUE)
    list(APPEND supports ${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_target_properties(${name} PROPERTIES TAX_TEST_SUPPORTS "${supports}")
  tax_include_view(${name} TESTS ${folder} DEPS ${ARG_DEPS})
endfunction()

# tax_add_test_helper(NAME SOURCES files... DEPS targets...)
# A small program a test starts as a process of its own.
function(tax_add_test_helper name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  tax_link_test_supports(${name} ${ARG_DEPS})
  tax_include_view(${name} DEPS ${ARG_DEPS})
  tax_target_defaults(${name} FALSE)
endfunction()

# tax_add_app_library(NAME SOURCES files... DEPS targets... [QT])
# The part of a program that a benchmark shares with it; its headers are
# included by name (#include "qv_start_up.h").
function(tax_add_app_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tax_include_view(${name} DEPS ${ARG_DEPS})
  tax_target_defaults(${name} "${ARG_QT}")
endfunction()

# tax_add_program(NAME SOURCES files... DEPS targets...)
function(tax_add_program name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  tax_include_view(${name} DEPS ${ARG_DEPS})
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
  tax_link_test_supports(${name} ${ARG_DEPS})
  tax_include_view(${name} DEPS ${ARG_DEPS})
  add_dependencies(${name} qv-trial-restore)
  tax_target_defaults(${name} FALSE)
  set_property(GLOBAL APPEND PROPERTY TAX_BENCHMARKS ${name})
endfunction()
