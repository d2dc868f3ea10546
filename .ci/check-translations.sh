#!/bin/sh
# CI recipe for a repository of translations, on any runner with Docker (the
# runner need not be Debian): checks the language files given against the
# templates of the image (or --data/--template among the arguments) and
# writes a SARIF log for code scanning beside the text findings.
#
#   .ci/check-translations.sh [--sarif FILE] CHECK-ARGUMENTS...
#   e.g. .ci/check-translations.sh --sarif check.sarif translations/*.lng
#
# OBLU_IMAGE names the image (default oblu-lang-tool); it is built from this
# repository's Dockerfile when the runner does not have it yet. The exit
# status is check's: 0 clean, 1 entries in error, 2 a file that could not be
# checked or no file at all (the SARIF log is written in every case).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
image=${OBLU_IMAGE:-oblu-lang-tool}
sarif=check.sarif
if [ "${1:-}" = --sarif ]; then
    sarif=$2
    shift 2
fi

if ! docker image inspect "$image" >/dev/null 2>&1; then
    docker build -t "$image" "$here"
fi

# The working folder is the container's, so relative names stay relative in
# the findings and in the SARIF log's artifact locations.
run() {
    docker run --rm --user "$(id -u):$(id -g)" -v "$PWD:/work" -w /work "$image" "$@"
}
status=0
run check "$@" --format sarif >"$sarif" || status=$?
# The text findings for the job's log (the same check, read by problem matchers).
run check "$@" || true
exit "$status"
