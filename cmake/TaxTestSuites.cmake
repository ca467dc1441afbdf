# Run after a test program is built: lists its GoogleTest suites and writes
# one ctest test per suite, each running that suite's tests in one process.
# A process per test would start the database engine and the widgets anew
# for every test, which costs far more than the tests themselves.
#
#   cmake -D TEST_EXECUTABLE=<program> -D TEST_NAME=<program's name>
#         -D CTEST_FILE=<file to write> -D TEST_TEMPLATES=<folder>
#         -P TaxTestSuites.cmake
#
# TEST_TEMPLATES is the build's folder of template databases, made once and
# copied by every suite (TAX_TEST_TEMPLATES).
#
# Each suite has a home of its own (XDG data, configuration and state folders
# under the build's "test-homes"): the metadata database and option files a
# suite makes there are never opened by another suite running beside it,
# which may hold them with an engine of another lock folder.
if(NOT TEST_HOMES)
  message(FATAL_ERROR "TaxTestSuites.cmake needs TEST_HOMES (reconfigure the build folder)")
endif()
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result
  TIMEOUT 60)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${listing_result}):\n${listing}${listing_errors}")
endif()

set(script "# Written by TaxTestSuites.cmake from ${TEST_EXECUTABLE}\n")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start at the margin and end in a dot (typed suites add a
  # comment after it); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_" OR suite MATCHES "/DISABLED_")
      continue()
    endif()
    set(test "${TEST_NAME}:${suite}")
    string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" home_name "${TEST_NAME}-${suite}")
    set(home "${TEST_HOMES}/${home_name}")
    file(MAKE_DIRECTORY "${home}/data" "${home}/config" "${home}/state")
    string(APPEND script
      "add_test([==[${test}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C;TAX_TEST_TEMPLATES=${TEST_TEMPLATES};"
      "XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_STATE_HOME=${home}/state]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
