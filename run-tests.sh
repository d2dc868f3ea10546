#!/bin/sh
# Installs what is needed, builds everything and runs every test.
# CI runs exactly this (see .ci/run).
#
# Every stage runs even when an earlier one failed (a stage whose build
# failed has nothing to test, so its tests are reported as failed too); the
# run ends with one line per stage and exits non-zero when any failed.
set -u
cd "$(dirname "$0")"

./setup.sh || exit 2

JOBS=$(nproc)
# A compiler cache, where installed, makes a second run of the same sources
# quick; it changes nothing in what is built.
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
export OBLU_CMAKE_LAUNCHER="$LAUNCHER"

SUMMARY=""
FAILED=0
PASSED=0
stage() { # name command...
    name=$1
    shift
    echo "=== $name"
    if "$@"; then
        SUMMARY="$SUMMARY
  passed  $name"
        PASSED=$((PASSED + 1))
    else
        SUMMARY="$SUMMARY
  FAILED  $name"
        FAILED=$((FAILED + 1))
    fi
}

plain_build() {
    # shellcheck disable=SC2086
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBLU_WERROR=ON $LAUNCHER &&
        cmake --build build --parallel "$JOBS"
}
plain_tests() {
    ctest --test-dir build --output-on-failure --parallel "$JOBS"
}

stage "format check" tools/check-format.sh
stage "plain build" plain_build
# The committed clang-tidy checks over the plain build's compile commands.
stage "clang-tidy" env OBLU_TIDY_JOBS="$JOBS" tools/run-tidy.sh build
stage "plain tests" plain_tests
# Sanitizer passes: the whole test suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer (which also replays the fuzz corpus through
# every reader), then the parallel sort's tests under ThreadSanitizer.
# tools/sanitizers.sh holds the settings.
stage "sanitizer build and tests (address, undefined)" tools/sanitizers.sh asan "$JOBS"
stage "ThreadSanitizer tests" tools/sanitizers.sh tsan "$JOBS"
# Every fuzz target for 10 s (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer): a crash or a failed check fails the stage.
stage "fuzz targets, 10 s each" tools/sanitizers.sh fuzz "$JOBS"

echo
echo "=== Summary$SUMMARY"
echo "stages: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
