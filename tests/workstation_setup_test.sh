#!/usr/bin/env bash
# scripts/workstation-setup fed its password through a pipe, as a file
# redirected to it or a program writes it: with or without its last newline
# (or a carriage return before it) the password is stored whole, readable by
# the user alone; an empty or foreign one is refused in words, nothing
# written.
set -uo pipefail
setup=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failed=0
check() {
  local input=$1 code=$2 stored=$3
  rm -rf "$home/mavrel"
  local said
  said=$(printf '%b' "$input" | XDG_CONFIG_HOME=$home bash "$setup" 2>&1)
  local rc=$?
  local file="$home/mavrel/machine/QV.INI"
  local got=""
  [ -f "$file" ] && got=$(sed -n 's/^MetadataPassword=//p' "$file")
  if [ "$rc" -ne "$code" ] || [ "$got" != "$stored" ] || { [ "$code" -ne 0 ] && [ -z "$said" ]; }; then
    echo "input '$input': exit $rc (wanted $code), stored '$got' (wanted '$stored'), said: $said"
    failed=1
  fi
  if [ "$code" -eq 0 ] && [ "$(stat -c %a "$file" 2>/dev/null)" != 600 ]; then
    echo "input '$input': $file is not the user's alone"
    failed=1
  fi
}
check 'Ab3xYz9Q' 0 Ab3xYz9Q
check 'Ab3xYz9Q\n' 0 Ab3xYz9Q
check 'Ab3xYz9Q\r\n' 0 Ab3xYz9Q
check '' 1 ''
check '\n' 1 ''
check 'Ab3 xYz' 1 ''
exit $failed
