# The format check looks at the C++ lines a change touched and at no other:
# in a small repository whose first commit holds a badly formatted file, the
# main branch passes while its last commit adds a formatted file or formatted
# lines to the old file, and fails, naming the file, once a commit or a
# branch adds a badly formatted one.
set(repo "${WORK}/format-check-repo")
file(REMOVE_RECURSE "${repo}")
file(MAKE_DIRECTORY "${repo}/scripts")
file(COPY "${SOURCE}/scripts/check-format" DESTINATION "${repo}/scripts")
file(COPY "${SOURCE}/.clang-format" DESTINATION "${repo}")

function(git)
  execute_process(COMMAND git -c user.name=Check -c user.email=check@example.invalid -c init.defaultBranch=main ${ARGN}
                  WORKING_DIRECTORY "${repo}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "git ${ARGN}: ${err}")
  endif()
endfunction()

# Runs the check; fails the test unless it exits with `expected` and, when
# given, names `file` in its findings.
function(check expected file)
  execute_process(COMMAND bash scripts/check-format WORKING_DIRECTORY "${repo}" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "exit ${rc}, not ${expected}:\n${out}${err}")
  endif()
  if(file AND NOT err MATCHES "${file}")
    message(FATAL_ERROR "${file} not named:\n${out}${err}")
  endif()
  if(err MATCHES "old.cpp")
    message(FATAL_ERROR "a file no change touched was checked:\n${out}${err}")
  endif()
endfunction()

set(bad "int  f( int x ){return x+1;}\n")
set(good "int f(int x) {\n  return x + 1;\n}\n")
git(init -q)
file(WRITE "${repo}/old.cpp" "${bad}\nint h() {\n  return 0;\n}\n")
git(add -A)
git(commit -q -m first)
file(WRITE "${repo}/good.cpp" "${good}")
git(add good.cpp)
git(commit -q -m formatted)
check(0 "")
file(APPEND "${repo}/old.cpp" "\nint g(int x) {\n  return x - 1;\n}\n")
git(add old.cpp)
git(commit -q -m "old file, a formatted function added")
check(0 "")

git(checkout -q -b topic)
file(WRITE "${repo}/topic.cpp" "${bad}")
git(add topic.cpp)
git(commit -q -m "topic, badly formatted")
file(WRITE "${repo}/later.cpp" "${good}")
git(add later.cpp)
git(commit -q -m "topic, formatted")
check(1 "topic.cpp")

git(checkout -q main)
file(WRITE "${repo}/new.cpp" "${bad}")
git(add new.cpp)
git(commit -q -m "main, badly formatted")
check(1 "new.cpp")
file(REMOVE_RECURSE "${repo}")
