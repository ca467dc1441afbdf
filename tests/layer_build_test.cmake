# The compiler refuses what the layer check refuses: the small tree of
# tests/fixtures/layers built with the project's functions, each library and
# test program seeing only its own folder and its DEPS. A quoted or an
# angle-bracket include of an undeclared library, in a library or in a test,
# finds no file; the allowed includes compile. (A relative include is found
# beside its file whatever the include path; the layer check, which every
# build runs, refuses it.)
#   cmake -D TREE=<fixture> -D WORK=<build folder> -D TAX_CMAKE_DIR=<cmake/> -P layer_build_test.cmake
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${TREE}" -B "${WORK}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
                        "-DTAX_CMAKE_DIR=${TAX_CMAKE_DIR}" -DTAX_UNITY_BUILD=OFF -DTAX_PRECOMPILED_HEADERS=OFF
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the tree failed:\n${out}${err}")
endif()
function(compile object expect)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}" --target "${object}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "refused")
    if(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "high/screens/form\\.h: No such file")
      message(FATAL_ERROR "${object} was not refused for want of high/screens/form.h (exit ${rc}):\n${out}${err}")
    endif()
  elseif(NOT rc EQUAL 0)
    message(FATAL_ERROR "${object} did not compile:\n${out}${err}")
  endif()
endfunction()
compile(src/low/values/CMakeFiles/tax_low.dir/quoted.cpp.o refused)
compile(src/low/values/CMakeFiles/tax_low.dir/angled.cpp.o refused)
compile(tests/low/values/CMakeFiles/low_values_tests.dir/form_test.cpp.o refused)
compile(src/low/values/CMakeFiles/tax_low.dir/amount.cpp.o compiles)
compile(src/high/screens/CMakeFiles/tax_high.dir/form.cpp.o compiles)
compile(tests/low/values/CMakeFiles/low_values_tests.dir/money_test.cpp.o compiles)
