#!/usr/bin/env bash
# Prints how many inputs one target's fuzzing run executed, from the logs tests/fuzz/run.sh
# leaves in its folder (build-fuzz/fuzzing/TARGET). A run of several jobs has each job's own log
# in fuzz-N.log, and its run.log repeats each of them when the job ends, so only the jobs' logs
# count then; a run of one process has run.log alone.
#
#   tests/fuzz/executions.sh FOLDER
set -euo pipefail
shopt -s nullglob
logs=("$1"/fuzz-*.log)
[ "${#logs[@]}" -gt 0 ] || logs=("$1/run.log")
awk '/stat::number_of_executed_units/ {n += $2} END {print n + 0}' "${logs[@]}"
