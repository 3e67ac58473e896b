#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs every test there,
# headless. Undefined behaviour ends the test that hits it, so a clean run is
# one where every test passes. Run by hand (a sanitized build takes a while);
# JOBS=N limits the parallel build and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-sanitize
jobs="${JOBS:-$(nproc)}"
flags="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# With the sanitizers GCC warns of uninitialised members inside libstdc++'s
# <regex> that are set; the ordinary build keeps the warning.
flags+=" -Wno-maybe-uninitialized"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Debug -DVELKOR_BUILD_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out" -j"$jobs"

# Nothing of the program is suppressed. One test is left out: it takes every free file
# descriptor from the process, and the vptr check reads an object's type
# through a pipe of its own, so while that limit holds it reports every member
# call on a polymorphic object as "object has invalid vptr". The test runs in
# ./test.sh.
export GTEST_FILTER="-ComTest.ThreadWithoutItsWakeUpPipeReportsAndEnds"

export QT_QPA_PLATFORM=offscreen
asan="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
ASAN_OPTIONS="$asan" ctest --test-dir "$out" --output-on-failure -j"$jobs" -LE display || status=1
# The display tests (drop-downs, the focus) run on Xvfb, where libxkbcommon-x11 reads its keymap
# names with strndup past the end of a buffer that holds no NUL, and libdbus
# keeps a buffer to the end: for them alone ASan's strndup check is off and
# that one leak is suppressed (tools/sanitize-display.supp).
ASAN_OPTIONS="$asan:intercept_strndup=0" \
  LSAN_OPTIONS="suppressions=$PWD/tools/sanitize-display.supp:print_suppressions=0" \
  ctest --test-dir "$out" --output-on-failure -L display --no-tests=error || status=1
if [ "$status" -eq 0 ]; then
  echo "sanitize: clean: every test (but the one left out above) passes under" \
    "AddressSanitizer and UndefinedBehaviorSanitizer"
else
  echo "sanitize: a test failed or a sanitizer reported (see above; logs in $out/Testing/Temporary/)" >&2
  exit 1
fi
