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
ctest --test-dir build --output-on-failure --parallel "$JOBS"
