#!/usr/bin/env bash
# scripts/firebird-event-port on copies of a firebird.conf: a fixed port the
# file gives is kept; none, a commented one or the engine's 0 (a new port for
# each connection) becomes the port asked for, set once, the other settings
# left as they were.
set -uo pipefail
tool=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failed=0
check() {
  local before=$1 code=$2 port=$3
  local conf="$folder/firebird.conf"
  printf '%b' "#RemoteServicePort = 3050\nRemoteBindAddress = 127.0.0.1\n$before" > "$conf"
  local said rc
  said=$(bash "$tool" "$conf" 3051 2>&1)
  rc=$?
  local set
  set=$(grep -E '^[[:space:]]*RemoteAuxPort[[:space:]]*=' "$conf")
  if [ "$rc" -ne "$code" ] || [ "$said" != "$port" ] || [ "$(tr -d ' ' <<<"$set")" != "RemoteAuxPort=$port" ] ||
      ! grep -qx 'RemoteBindAddress = 127.0.0.1' "$conf"; then
    echo "file '$before': exit $rc (wanted $code), said '$said' (wanted $port), settings: $set"
    failed=1
  fi
  # Run again, it changes nothing.
  local kept
  kept=$(cat "$conf")
  bash "$tool" "$conf" 3051 >/dev/null 2>&1
  rc=$?
  if [ "$rc" -ne 0 ] || [ "$(cat "$conf")" != "$kept" ]; then
    echo "file '$before': a second run changed it (exit $rc)"
    failed=1
  fi
}
check '' 3 3051
check '#RemoteAuxPort = 0\n' 3 3051
check 'RemoteAuxPort = 0\n' 3 3051
check 'RemoteAuxPort=0 # chosen\nRemoteAuxPort = 0\n' 3 3051
check 'RemoteAuxPort = 3060\n' 0 3060
if bash "$tool" "$folder/missing.conf" >/dev/null 2>&1; then
  echo "a missing file was not refused"
  failed=1
fi
exit $failed
