# The layer check refuses an include of a library that the including library
# does not declare, naming the file and the line, and passes the rest.
execute_process(COMMAND "${PYTHON}" "${CHECK}" "${TREE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "src/low/values/amount.h:3: includes \"high/screens/form.h\" of tax_high")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit ${rc}, not 1:\n${out}${err}")
endif()
string(FIND "${out}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no line \"${expected}\" in:\n${out}")
endif()
if(out MATCHES "form.h:[0-9]+:" OR out MATCHES "money.h\" of")
  message(FATAL_ERROR "an allowed include was refused:\n${out}")
endif()
