#!/bin/sh
# Installs every Debian package needed to build, run, test and benchmark the
# editor. Safe to run twice: apt-get skips what is already installed.
set -eu

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

PACKAGES="
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-image-formats-plugins
    libgl-dev libxkbcommon-dev
    libicu-dev libpugixml-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format clang-tidy
    xvfb xauth
    appstream desktop-file-utils file
"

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
