#!/bin/sh
# Fails when a source file is not formatted with the committed .clang-format.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
[ -z "$files" ] && exit 0
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
echo "format check: all $(echo "$files" | wc -l) files formatted"
