#!/usr/bin/env bash
# Runs a scenario against the local configuration server (loopback HTTPS, a certificate authority
# made for the run): the server answers every configuration request with REPLY.
# usage: run_server_scenario.sh FARKLE CONFIG_SERVER SCRIPT REPLY ASSETS WORK_DIR
set -uo pipefail
farkle=$1 server=$2 script=$3 reply=$4 assets=$5 work=$6
rm -rf "$work" && mkdir -p "$work"
"$server" --certs "$work/certs" --reply "$reply" --log "$work/requests.log" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT
port=
for _ in $(seq 100); do
  port=$(head -n 1 "$work/server.out" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "FAIL: the configuration server did not start"; cat "$work/server.err"; exit 1; }
"$farkle" --headless --store "$work/store.json" --assets "$assets" --seed 1 \
  --config-url "https://127.0.0.1:$port" --ca-file "$work/certs/ca.pem" --script "$script"
status=$?
[ "$status" -eq 0 ] || exit "$status"
grep -q '"path":"/advertisement/ads/list"' "$work/requests.log" || { echo "FAIL: the server heard no request"; exit 1; }
echo "PASS: $(basename "$script")"
