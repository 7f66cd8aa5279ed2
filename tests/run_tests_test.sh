#!/usr/bin/env bash
# The test runner behind `make test`, on small projects of its own: a failure
# shown in full with a non-zero status, skips and missing programs counted as
# ctest counts them, a pass in short lines, and no tests at all refused.
#   run_tests_test.sh RUN_TESTS WORK_DIR
set -uo pipefail
run_tests=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# project NAME CMAKE_LINES...: a project without a compiler whose tests are
# the given add_test lines, with a preset as strict as the real one.
project() {
    local dir=$work/$1
    shift
    mkdir -p "$dir"
    { echo 'cmake_minimum_required(VERSION 3.21)'
      echo 'project(runner_check LANGUAGES NONE)'
      echo 'enable_testing()'
      printf '%s\n' "$@"; } >"$dir/CMakeLists.txt"
    cat >"$dir/CMakePresets.json" <<'JSON'
{"version": 3,
 "configurePresets": [{"name": "default", "binaryDir": "${sourceDir}/build"}],
 "testPresets": [{"name": "default", "configurePreset": "default",
                  "output": {"outputOnFailure": true}, "execution": {"noTestsAction": "error"}}]}
JSON
}

run() {  # run NAME: runs the runner in that project, into NAME.out; sets status
    (cd "$work/$1" && "$run_tests" default build 2) >"$work/$1.out" 2>&1
    status=$?
}

wide=$(printf 'x%.0s' $(seq 1 120))
# Two at a time: the failing one ends first, and the next test's start is
# announced right after its output, which must not be taken for it.
project failing \
    "add_test(NAME breaks COMMAND sh -c \"echo 'first <line> & \\\"more\\\"'; echo $wide; exit 3\")" \
    'add_test(NAME passes COMMAND sleep 1)' \
    'add_test(NAME later COMMAND true)'
run failing
out=$work/failing.out
[ "$status" -ne 0 ] || fail "a failing test gave status 0"
grep -q '^FAILED breaks: Failed' "$out" || fail "no FAILED header for the failing test"
grep -qx 'first <line> & "more"' "$out" || fail "the failing test's output is missing or garbled"
grep -qx "$wide" "$out" || fail "the failing test's long line is not shown whole"
grep -q 'passes\|later' "$out" && fail "a passing test is named"
grep -q 'Start' "$out" && fail "another test's start is shown as the failure's output"
tail -1 "$out" | grep -q '^2 of 3 tests passed, 1 FAILED in ' || fail "summary: $(tail -1 "$out")"

# A skip code is a skip; a program that is not there is a failure, as ctest counts it.
project unusual \
    'add_test(NAME skips COMMAND sh -c "exit 77")' \
    'set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)' \
    'add_test(NAME absent COMMAND /nonexistent/program)' \
    'add_test(NAME runs COMMAND true)'
run unusual
out=$work/unusual.out
[ "$status" -ne 0 ] || fail "a missing test program gave status 0"
grep -q '^FAILED absent: Not Run' "$out" || fail "no FAILED header for the missing program"
tail -1 "$out" | grep -q '^1 of 3 tests passed, 1 skipped, 1 FAILED in ' || fail "summary: $(tail -1 "$out")"

project passing 'add_test(NAME one COMMAND true)' 'add_test(NAME two COMMAND true)'
run passing
out=$work/passing.out
[ "$status" -eq 0 ] || fail "passing tests gave status $status"
[ "$(wc -l <"$out")" -eq 1 ] || fail "more than the summary on success: $(cat "$out")"
grep -q '^2 of 2 tests passed in ' "$out" || fail "summary: $(cat "$out")"
awk 'length > 80 { exit 1 }' "$out" || fail "a line wider than 80 columns"

project empty
run empty
[ "$status" -ne 0 ] || fail "no tests gave status 0"
tail -1 "$work/empty.out" | grep -qx 'no tests ran' || fail "no tests: $(tail -1 "$work/empty.out")"

project unbuildable 'message(FATAL_ERROR "planted configure error")'
run unbuildable
[ "$status" -ne 0 ] || fail "a configure error gave status 0"
grep -q 'planted configure error' "$work/unbuildable.out" || fail "the configure error is not shown"

if [ "$failures" -gt 0 ]; then
    for f in "$work"/*.out; do echo "== $f"; cat "$f"; done
    exit 1
fi
echo "test runner: all checks passed"
