#!/bin/sh
# Runs the committed .clang-tidy checks over the program's own sources, using
# the compile commands of an existing build folder (default build/).
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
files=$(git ls-files 'core/*.cpp' 'model/*.cpp' 'migration/*.cpp' 'formats/*.cpp' 'ui/*.cpp' 'cli/*.cpp')
# shellcheck disable=SC2086
printf '%s\n' $files | xargs -P "$(nproc)" -n 4 clang-tidy -p "$BUILD" --quiet
echo "clang-tidy: clean"
