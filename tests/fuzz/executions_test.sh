#!/usr/bin/env bash
# The executions that tests/fuzz/executions.sh counts in the logs of a fuzzing run of one process,
# and of two jobs, whose run.log repeats each job's log after the job's end as libFuzzer writes
# it: each input is counted once.
#
#   tests/fuzz/executions_test.sh tests/fuzz/executions.sh
set -euo pipefail
count=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
job_log() {  # job_log EXECUTIONS: the end of a job's log
  printf 'Done %s runs in 16 second(s)\nstat::number_of_executed_units: %s\nstat::average_exec_per_sec:     14811\n' "$1" "$1"
}
mkdir "$dir/one" "$dir/jobs"
job_log 443643 >"$dir/one/run.log"
job_log 230516 >"$dir/jobs/fuzz-0.log"
job_log 236983 >"$dir/jobs/fuzz-1.log"
{
  echo "fuzzer -max_total_time=15 corpus >fuzz-0.log 2>&1"
  echo "fuzzer -max_total_time=15 corpus >fuzz-1.log 2>&1"
  echo "================== Job 1 exited with exit code 0 ============"
  cat "$dir/jobs/fuzz-1.log"
  echo "================== Job 0 exited with exit code 0 ============"
  cat "$dir/jobs/fuzz-0.log"
} >"$dir/jobs/run.log"
status=0
for case in "one 443643" "jobs 467499"; do
  set -- $case
  got=$("$count" "$dir/$1")
  if [ "$got" != "$2" ]; then
    echo "the run of $1: counted $got executions, not $2"
    status=1
  fi
done
exit "$status"
