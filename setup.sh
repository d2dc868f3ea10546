#!/bin/sh
# Installs every Debian package needed to build, run, test and benchmark the
# editor. Safe to run twice: apt-get skips what is already installed.
#
#   ./setup.sh              everything (the window, the tests, CI's checks)
#   ./setup.sh --tool       only what oblu-lang-tool needs to be built and
#                           packaged without the window and the tests (the
#                           container image of Dockerfile uses this)
#   ./setup.sh --list [--tool]
#                           prints those packages, one a line, and installs
#                           nothing
set -eu

# oblu-lang-tool without the window and the tests: the compiler and build
# tools, Qt's core, GUI (its CMake package wants the OpenGL and xkbcommon
# headers) and SQL modules with the SQLite driver the translation memory
# loads and the PostgreSQL driver of a team's shared memory, ICU, pugixml and
# Hunspell.
TOOL_PACKAGES="
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
    libgl-dev libxkbcommon-dev
    libicu-dev libpugixml-dev libhunspell-dev
"

# The window, the tests, the benchmarks and the checks CI runs (the tests of
# the team memory start a PostgreSQL server of their own; the contrib package's
# pg_trgm makes a team memory of the earlier layout, which the editor upgrades).
MORE_PACKAGES="
    ccache
    postgresql postgresql-contrib
    qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    hunspell-en-us hunspell-de-de
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format clang-tidy libclang-rt-dev
    xvfb xauth
    appstream desktop-file-utils file lintian groff
    aapt translate-toolkit python3-lxml python3-jsonschema gettext
"

PACKAGES="$TOOL_PACKAGES $MORE_PACKAGES"
list=0
for argument in "$@"; do
    case $argument in
    --tool) PACKAGES=$TOOL_PACKAGES ;;
    --list) list=1 ;;
    *)
        echo "setup.sh: unknown argument '$argument' (--tool, --list)" >&2
        exit 2
        ;;
    esac
done
if [ "$list" = 1 ]; then
    # shellcheck disable=SC2086
    printf '%s\n' $PACKAGES
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# Only ask the package lists when something is missing, so a second run is
# quick and works without network.
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    # shellcheck disable=SC2086
    $SUDO apt-get install -y --no-install-recommends $missing
fi
