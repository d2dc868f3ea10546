#!/bin/sh
# Runs the committed .clang-tidy checks over the program's own sources, using
# the compile commands of an existing build folder (default build/); exits
# non-zero on any finding. OBLU_TIDY_JOBS sets how many run at once (default:
# every processor). Every source is checked, not only the changed ones: a
# change of a header is a finding in the sources that include it. On two
# processors the whole run takes about five minutes.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
JOBS=${OBLU_TIDY_JOBS:-$(nproc)}
if [ ! -f "$BUILD/compile_commands.json" ]; then
    echo "clang-tidy: $BUILD/compile_commands.json not found (configure $BUILD first)" >&2
    exit 2
fi
files=$(git ls-files 'core/*.cpp' 'model/*.cpp' 'migration/*.cpp' 'formats/*.cpp' 'ui/*.cpp' 'cli/*.cpp')
# shellcheck disable=SC2086
if ! printf '%s\n' $files | xargs -P "$JOBS" -n 4 clang-tidy -p "$BUILD" --quiet; then
    echo "clang-tidy: findings above" >&2
    exit 1
fi
echo "clang-tidy: clean"
