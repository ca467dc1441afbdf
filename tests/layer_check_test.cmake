# The layer check refuses an include of a library that the including library
# does not declare, however it is written (quoted, in angle brackets or
# relative), and one in a test program, naming the file and the line; the
# allowed includes pass.
execute_process(COMMAND "${PYTHON}" "${CHECK}" "${TREE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit ${rc}, not 1:\n${out}${err}")
endif()
set(refused
  "src/low/values/quoted.cpp:1: includes \"high/screens/form.h\" of tax_high"
  "src/low/values/angled.cpp:1: includes <high/screens/form.h> of tax_high"
  "src/low/values/relative.cpp:1: includes \"../../high/screens/form.h\" of tax_high"
  "tests/low/values/form_test.cpp:3: includes \"high/screens/form.h\" of tax_high (high/screens/), which low_values_tests does not declare")
foreach(line IN LISTS refused)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line \"${line}\" in:\n${out}")
  endif()
endforeach()
if(out MATCHES "(amount|form|money_test)\\.(h|cpp):[0-9]+:")
  message(FATAL_ERROR "an allowed include was refused:\n${out}")
endif()
if(NOT out MATCHES "\n4 include\\(s\\) break the layers")
  message(FATAL_ERROR "not four refusals:\n${out}")
endif()
