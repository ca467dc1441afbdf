# The layer check keeps the order of a library's sub-folders (LAYERS): an
# include of a later sub-folder is refused whether quoted, in angle brackets
# or relative, a sub-folder not listed is refused, and includes of the same or
# an earlier sub-folder pass.
execute_process(COMMAND "${PYTHON}" "${CHECK}" "${TREE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit ${rc}, not 1:\n${out}${err}")
endif()
set(refused
  "src/rules/core/money.h:3: includes \"rules/groups/bill.h\" of rules/groups/, which lies after core/"
  "src/rules/core/amount.h:3: includes <rules/top/registry.h> of rules/top/, which lies after core/"
  "src/rules/core/rate.h:3: includes \"../groups/bill.h\" of rules/groups/, which lies after core/"
  "src/rules/loose/extra.h: sub-folder loose/ of tax_rules (rules/) is not in its LAYERS")
foreach(line IN LISTS refused)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line \"${line}\" in:\n${out}")
  endif()
endforeach()
if(out MATCHES "(groups|top)/[a-z_]+\\.h:[0-9]+:")
  message(FATAL_ERROR "an include of the same or an earlier sub-folder was refused:\n${out}")
endif()
if(NOT out MATCHES "\n4 include\\(s\\) break the layers")
  message(FATAL_ERROR "not four refusals:\n${out}")
endif()
