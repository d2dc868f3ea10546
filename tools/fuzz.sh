#!/bin/sh
# Runs every fuzz target for the given number of seconds (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, starting from
# its seed corpus in tests/fuzz/corpus/<target>/.
#
#   tools/fuzz.sh [seconds] [target...]      e.g. tools/fuzz.sh 600 inifile csv
#
# The targets are the files of tests/fuzz/ (FuzzSupport.cpp and ReplayMain.cpp
# aside), named in lower case: Xliff.cpp is "xliff". The exit status is 0 when
# every target ran its time without a finding and 1 when the build failed or
# any target found a crash, a failed check, a sanitizer report, an input that ran longer than 20 s or grew past 4 GB;
# reaching the time limit is no failure. CI runs each for 10 s
# (tools/sanitizers.sh fuzz). OBLU_FUZZ_BUILD names the build folder,
# OBLU_FUZZ_JOBS the build's parallel jobs, OBLU_CMAKE_LAUNCHER a compiler
# cache (-DCMAKE_CXX_COMPILER_LAUNCHER=ccache).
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

JOBS=${OBLU_FUZZ_JOBS:-$(nproc)}
LAUNCHER=${OBLU_CMAKE_LAUNCHER:-}

if [ $# -gt 0 ]; then
    TARGETS="$*"
else
    TARGETS=$(for f in tests/fuzz/*.cpp; do
        case "$f" in */FuzzSupport.cpp | */ReplayMain.cpp) continue ;; esac
        basename "$f" .cpp | tr '[:upper:]' '[:lower:]'
    done)
fi

# shellcheck disable=SC2086
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DOBLU_FUZZ=ON -DOBLU_SANITIZE=address,undefined \
    -DOBLU_BUILD_UI=OFF -DOBLU_BUILD_BENCH=OFF $LAUNCHER >/dev/null
build_targets=""
for t in $TARGETS; do
    build_targets="$build_targets fuzz_$t"
done
# A build that fails is a failure of the run, not a target without findings.
# shellcheck disable=SC2086
cmake --build "$BUILD" --parallel "$JOBS" --target $build_targets >"$BUILD/fuzz-build.log" 2>&1 || {
    tail -40 "$BUILD/fuzz-build.log" >&2
    echo "fuzz build failed (whole output in $BUILD/fuzz-build.log)" >&2
    exit 1
}

# Leaks are the sanitizer pass's business (tools/sanitizers.sh replays the
# corpus with leak detection); here they would only slow the hunt down.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for t in $TARGETS; do
    mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t"
    # The seeds are read from the committed folder; new inputs go to the
    # first folder named, the build's own.
    seeds=""
    [ -d "$ROOT/tests/fuzz/corpus/$t" ] && seeds="$ROOT/tests/fuzz/corpus/$t"
    echo "== fuzz_$t for ${SECONDS_PER_TARGET}s"
    # shellcheck disable=SC2086
    if ! (cd "$BUILD/findings/$t" && "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" \
            -max_len=65536 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
            "$BUILD/corpus/$t" $seeds 2>"$BUILD/findings/$t.log"); then
        status=1
        echo "   FOUND a fault: see $BUILD/findings/$t.log and $BUILD/findings/$t/"
        grep -E -A3 'check failed|ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error' \
            "$BUILD/findings/$t.log" | head -12 || true
    fi
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)|^#[0-9]+.*DONE' "$BUILD/findings/$t.log" | tail -3 || true
done
exit $status
