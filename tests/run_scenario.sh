#!/usr/bin/env bash
# Runs one automation script on the headless game with a data folder of its own, then removes
# the folder. The script's exit code is the test's.
#   run_scenario.sh BINARY SCRIPT [EXTRA OPTIONS...]
set -u
bin=$1
script=$2
shift 2
data=$(mktemp -d "${TMPDIR:-/tmp}/bladebolt-scenario.XXXXXX")
trap 'rm -rf "$data"' EXIT
"$bin" --headless --data-dir "$data" --script "$script" "$@"
