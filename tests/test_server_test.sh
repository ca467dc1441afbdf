#!/usr/bin/env bash
# scripts/test-server, started for two build folders at once: each gets a
# server of its own (its port, its SYSDBA, its metadata database prepared by
# scripts/server-setup), on 127.0.0.1 only; a second start in one folder ends
# the server it had; stop ends them. The host's Firebird files are the same
# bytes after as before.
set -uo pipefail
tool=$1
[ -x /usr/sbin/firebird ] || { echo "no Firebird server installed"; exit 77; }
folder=$(mktemp -d)
failed=0
fail() { echo "$*"; failed=1; }
cleanup() {
  for build in a b; do bash "$tool" stop "$folder/$build/test-server.env" >/dev/null 2>&1; done
  rm -rf "$folder"
}
trap cleanup EXIT

host_files=(/etc/firebird/3.0/* /var/lib/firebird/3.0/system/security3.fdb)
sums() { sha256sum "${host_files[@]}" 2>/dev/null; }
before=$(sums)

value() { sed -n -E "s/^$2=(.*)/\\1/p" "$1"; }
port_of() { value "$1" TAX_TEST_SERVER | sed -E 's|^127\.0\.0\.1/||'; }
# Addresses a port is listened on, as /proc/net/tcp writes them.
listeners() {
  local hex
  hex=$(printf '%04X' "$1")
  awk -v p=":$hex" 'NR > 1 && $4 == "0A" && substr($2, length($2) - 4) == p { print $2 }' /proc/net/tcp /proc/net/tcp6
}
answers() {
  ISC_USER=SYSDBA ISC_PASSWORD="$3" fbsvcmgr "127.0.0.1/$1:service_mgr" info_server_version >/dev/null 2>&1
}

mkdir -p "$folder/a" "$folder/b"
bash "$tool" start "$folder/a/test-server.env" > "$folder/a.out" 2>&1 &
bash "$tool" start "$folder/b/test-server.env" > "$folder/b.out" 2>&1 &
wait

declare -A port password
for build in a b; do
  env="$folder/$build/test-server.env"
  port[$build]=$(port_of "$env")
  password[$build]=$(value "$env" TAX_TEST_SERVER_PASSWORD)
  [ -n "${port[$build]}" ] && [ -n "${password[$build]}" ] || { fail "$build: no server: $(cat "$folder/$build.out")"; continue; }
  answers "${port[$build]}" x "${password[$build]}" || fail "$build: its server refuses its SYSDBA"
  [ "$(listeners "${port[$build]}")" = "0100007F:$(printf '%04X' "${port[$build]}")" ] ||
    fail "$build: port ${port[$build]} is listened on at: $(listeners "${port[$build]}" | tr '\n' ' ')"
  metadata=$(value "$env" TAX_TEST_SERVER_METADATA_PASSWORD)
  echo "select count(*) from DB_FOLDERS;" |
    ISC_USER=MAVREL_METADATA ISC_PASSWORD="$metadata" isql-fb -q "127.0.0.1/${port[$build]}:mavrel_metadata.fdb" \
      >/dev/null 2>&1 || fail "$build: the metadata log-in does not open mavrel_metadata.fdb"
done
if [ "$failed" -eq 0 ]; then
  [ "${port[a]}" != "${port[b]}" ] || fail "both folders got port ${port[a]}"
  ! answers "${port[a]}" x "${password[b]}" || fail "the server of a takes the SYSDBA password of b"
fi

# Started again, a folder's earlier server ends.
first=${port[a]:-}
bash "$tool" start "$folder/a/test-server.env" > "$folder/a.out" 2>&1
again=$(port_of "$folder/a/test-server.env")
[ -n "$again" ] || fail "a: no server the second time: $(cat "$folder/a.out")"
if [ -n "$first" ] && [ "$first" != "$again" ] && [ -n "$(listeners "$first")" ]; then
  fail "a: the first server still listens on $first"
fi

for build in a b; do bash "$tool" stop "$folder/$build/test-server.env"; done
for p in "$again" "${port[b]:-}"; do
  [ -z "$p" ] || [ -z "$(listeners "$p")" ] || fail "port $p still listened on after stop"
done
[ ! -s "$folder/a/test-server.env" ] || fail "stop left the variables"

[ "$(sums)" = "$before" ] || fail "the host's Firebird files changed: $(diff <(echo "$before") <(sums))"
exit $failed
