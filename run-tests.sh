#!/bin/sh
# Installs what is needed, builds everything and runs every test.
# CI runs exactly this (see .ci/run).
set -eu
cd "$(dirname "$0")"

./setup.sh
tools/check-format.sh

JOBS=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBLU_WERROR=ON
cmake --build build --parallel "$JOBS"

# Sanitizer pass: the whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (lightly optimised to stay quick), which also
# replays the fuzz corpus through every reader; then the parallel sort's
# tests under ThreadSanitizer. tools/sanitizers.sh holds the settings.
tools/sanitizers.sh "$JOBS"

# The plain build's tests last, so the run ends with their summary.
ctest --test-dir build --output-on-failure --parallel "$JOBS"
