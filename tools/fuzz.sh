#!/bin/sh
# Runs every fuzz target for the given number of seconds (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, starting from
# its seed corpus in tests/fuzz/corpus/<target>/.
#
#   tools/fuzz.sh [seconds] [target...]      e.g. tools/fuzz.sh 600 inifile csv
#
# New inputs that reach new code go to build-fuzz/corpus/<target>/ (the
# committed corpus stays as it is); an input that crashes or breaks a check is
# saved as build-fuzz/findings/<target>/crash-* (or leak-, timeout-, oom-).
# Keep such an input as a regression fixture: copy it, under a name that says
# what it shows, into tests/fuzz/corpus/<target>/, where the replay tests of
# the normal build run it through every target.
set -eu
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET=${1:-60}
[ $# -gt 0 ] && shift
BUILD=${OBLU_FUZZ_BUILD:-build-fuzz}
case "$BUILD" in /*) ;; *) BUILD="$PWD/$BUILD" ;; esac
ROOT=$PWD

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DOBLU_FUZZ=ON -DOBLU_SANITIZE=address,undefined \
    -DOBLU_BUILD_UI=OFF -DOBLU_BUILD_BENCH=OFF >/dev/null

if [ $# -gt 0 ]; then
    TARGETS="$*"
else
    TARGETS=$(ls tests/fuzz/corpus)
fi
for t in $TARGETS; do
    cmake --build "$BUILD" --target "fuzz_$t" >/dev/null
done

# Leaks are the sanitizer pass's business (tools/sanitizers.sh replays the
# corpus with leak detection); here they would only slow the hunt down.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for t in $TARGETS; do
    mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t"
    echo "== fuzz_$t for ${SECONDS_PER_TARGET}s"
    if ! (cd "$BUILD/findings/$t" && "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" \
            -max_len=65536 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
            "$BUILD/corpus/$t" "$ROOT/tests/fuzz/corpus/$t" 2>"$BUILD/findings/$t.log"); then
        status=1
        echo "   FOUND a fault: see $BUILD/findings/$t.log and $BUILD/findings/$t/"
    fi
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)|^#[0-9]+.*DONE' "$BUILD/findings/$t.log" | tail -3 || true
done
exit $status
